// The services' dialogs: their empty common base and the base of the dialogs
// that show one message of a channel as HTML.
#ifndef RAR_IZOZ_HTMLDIALOG_H
#define RAR_IZOZ_HTMLDIALOG_H

#include "minihtml/HTMLControl.h"
#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

namespace zuvo {
class CURI;
namespace gui {
class IButton;
class IModalFrameWindow;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CChannelManager;
class CConfigManager;
class CHTMLView;
class CLocale;
class CMessage;

class ZUVO_API CBaseDialog : public zuvo::CObject {
public:
    CBaseDialog();
    ~CBaseDialog() override;
    CBaseDialog(CBaseDialog const&) = delete;
    CBaseDialog& operator=(CBaseDialog const&) = delete;
};

// A skinned modal frame built from the message's own layout or the named one,
// with the standard buttons bound (each holding the dialog weakly): close (0),
// abort (1), channel settings, privacy policy and "targetButton1" to
// "targetButton10", which open the web target named by their "target"
// property. A derived dialog makes the HTML view inside the frame, stores it
// in htmlView, calls initHtmlView once and shows itself with doModal.
//
// The dialog is the view's link handler only while doModal runs, so the view
// never keeps it alive; the destructor has the view detach. GUI thread only.
class ZUVO_API CHtmlDialog : public CBaseDialog, public virtual minihtml::CHTMLControl::ILinkHandler {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 280;
    static constexpr int CloseResult = 0;
    static constexpr int AbortResult = 1;

    // The message may be null; a layout that does not build, or whose root is
    // no modal frame, raises out of the constructor.
    CHtmlDialog(CMessage* message, CConfigManager* configManager, CChannelManager* channelManager,
                CLocale* locale, zuvo::String const& layoutName, zuvo::TOptArg<zuvo::gui::IWindow> owner);
    ~CHtmlDialog() override;

    // Gives the view's content window a layer layout and the skin component
    // "miniHtmlBackground".
    void initHtmlView();

    // Offer the settings button even when the configuration excludes the
    // channel configuration.
    void setShowSettingsButton(bool show) { showSettingsButton = show; }
    bool getShowSettingsButton() const { return showSettingsButton; }

    // Hides the settings button where the configuration says so, gives the
    // view its least size (the message's, 540 by 280 where it gives none),
    // runs the frame modally and returns the result that ended the run.
    int doModal();

    // Every "%CHANNELNAME%" replaced by the name of the message's channel.
    zuvo::String replaceVars(zuvo::String const& text);

    // A "click" link: runs the clicked handlers of the visible button whose ID
    // is the link's host, as a click of the user does.
    virtual void onHtmlClickLink(zuvo::CURI const& link);
    // "linktarget" links open the web target named by their host, "click"
    // links go to onHtmlClickLink, http, https and mailto links to the
    // system's opener; anything else (or a text that is no URI) is traced and
    // ignored.
    void onLinkClicked(minihtml::CHTMLControl* control, zuvo::String const& url,
                       zuvo::String const& target) override;

    void onClose(zuvo::gui::IButton* button);
    void onAbort(zuvo::gui::IButton* button);
    void onSettings(zuvo::gui::IButton* button);
    void onPrivacyPolicyButtonClicked(zuvo::gui::IButton* button);
    void onTargetButton(zuvo::gui::IButton* button);

protected:
    zuvo::P<CHTMLView> htmlView;
    zuvo::P<zuvo::gui::IModalFrameWindow> frame;
    zuvo::P<CMessage> message;
    zuvo::P<CConfigManager> configManager;
    zuvo::P<CChannelManager> channelManager;
    zuvo::P<CLocale> locale;
    bool showSettingsButton;
};

} // namespace rar_izoz

#endif
