#include "rar_izoz/gui/ChannelSettingsDialog.h"

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/UpdateChannel.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "zuvo/values/ArgList.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/core/URI.h"

namespace rar_izoz {

using zuvo::newObj;
using zuvo::P;
using zuvo::String;
using namespace zuvo::gui;

namespace {

void addSpace(ILayoutGroup* group, int height) {
    group->addLayoutItem(newObj<CGrowLayoutSpace>(0, 0.0, height, 0.0).get(), nullptr);
}

void setSkin(IWindow* window, char const* skin) {
    P<zuvo::IValueList> properties = window->getProperties();
    if (properties) properties->setStringValue(String("skin"), String(skin));
}

} // namespace

CChannelSettingsDialog::CChannelSettingsDialog(CChannelManager* channelManager_, CConfigManager* configManager_,
                                               CLocale* locale_, zuvo::TOptArg<IWindow> owner)
    : channelManager(channelManager_), configManager(configManager_), locale(locale_) {
    P<CApp> app = CApp::getGlobalInstance();
    app->init();
    P<zuvo::IURI> icon = app->getAppIconURI();
    String const iconName("iconURI");
    zuvo::CArg iconArg(iconName, icon.get());
    zuvo::CArgList options;
    options.addTempArg(&iconArg);
    P<CMyGUIBuilder> builder = CApp::_getGUIBuilder();
    if (!builder) throw zuvo::CError(String("The services' GUI builder is not available."), String());
    P<IWindow> built = builder->buildComponent(String("channelSettings"), nullptr, &options);
    window = zuvo::cast<IModalFrameWindow>(built.get());
    if (!window) {
        throw zuvo::CError(String("Cannot build component with the ID 'channelSettings': component not found."),
                           String());
    }
    window->setOwnerWindow(owner.get());

    setButtonClickedHandler(window.get(), String("okButton"), this, &CChannelSettingsDialog::onOK, false);
    setButtonClickedHandler(window.get(), String("abortButton"), this, &CChannelSettingsDialog::onAbort, false);

    if (channelManager) {
        for (int i = 0; i < channelManager->getChannelCount(); ++i) {
            if (P<CChannel> channel = channelManager->getChannel(i)) channels.push_back(channel);
        }
    } else {
        channels.push_back(newObj<CInfoChannel>(nullptr, locale.get()));
        channels.push_back(newObj<CUpdateChannel>(nullptr, locale.get()));
        channels.push_back(newObj<CUpgradeChannel>(nullptr, locale.get()));
    }

    P<ILayoutItem> groupItem = window->findLayoutItemWithID(String("checkboxes"), true);
    // Without the group there is nowhere to put rows.
    if (!groupItem) return;
    P<ILayoutGroup> group(zuvo::cast<ILayoutGroup>(groupItem.get()));
    P<ILayoutItem> canvasItem = window->findLayoutItemWithID(String("canvas"), true);
    P<ICanvasWindow> canvas(zuvo::cast<ICanvasWindow>(canvasItem.get()));
    IWindow* parent = canvas ? static_cast<IWindow*>(canvas.get()) : static_cast<IWindow*>(window.get());

    addSpace(group.get(), 10);
    for (P<CChannel> const& channel : channels) {
        if (!channel->settingsAllowed()) continue;
        P<CCheckBox> box = newObj<CCheckBox>(CMyGUIBuilder::replaceFields(channel->getDescription()),
                                             zuvo::TOptArg<IWindow>(parent), zuvo::TOptArg<ILayoutGroup>(group.get()),
                                             newObj<CGrowLayoutParams>(1.0, 0.0, 0.0, 0.0).get());
        setSkin(box.get(), "checkboxBold");
        addSpace(group.get(), 4);
        P<CTextArea> hint = newObj<CTextArea>(CMyGUIBuilder::replaceFields(channel->getHint()),
                                              zuvo::TOptArg<IWindow>(parent), zuvo::TOptArg<ILayoutGroup>(group.get()),
                                              newObj<CGrowLayoutParams>(1.0, 0.0, 0.0, 0.0).get());
        setSkin(hint.get(), "textP");
        addSpace(group.get(), 20);
        checkRows.emplace_back(P<ICheckBox>(box.get()), channel);
    }
    addSpace(group.get(), 10);
}

CChannelSettingsDialog::~CChannelSettingsDialog() {
    if (window) window->setVisible(false);
    window = nullptr;
    locale = nullptr;
    configManager = nullptr;
    channelManager = nullptr;
    checkRows.clear();
    channels.clear();
}

zuvo::PT<IModalFrameWindow> CChannelSettingsDialog::getWindow() const {
    return zuvo::PT<IModalFrameWindow>(window.get());
}

int CChannelSettingsDialog::doModal() {
    P<CChannelSettingsDialog> keep(this);
    fillChannels();
    window->doLayout();
    CLayoutSize const size(ContentWidth, 0, true, false);
    window->fitToContentSize(0, &size);
    window->center();
    int const result = window->doModal();
    if (result == OKResult) storeChannels();
    return result;
}

void CChannelSettingsDialog::onOK(IButton*) {
    window->endModal(OKResult);
}

void CChannelSettingsDialog::onAbort(IButton*) {
    window->endModal(AbortResult);
}

void CChannelSettingsDialog::fillChannels() {
    for (auto& row : checkRows) row.first->setChecked(channelManager ? row.second->isEnabled() : true);
}

void CChannelSettingsDialog::storeChannels() {
    if (!channelManager) return;
    for (auto& row : checkRows) row.second->setEnabled(row.first->isChecked());
}

} // namespace rar_izoz
