// The messages of a channel's answer: news, internal update orders and (in
// UpdateMessage.h) update and upgrade offers.
#ifndef RAR_IZOZ_MESSAGE_H
#define RAR_IZOZ_MESSAGE_H

#include <memory>

#include "zuvo/core/String.h"

class TiXmlDocument;
class TiXmlElement;

namespace rar_izoz {

class CChannel;
class CConfigManager;
class CHTMLView;

// A message points into the parsed answer that it came from (document and
// elements) until detachFromAnswer gives it a copy of its own element; it
// never frees the answer. Written by one thread, read afterwards by another;
// no lock.
class ZUVO_API CMessage : public zuvo::CObject {
public:
    // Single bits, so that a set of kinds is an int mask.
    enum MessageType : int {
        MessageTypeInfo = 1,
        MessageTypeUpdate = 2,
        MessageTypeUpgrade = 4,
        MessageTypeInternal = 8
    };
    enum MesageEffect : int { EffectNone = 0, EffectDarken = 1 };
    enum MessageShowAt : int { ShowAtStartup = 0, ShowAtShutdown = 1 };

    // Both may be null.
    CMessage(CConfigManager* configuration, CChannel* channel);
    ~CMessage() override;
    CMessage(CMessage const&) = delete;
    CMessage& operator=(CMessage const&) = delete;

    // A news message (1) or an update offer (2); any other type throws a
    // zuvo::CException "CMessage.createNewInstance: Unsopported Type".
    static zuvo::PT<CMessage> createNewInstance(MessageType type, CConfigManager* configuration,
                                                CChannel* channel);

    virtual MessageType getType() const = 0;
    // A short name for trace lines.
    virtual zuvo::String getDisplayName() const = 0;
    // Writes the fields as trace lines of the category "CMessage".
    virtual void traceState();
    // Called with a dialog's HTML view before the view is filled; does nothing.
    virtual void prepareHTMLView(CHTMLView* view);

    zuvo::P<CConfigManager> getConfigManager() const;
    zuvo::P<CChannel> getChannel() const;

    void setShowAt(MessageShowAt showAt);
    MessageShowAt getShowAt() const;
    void setXmlDocument(TiXmlDocument* document);
    TiXmlDocument* getXmlDocument() const;
    void setXmlElement(TiXmlElement* element);
    TiXmlElement* getXmlElement() const;
    void setHtmlElement(TiXmlElement* element);
    TiXmlElement* getHtmlElement() const;
    void setEffect(MesageEffect effect);
    MesageEffect getEffect() const;
    void setLayoutElement(TiXmlElement* element);
    TiXmlElement* getLayoutElement() const;
    // Above 0: the channel's new check delay.
    void setDelayDays(int days);
    int getDelayDays() const;
    // 0 or less: the dialog's default size.
    void setWindowHeight(int height);
    int getWindowHeight() const;
    void setWindowWidth(int width);
    int getWindowWidth() const;
    void setRunOnce(bool runOnce);
    bool getRunOnce() const;
    void setCloseApp(bool closeApp);
    bool getCloseApp() const;
    void setVisible(bool visible);
    bool getVisible() const;
    void setUniqueID(zuvo::String const& id);
    zuvo::String getUniqueID() const;

    // Copies the element into a document of the message's own, with the html
    // and layout elements found again inside the copy (one that lies outside
    // the element becomes null), so that the answer's tree can be freed.
    // Without an element the elements and the document become null.
    void detachFromAnswer();

private:
    zuvo::P<CConfigManager> m_configuration;
    zuvo::P<CChannel> m_channel;
    MessageShowAt m_showAt;
    TiXmlDocument* m_document;
    TiXmlElement* m_element;
    TiXmlElement* m_htmlElement;
    MesageEffect m_effect;
    TiXmlElement* m_layoutElement;
    int m_delayDays;
    int m_windowHeight;
    int m_windowWidth;
    bool m_runOnce;
    bool m_closeApp;
    bool m_visible;
    zuvo::String m_uniqueID;
    std::unique_ptr<TiXmlDocument> m_ownDocument;
};

// A news item.
class ZUVO_API CInfoMessage : public CMessage {
public:
    CInfoMessage(CConfigManager* configuration, CChannel* channel);

    MessageType getType() const override;
    // "Info" and the number.
    zuvo::String getDisplayName() const override;
    // The base lines, then "Number:" and "URL:".
    void traceState() override;

    void setURL(zuvo::String const& url);
    zuvo::String getURL() const;
    // The item's sequence number.
    void setNumber(int number);
    int getNumber() const;

private:
    zuvo::String m_url;
    int m_number;
};

// A download that the server orders the services to install.
class ZUVO_API CInternalMessage : public CMessage {
public:
    CInternalMessage(CConfigManager* configuration, CChannel* channel);

    MessageType getType() const override;
    // "Internal".
    zuvo::String getDisplayName() const override;
    // The base lines, then "Download URL:" and "Signature:".
    void traceState() override;

    void setDownloadURL(zuvo::String const& url);
    zuvo::String getDownloadURL() const;
    void setSignature(zuvo::String const& signature);
    zuvo::String getSignature() const;
    void setName(zuvo::String const& name);
    zuvo::String getName() const;
    void setInstallArgs(zuvo::String const& args);
    zuvo::String getInstallArgs() const;

private:
    zuvo::String m_downloadURL;
    zuvo::String m_signature;
    zuvo::String m_name;
    zuvo::String m_installArgs;
};

} // namespace rar_izoz

#endif
