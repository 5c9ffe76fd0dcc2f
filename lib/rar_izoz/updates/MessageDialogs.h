// How the message processor makes its dialogs: one small factory, which the
// dialog code registers, so that the processing needs no window of its own.
#ifndef RAR_IZOZ_MESSAGEDIALOGS_H
#define RAR_IZOZ_MESSAGEDIALOGS_H

#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CChannelManager;
class CConfigManager;
class CInfoMessage;
class CLocale;
class CUpdateMessage;
class CUpgradeMessage;

// A dialog made for one modal run; releasing the last reference destroys it.
class ZUVO_API IMessageDialog : public virtual zuvo::IBase {
public:
    // Runs the dialog modally; its result (offers: 3 remind later, 4 do not
    // update, 5 update now; anything else: left without an answer).
    virtual int doModal() = 0;
};

// The darkening overlay around a dialog; releasing it removes it.
class ZUVO_API IDarkOverlay : public virtual zuvo::IBase {
public:
    // The window the dialog is to be parented on (may be null).
    virtual zuvo::gui::IWindow* getWindow() = 0;
};

// Makes the dialogs of the processing. Every parent may be null. GUI thread.
class ZUVO_API IMessageDialogFactory : public virtual zuvo::IBase {
public:
    virtual zuvo::PT<IDarkOverlay> createDarkOverlay(CConfigManager* configuration, zuvo::gui::IWindow* parent) = 0;
    // The news dialog.
    virtual zuvo::PT<IMessageDialog> createInfoDialog(CInfoMessage* message, CConfigManager* configuration,
                                                      CChannelManager* channels, CLocale* locale,
                                                      zuvo::gui::IWindow* parent) = 0;
    // The update offer (layout "updateInfo").
    virtual zuvo::PT<IMessageDialog> createUpdateDialog(CUpdateMessage* message, CConfigManager* configuration,
                                                        CChannelManager* channels, CLocale* locale,
                                                        zuvo::gui::IWindow* parent) = 0;
    // The upgrade offer (layout "upgradeInfo").
    virtual zuvo::PT<IMessageDialog> createUpgradeDialog(CUpgradeMessage* message, CConfigManager* configuration,
                                                         CChannelManager* channels, CLocale* locale,
                                                         zuvo::gui::IWindow* parent) = 0;
};

} // namespace rar_izoz

#endif
