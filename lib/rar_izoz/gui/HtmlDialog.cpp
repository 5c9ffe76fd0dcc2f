#include "rar_izoz/gui/HtmlDialog.h"

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/gui/ChannelSettingsDialog.h"
#include "rar_izoz/gui/HTMLView.h"
#include "zuvo/values/ArgList.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/core/URI.h"

namespace rar_izoz {

using zuvo::newObj;
using zuvo::P;
using zuvo::String;
using zuvo::gui::IButton;
using zuvo::gui::IWindow;

namespace {

String const HtmlDialogTraceSource("CHtmlDialog");

// Clears the view's link handler when the modal run is over, however it ends.
class CLinkHandlerScope {
public:
    CLinkHandlerScope(CHTMLView* view, minihtml::CHTMLControl::ILinkHandler* handler) : m_view(view) {
        m_view->setLinkHandler(handler);
    }
    ~CLinkHandlerScope() { m_view->setLinkHandler(nullptr); }
    CLinkHandlerScope(CLinkHandlerScope const&) = delete;
    CLinkHandlerScope& operator=(CLinkHandlerScope const&) = delete;

private:
    CHTMLView* m_view;
};

} // namespace

CBaseDialog::CBaseDialog() {}

CBaseDialog::~CBaseDialog() {}

CHtmlDialog::CHtmlDialog(CMessage* message_, CConfigManager* configManager_, CChannelManager* channelManager_,
                         CLocale* locale_, String const& layoutName, zuvo::TOptArg<IWindow> owner)
    : message(message_), configManager(configManager_), channelManager(channelManager_), locale(locale_),
      showSettingsButton(false) {
    P<CApp> app = CApp::getGlobalInstance();
    P<zuvo::IURI> icon = app->getAppIconURI();
    app->init();
    String const iconName("iconURI");
    zuvo::CArg iconArg(iconName, icon.get());
    zuvo::CArgList options;
    options.addTempArg(&iconArg);
    P<CMyGUIBuilder> builder = CApp::_getGUIBuilder();
    if (!builder) throw zuvo::CError(String("The services' GUI builder is not available."), String());
    P<IWindow> built = builder->buildComponentForMessage(message.get(), layoutName, nullptr, &options);
    frame = zuvo::cast<zuvo::gui::IModalFrameWindow>(built.get());
    if (!frame) throw zuvo::CError(String(cat("Cannot build the dialog of the layout ", layoutName)), String());
    frame->setOwnerWindow(owner.get());

    IWindow* root = frame.get();
    using zuvo::gui::setButtonClickedHandler;
    setButtonClickedHandler(root, String("closeButton"), this, &CHtmlDialog::onClose, false);
    setButtonClickedHandler(root, String("abortButton"), this, &CHtmlDialog::onAbort, false);
    setButtonClickedHandler(root, String("settingsButton"), this, &CHtmlDialog::onSettings, false);
    setButtonClickedHandler(root, String("privacyPolicyButton"), this, &CHtmlDialog::onPrivacyPolicyButtonClicked,
                            false);
    for (int i = 1; i <= 10; ++i) {
        String const id(String("targetButton")->cloneAppend(std::to_string(i).c_str()));
        setButtonClickedHandler(root, id, this, &CHtmlDialog::onTargetButton, false);
    }
}

CHtmlDialog::~CHtmlDialog() {
    // The view lets go of its loads and of itself, so that the window tree
    // that holds it ends with the frame.
    if (htmlView) {
        htmlView->setLinkHandler(nullptr);
        htmlView->detach();
    }
    if (frame) frame->setVisible(false);
}

void CHtmlDialog::initHtmlView() {
    P<IWindow> content = htmlView->getContentWindow();
    content->setLayout(newObj<zuvo::gui::CLayerLayout>().get());
    content->setLayoutParams(newObj<zuvo::gui::CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0).get());
    P<IWindow> background = CApp::_getGUIBuilder()->buildComponent(String("miniHtmlBackground"), content.get());
    if (background && background->getParentWindow().get() != content.get()) content->addChild(background.get());
}

int CHtmlDialog::doModal() {
    P<CHtmlDialog> keep(this);
    P<IWindow> settings = frame->findChildWithID(String("settingsButton"), true);
    if (settings && configManager) {
        bool const excluded = !showSettingsButton && configManager->hasFlagExcludeInfoChannelConfig();
        if (excluded || !configManager->loadChannelSettingsAllowed()) {
            settings->removeFromParentLayoutGroup();
            settings->setVisible(false);
        }
    }

    int width = message ? message->getWindowWidth() : 0;
    int height = message ? message->getWindowHeight() : 0;
    if (width <= 0) width = DefaultWidth;
    if (height <= 0) height = DefaultHeight;

    int result = 0;
    {
        CLinkHandlerScope handler(htmlView.get(), this);
        P<CHTMLViewGUISize> least = newObj<CHTMLViewGUISize>(width, height);
        P<zuvo::gui::CGUISizeLimits> limits = newObj<zuvo::gui::CGUISizeLimits>(
            zuvo::nil, zuvo::nil, zuvo::TOptArg<zuvo::gui::IGUISize>(least.get()));
        htmlView->getWindow()->setSizeLimits(0, limits.get());
        frame->fitToContentSize(0, zuvo::nil);
        frame->center();
        result = frame->doModal();
        htmlView->cancelImageRequests(htmlView.get());
    }
    return result;
}

String CHtmlDialog::replaceVars(String const& text) {
    P<CChannel> channel = message->getChannel();
    return String(text->cloneReplace(*String("%CHANNELNAME%"), *channel->getName()));
}

void CHtmlDialog::onLinkClicked(minihtml::CHTMLControl*, String const& url, String const&) {
    P<CHtmlDialog> keep(this);
    P<zuvo::CURI> link;
    try {
        link = newObj<zuvo::CURI>(url);
    } catch (zuvo::CException const&) {
        CApp::_trace(HtmlDialogTraceSource, cat("Link is no address, ignored: ", url));
        return;
    }
    if (link->hasScheme(String("linktarget"))) {
        CApp::getGlobalInstance()->openWebTarget(link->getHost());
    } else if (link->hasScheme(String("click"))) {
        onHtmlClickLink(*link);
    } else if (minihtml::CHTMLControl::isSystemOpenable(url)) {
        CApp::getGlobalInstance()->openWebBrowser(*link);
    } else {
        CApp::_trace(HtmlDialogTraceSource, cat("Link of a scheme not opened, ignored: ", url));
    }
}

void CHtmlDialog::onHtmlClickLink(zuvo::CURI const& link) {
    if (!frame) return;
    P<IWindow> control = frame->findChildWithID(link.getHost(), true);
    P<IButton> button(zuvo::tryCast<IButton>(control.get()));
    if (!button || !button->isVisible()) return;
    button->handlersClicked().call(button.get());
}

void CHtmlDialog::onClose(IButton*) {
    if (frame) frame->endModal(CloseResult);
}

void CHtmlDialog::onAbort(IButton*) {
    if (frame) frame->endModal(AbortResult);
}

void CHtmlDialog::onSettings(IButton*) {
    P<CHtmlDialog> keep(this);
    P<CChannelSettingsDialog> dialog =
        newObj<CChannelSettingsDialog>(channelManager.get(), configManager.get(), locale.get(),
                                       frame ? zuvo::TOptArg<IWindow>(frame.get()) : zuvo::TOptArg<IWindow>());
    dialog->doModal();
}

void CHtmlDialog::onPrivacyPolicyButtonClicked(IButton*) {
    CApp::getGlobalInstance()->openWebTarget(String("privacypolicy"));
}

void CHtmlDialog::onTargetButton(IButton* button) {
    if (!button) return;
    P<zuvo::IValueList> properties = button->getProperties();
    String const target = properties ? properties->getStringValue(String("target"), String("")) : String("");
    CApp::getGlobalInstance()->openWebTarget(target);
}

} // namespace rar_izoz
