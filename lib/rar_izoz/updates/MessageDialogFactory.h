// The services' factory of the message processor's dialogs.
#ifndef RAR_IZOZ_MESSAGEDIALOGFACTORY_H
#define RAR_IZOZ_MESSAGEDIALOGFACTORY_H

#include "rar_izoz/updates/MessageDialogs.h"
#include "zuvo/core/Object.h"

namespace rar_izoz {

class CDarkParentWindow;

// The darkening overlay as the processor sees it: a CDarkParentWindow, held
// for as long as the processor holds this.
class ZUVO_API CDarkOverlay : public zuvo::CObject, public virtual IDarkOverlay {
public:
    explicit CDarkOverlay(CDarkParentWindow* overlay);
    ~CDarkOverlay() override;
    CDarkOverlay(CDarkOverlay const&) = delete;
    CDarkOverlay& operator=(CDarkOverlay const&) = delete;

    zuvo::gui::IWindow* getWindow() override;

private:
    zuvo::P<CDarkParentWindow> m_overlay;
};

// Makes the darkening overlay (CDarkParentWindow). The news, update and
// upgrade dialogs are made by a refinement of this factory; this one raises
// zuvo::CError for them, as having no factory does.
class ZUVO_API CMessageDialogFactory : public zuvo::CObject, public virtual IMessageDialogFactory {
public:
    zuvo::PT<IDarkOverlay> createDarkOverlay(CConfigManager* configuration, zuvo::gui::IWindow* parent) override;
    zuvo::PT<IMessageDialog> createInfoDialog(CInfoMessage* message, CConfigManager* configuration,
                                              CChannelManager* channels, CLocale* locale,
                                              zuvo::gui::IWindow* parent) override;
    zuvo::PT<IMessageDialog> createUpdateDialog(CUpdateMessage* message, CConfigManager* configuration,
                                                CChannelManager* channels, CLocale* locale,
                                                zuvo::gui::IWindow* parent) override;
    zuvo::PT<IMessageDialog> createUpgradeDialog(CUpgradeMessage* message, CConfigManager* configuration,
                                                 CChannelManager* channels, CLocale* locale,
                                                 zuvo::gui::IWindow* parent) override;
};

// Makes the factory (null: a CMessageDialogFactory) the one that message
// processors made from now on take.
ZUVO_API void registerMessageDialogFactory(IMessageDialogFactory* factory = nullptr);

} // namespace rar_izoz

#endif
