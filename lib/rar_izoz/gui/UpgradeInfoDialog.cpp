#include "rar_izoz/gui/UpgradeInfoDialog.h"

#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/gui/HTMLView.h"
#include "rar_izoz/gui/MessageView.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"

namespace rar_izoz {

using zuvo::gui::TButtonDelegate;

CUpgradeInfoDialog::CUpgradeInfoDialog(CUpgradeMessage* message_, CConfigManager* configManager_,
                                     CChannelManager* channelManager_, CLocale* locale_,
                                     zuvo::TOptArg<zuvo::gui::IWindow> parent)
    : CHtmlDialog(message_, configManager_, channelManager_, locale_, zuvo::String("upgradeInfo"), parent) {
    htmlView = makeMessageView(frame.get(), message_, 2, 1.0);
    // The dialog becomes the view's link handler when it is shown.
    initHtmlView();
    if (!message_) return;
    bindOfferAnswers(frame.get(), configManager_, TButtonDelegate(this, &CUpgradeInfoDialog::onOK, false),
                     TButtonDelegate(this, &CUpgradeInfoDialog::onRemindLater, false),
                     TButtonDelegate(this, &CUpgradeInfoDialog::onDontUpdate, false));
}

CUpgradeInfoDialog::~CUpgradeInfoDialog() {}

void CUpgradeInfoDialog::onOK(zuvo::gui::IButton*) {
    frame->endModal(UpdateResult);
}

void CUpgradeInfoDialog::onRemindLater(zuvo::gui::IButton*) {
    frame->endModal(RemindLaterResult);
}

void CUpgradeInfoDialog::onDontUpdate(zuvo::gui::IButton*) {
    frame->endModal(DontUpdateResult);
}

} // namespace rar_izoz
