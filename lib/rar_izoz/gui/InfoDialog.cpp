#include "rar_izoz/gui/InfoDialog.h"

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Markup.h"
#include "rar_izoz/gui/HTMLView.h"
#include "rar_izoz/gui/MessageView.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

String const InfoDialogTraceSource("CInfoDialog");

// Only web pages go to the system's opener: anything else could start a
// program or open a local file.
bool isWebAddress(String const& url) {
    if (url->isNull() || url->isEmpty()) return false;
    try {
        P<zuvo::CURI> uri = zuvo::newObj<zuvo::CURI>(url);
        return uri->hasScheme(String("http")) || uri->hasScheme(String("https"));
    } catch (zuvo::CException const&) {
        return false;
    }
}

} // namespace

CInfoDialog::CInfoDialog(CInfoMessage* message_, CConfigManager* configManager_, CChannelManager* channelManager_,
                         CLocale* locale_, zuvo::TOptArg<zuvo::gui::IWindow> owner)
    : CHtmlDialog(message_, configManager_, channelManager_, locale_, String("info"), owner) {
    zuvo::gui::setButtonClickedHandler(frame.get(), String("moreInfoButton"), this, &CInfoDialog::onMoreInfo, false);
    htmlView = makeMessageView(frame.get(), message_, 0, 0.0);
    // The dialog becomes the view's link handler when it is shown.
    initHtmlView();
    if (!message_) return;
    P<zuvo::gui::IWindow> moreInfo = frame->findChildWithID(String("moreInfoButton"), true);
    windowSetEnabledIfNotNULL(moreInfo.get(), !message_->getURL()->isEmpty());
    setShowSettingsButton(true);
}

CInfoDialog::~CInfoDialog() {}

P<CInfoMessage> CInfoDialog::getMessage() const {
    if (!message) return P<CInfoMessage>();
    return P<CInfoMessage>(zuvo::cast<CInfoMessage>(message.get()));
}

void CInfoDialog::onMoreInfo(zuvo::gui::IButton*) {
    P<CInfoMessage> news = getMessage();
    if (!news) return;
    String const url = news->getURL();
    if (!isWebAddress(url)) {
        CApp::_trace(InfoDialogTraceSource,
                     String(String("More information is no web address, ignored: ")->cloneAppend(*url)));
        return;
    }
    zuvo::ISystem::getGlobalInstance()->executeFile(*zuvo::newObj<zuvo::CURI>(url));
}

} // namespace rar_izoz
