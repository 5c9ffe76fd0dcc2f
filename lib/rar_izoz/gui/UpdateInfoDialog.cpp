#include "rar_izoz/gui/UpdateInfoDialog.h"

#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/gui/HTMLView.h"
#include "rar_izoz/gui/MessageView.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"

namespace rar_izoz {

using zuvo::gui::TButtonDelegate;

CUpdateInfoDialog::CUpdateInfoDialog(CUpdateMessage* message_, CConfigManager* configManager_,
                                     CChannelManager* channelManager_, CLocale* locale_,
                                     zuvo::TOptArg<zuvo::gui::IWindow> parent)
    : CHtmlDialog(message_, configManager_, channelManager_, locale_, zuvo::String("updateInfo"), parent) {
    htmlView = makeMessageView(frame.get(), message_, 2, 1.0);
    // The dialog becomes the view's link handler when it is shown.
    initHtmlView();
    if (!message_) return;
    bindOfferAnswers(frame.get(), configManager_, TButtonDelegate(this, &CUpdateInfoDialog::onOK, false),
                     TButtonDelegate(this, &CUpdateInfoDialog::onRemindLater, false),
                     TButtonDelegate(this, &CUpdateInfoDialog::onDontUpdate, false));
}

CUpdateInfoDialog::~CUpdateInfoDialog() {}

void CUpdateInfoDialog::onOK(zuvo::gui::IButton*) {
    frame->endModal(UpdateResult);
}

void CUpdateInfoDialog::onRemindLater(zuvo::gui::IButton*) {
    frame->endModal(RemindLaterResult);
}

void CUpdateInfoDialog::onDontUpdate(zuvo::gui::IButton*) {
    frame->endModal(DontUpdateResult);
}

} // namespace rar_izoz
