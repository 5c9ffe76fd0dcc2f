// The application object of the internet services and their trace points.
#ifndef RAR_IZOZ_APP_H
#define RAR_IZOZ_APP_H

#include <mutex>
#include <vector>

#include "zuvo/core/Global.h"
#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

class TiXmlDocument;

namespace zuvo {
class IDebugOutputManager;
class IURI;
namespace gui {
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CChannelManager;
class CConfigManager;
class CLocale;
class CMyGUIBuilder;

// Receives the trace lines of the services: the source that traces, the text
// and the nesting depth of trace blocks at the line. Called on the tracing
// thread, with no lock held.
class ZUVO_API ITraceSink : public virtual zuvo::IBase {
public:
    virtual void onTrace(zuvo::String const& source, zuvo::String const& text, int depth) = 0;
};

// One per process (getGlobalInstance). Owns the product configuration, the
// locale, the channel manager and, once started by init, the GUI builder.
// Used on the GUI thread, except the trace points and addXmlDocumentToDelete,
// which any thread may call.
class ZUVO_API CApp : public zuvo::CObject {
public:
    CApp();
    ~CApp() override;
    CApp(CApp const&) = delete;
    CApp& operator=(CApp const&) = delete;

    // Empty after destroy.
    zuvo::PT<CConfigManager> getConfigManager() const;
    // Empty before init and after destroy.
    zuvo::PT<CMyGUIBuilder> getGUIBuilder() const;
    static zuvo::PT<CMyGUIBuilder> _getGUIBuilder();
    // Loads the channels on the first call.
    zuvo::PT<CChannelManager> getChannelManager();
    // The locale, with the language pack of the configured language loaded
    // once one was found.
    zuvo::PT<CLocale> getLocale();
    // Stores the language and drops the loaded pack; the next getLocale loads
    // the new language's.
    void setLang(zuvo::String const& lang);

    // Native paths. The skin folder is the base folder followed by
    // "/skins/rar_izoz/", joined as text.
    zuvo::String getSkinFolder() const;
    void setSkinFolder(zuvo::String const& folder);
    zuvo::String getBaseFolder() const;
    void setBaseFolder(zuvo::String const& folder);

    // Always empty: the services have no icon of their own.
    zuvo::PT<zuvo::IURI> getAppIconURI() const;
    // The stored revision of the product; 0 without a product store.
    int getCurrentRevision();

    // Keeps the object alive until shutDown (null keeps an empty entry).
    void registerWindow(zuvo::CObject* object);
    void shutDown();
    // Takes the document over; it is deleted with the application object.
    void addXmlDocumentToDelete(TiXmlDocument* document);
    // Lets go of the builder, the configuration and the framework managers.
    // A second call does nothing.
    void destroy();

    // Starts the services once: framework, image loaders, locale chain, the
    // skin package of the skin folder and every layout of its "layout/"
    // folder. Raises when the skin folder is not set or holds no readable
    // "skin.xml", and when a layout cannot be parsed.
    void init();
    bool isInited() const { return m_inited; }

    // The link-target address of a web target, as text and as URI.
    zuvo::String makeInternetURIString(zuvo::String const& target) const;
    zuvo::PT<zuvo::IURI> makeInternetURI(zuvo::String const& target) const;
    // Opens the target's address, or the URI, in the user's browser.
    void openWebTarget(zuvo::String const& target);
    bool openWebBrowser(zuvo::IURI const& uri);

    // ------------------------------------------------------------ checks the user starts
    // Each runs on a copy of the configuration named "channelChecker" with the
    // caller's flags or-ed with ManualCheckFlags, loads the channel set while
    // it is not loaded, waits modally and tells the user in a box when it
    // failed or found nothing. True: the program goes on; false: the
    // application is to close or restart. Nothing is caught.
    static int const ManualCheckFlags = 113;
    // Asks the update channel (and the upgrade channel for upgrade type 3).
    bool doManualUpdateCheck(zuvo::gui::IWindow* parent, int flags);
    // Asks every enabled upgrade channel; always true.
    bool doManualUpgradeCheck(zuvo::gui::IWindow* parent, int flags);
    // As the upgrade check, without boxes; the "successor" page opens when
    // it finds nothing to show.
    bool doManualUpgradeAutoCheck(zuvo::gui::IWindow* parent, int flags);
    // By the type: 1 a web page ("successor" / "update"), 2 and 3 a check,
    // any other nothing (true).
    bool doUpgrade(zuvo::gui::IWindow* parent, int upgradeType);
    bool doUpdate(zuvo::gui::IWindow* parent);
    // Whether support may be contacted now (true), or a waiting update was
    // run instead (false). `mustClose` (may be null) is set when that update
    // asks the application to close or restart. Errors after the update
    // channel was found are swallowed (true).
    bool canContactSupport(zuvo::gui::IWindow* parent, bool* mustClose);

    // Trace points of the object; the depth is the process-wide one of the
    // static trace points.
    void trace(zuvo::String const& source, zuvo::String const& text);
    void traceBegin(zuvo::String const& source, zuvo::String const& text);
    void traceEnd(zuvo::String const& source, zuvo::String const& text);

    // Trace points, callable from any thread; they never create the
    // application object. Lines go to the process-wide sink, of which there
    // is none unless one was installed, so by default nothing is written.
    // The block depth is one counter for the process and never falls below 0.
    static void _trace(zuvo::String const& source, zuvo::String const& text);
    // Traces a non-empty text, then deepens by one.
    static void _traceBegin(zuvo::String const& source, zuvo::String const& text);
    // Shallows by one (not below 0), then traces a non-empty text.
    static void _traceEnd(zuvo::String const& source, zuvo::String const& text);

    // Installs the sink (null removes it); the sink is held with a reference.
    static void setTraceSink(ITraceSink* sink);

    // The process-wide lock under which TinyXML's white-space switch is set
    // and a document parsed (zuvo::getXmlParseLock). Re-entrant.
    static std::recursive_mutex& getXMLParseLock();

    // Runs at the start of every construction; a check that throws makes the
    // construction fail. For tests of a failing start; null removes it.
    typedef void (*ConstructionCheck)();
    static void setConstructionCheck(ConstructionCheck check);

    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CApp)

private:
    bool m_inited;
    zuvo::String m_skinFolder;
    zuvo::String m_baseFolder;
    zuvo::P<CMyGUIBuilder> m_guiBuilder;
    zuvo::P<CConfigManager> m_configManager;
    zuvo::P<CLocale> m_locale;
    zuvo::P<CChannelManager> m_channelManager;
    bool m_localeLoaded;
    std::vector<zuvo::P<zuvo::CObject>> m_registeredWindows;
    std::mutex m_documentsMutex;
    std::vector<TiXmlDocument*> m_xmlDocumentsToDelete;
    zuvo::P<zuvo::IThreadManager> m_threadManager;
    zuvo::P<zuvo::IDebugOutputManager> m_debugOutputManager;
};

} // namespace rar_izoz

#endif
