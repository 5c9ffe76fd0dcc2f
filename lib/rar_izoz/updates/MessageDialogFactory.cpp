#include "rar_izoz/updates/MessageDialogFactory.h"

#include "rar_izoz/gui/DarkParentWindow.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/window/Window.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;

namespace {

[[noreturn]] void throwNoDialog(char const* kind) {
    throw zuvo::CError(String(String("No dialog is available for ")->cloneAppend(kind)), String("CMessageProcessor"));
}

} // namespace

CDarkOverlay::CDarkOverlay(CDarkParentWindow* overlay) : m_overlay(overlay) {}

CDarkOverlay::~CDarkOverlay() {}

zuvo::gui::IWindow* CDarkOverlay::getWindow() {
    // The overlay holds its window for as long as this lives.
    return m_overlay ? P<zuvo::gui::IWindow>(m_overlay->getWindow()).get() : nullptr;
}

PT<IDarkOverlay> CMessageDialogFactory::createDarkOverlay(CConfigManager* configuration, zuvo::gui::IWindow* parent) {
    P<CDarkParentWindow> overlay = zuvo::newObj<CDarkParentWindow>(configuration, parent);
    return PT<IDarkOverlay>(zuvo::newObj<CDarkOverlay>(overlay.get()).get());
}

PT<IMessageDialog> CMessageDialogFactory::createInfoDialog(CInfoMessage*, CConfigManager*, CChannelManager*, CLocale*,
                                                           zuvo::gui::IWindow*) {
    throwNoDialog("news.");
}

PT<IMessageDialog> CMessageDialogFactory::createUpdateDialog(CUpdateMessage*, CConfigManager*, CChannelManager*,
                                                             CLocale*, zuvo::gui::IWindow*) {
    throwNoDialog("update offers.");
}

PT<IMessageDialog> CMessageDialogFactory::createUpgradeDialog(CUpgradeMessage*, CConfigManager*, CChannelManager*,
                                                              CLocale*, zuvo::gui::IWindow*) {
    throwNoDialog("upgrade offers.");
}

void registerMessageDialogFactory(IMessageDialogFactory* factory) {
    P<IMessageDialogFactory> chosen(factory);
    if (!chosen) chosen = zuvo::newObj<CMessageDialogFactory>();
    CMessageProcessor::setDefaultDialogFactory(chosen.get());
}

} // namespace rar_izoz
