#include "rar_izoz/gui/HtmlMessageDialogFactory.h"

#include "rar_izoz/gui/InfoDialog.h"
#include "rar_izoz/gui/UpdateInfoDialog.h"
#include "rar_izoz/gui/UpgradeInfoDialog.h"
#include "zuvo/gui/window/Window.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;

namespace {

// One modal run of a dialog as the processor sees it; the dialog ends with
// the last reference to this.
template <class D> class TMessageDialogRun : public zuvo::CObject, public virtual IMessageDialog {
public:
    explicit TMessageDialogRun(D* dialog) : m_dialog(dialog) {}
    int doModal() override { return m_dialog->doModal(); }

private:
    P<D> m_dialog;
};

template <class D> PT<IMessageDialog> runOf(P<D> const& dialog) {
    return PT<IMessageDialog>(zuvo::newObj<TMessageDialogRun<D>>(dialog.get()).get());
}

zuvo::TOptArg<zuvo::gui::IWindow> owner(zuvo::gui::IWindow* parent) {
    return parent ? zuvo::TOptArg<zuvo::gui::IWindow>(parent) : zuvo::TOptArg<zuvo::gui::IWindow>();
}

} // namespace

PT<IMessageDialog> CHtmlMessageDialogFactory::createInfoDialog(CInfoMessage* message, CConfigManager* configuration,
                                                               CChannelManager* channels, CLocale* locale,
                                                               zuvo::gui::IWindow* parent) {
    return runOf(P<CInfoDialog>(
        zuvo::newObj<CInfoDialog>(message, configuration, channels, locale, owner(parent))));
}

PT<IMessageDialog> CHtmlMessageDialogFactory::createUpdateDialog(CUpdateMessage* message,
                                                                 CConfigManager* configuration,
                                                                 CChannelManager* channels, CLocale* locale,
                                                                 zuvo::gui::IWindow* parent) {
    return runOf(P<CUpdateInfoDialog>(
        zuvo::newObj<CUpdateInfoDialog>(message, configuration, channels, locale, owner(parent))));
}

PT<IMessageDialog> CHtmlMessageDialogFactory::createUpgradeDialog(CUpgradeMessage* message,
                                                                  CConfigManager* configuration,
                                                                  CChannelManager* channels, CLocale* locale,
                                                                  zuvo::gui::IWindow* parent) {
    return runOf(P<CUpgradeInfoDialog>(
        zuvo::newObj<CUpgradeInfoDialog>(message, configuration, channels, locale, owner(parent))));
}

void registerHtmlMessageDialogs() {
    registerMessageDialogFactory(zuvo::newObj<CHtmlMessageDialogFactory>().get());
}

} // namespace rar_izoz
