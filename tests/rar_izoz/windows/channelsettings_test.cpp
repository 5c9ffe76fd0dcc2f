// The channel settings dialog: its rows in the group "checkboxes", what OK and
// Abort store in the settings files, the boxes on reopening and its width.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../channels/fixtures.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/UpdateChannel.h"
#include "rar_izoz/gui/ChannelSettingsDialog.h"
#include "windows_support.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/LayoutSpace.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace {

using channeltest::CStores;
using channeltest::storeXml;
using rar_izoz::CChannelManager;
using rar_izoz::CChannelSettingsDialog;
using wintest::str;
using zuvo::P;
using namespace zuvo::gui;

std::string bytesOf(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One item of the group "checkboxes" as the test sees it.
struct SItem {
    std::string kind; // "space", "check", "text"
    int height;       // spaces only
    std::string text;
    std::string skin;
    double horzGrow;
    double vertGrow;
};

std::vector<SItem> groupItems(CChannelSettingsDialog& dialog) {
    std::vector<SItem> items;
    P<IModalFrameWindow> window = dialog.getWindow();
    P<ILayoutItem> found = window->findLayoutItemWithID(str("checkboxes"), true);
    if (!found) return items;
    ILayoutGroup* group = zuvo::cast<ILayoutGroup>(found.get());
    for (int i = 0; i < group->getLayoutItemCount(); ++i) {
        P<ILayoutItem> item = group->getLayoutItem(i);
        SItem entry{"other", 0, "", "", -1, -1};
        if (P<IGrowLayoutParams> params = zuvo::tryCast<IGrowLayoutParams>(item->getLayoutParams().get())) {
            entry.horzGrow = params->getHorzGrow();
            entry.vertGrow = params->getVertGrow();
        }
        if (zuvo::tryCast<CLayoutSpace>(item.get())) {
            entry.kind = "space";
            entry.height = item->layoutGetDesiredSize(0).height;
        } else if (IWindow* control = zuvo::tryCast<IWindow>(item.get())) {
            entry.kind = zuvo::tryCast<ICheckBox>(control) ? "check" : zuvo::tryCast<ITextArea>(control) ? "text" : "?";
            entry.text = wxtest::text(zuvo::cast<ITextDisplay>(control)->getText());
            entry.skin = wxtest::text(control->getProperties()->getStringValue(str("skin"), str("")));
        }
        items.push_back(entry);
    }
    return items;
}

std::vector<bool> boxes(CChannelSettingsDialog& dialog) {
    std::vector<bool> states;
    P<IModalFrameWindow> window = dialog.getWindow();
    P<ILayoutItem> found = window->findLayoutItemWithID(str("checkboxes"), true);
    ILayoutGroup* group = zuvo::cast<ILayoutGroup>(found.get());
    for (int i = 0; i < group->getLayoutItemCount(); ++i) {
        P<ILayoutItem> item = group->getLayoutItem(i);
        if (ICheckBox* box = zuvo::tryCast<ICheckBox>(item.get())) states.push_back(box->isChecked());
    }
    return states;
}

ICheckBox* boxAt(CChannelSettingsDialog& dialog, int row) {
    P<ILayoutItem> found = dialog.getWindow()->findLayoutItemWithID(str("checkboxes"), true);
    ILayoutGroup* group = zuvo::cast<ILayoutGroup>(found.get());
    int seen = 0;
    for (int i = 0; i < group->getLayoutItemCount(); ++i) {
        P<ILayoutItem> item = group->getLayoutItem(i);
        if (ICheckBox* box = zuvo::tryCast<ICheckBox>(item.get())) {
            if (seen++ == row) return box;
        }
    }
    return nullptr;
}

// Clicks the middle of the dialog's skinned control with the real pointer.
bool clickSkinned(CChannelSettingsDialog& dialog, std::string const& id) {
    P<IWindow> canvas = dialog.getWindow()->findChildWithID(str("canvas"), true);
    P<IWindow> control = dialog.getWindow()->findChildWithID(str(id), true);
    if (!canvas || !control) return false;
    P<zuvo::IBase> native = canvas->getNativeWindow();
    auto* core = zuvo::tryCast<zuvo::gui::wx::IWXCoreWindow>(native.get(), true);
    wxWindow* host = core ? core->getWxWindow() : nullptr;
    if (!host) return false;
    zuvo::CRect const r = control->getRect();
    wxPoint const at = host->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    return wxtest::movePointer(at.x, at.y) == 0 &&
           wxtest::xdotool({"click", "1"}) == 0;
}

// Runs the dialog under the title: waits until it is shown, runs `during`
// (which may change the boxes and records what it saw), then presses the
// button with the ID by a real click.
int runDialog(CChannelSettingsDialog& dialog, std::string const& title, std::string const& id,
              std::function<void()> const& during) {
    dialog.getWindow()->setText(str(title));
    wintest::CScript script(title);
    // Framed where the window manager put it: it is measured and clicked.
    script.add("the dialog on the screen", [&] { return wxtest::isOnScreen(wintest::topLevel(title)); });
    script.add("look and change", [&] {
        during();
        return true;
    });
    script.add("press " + id, [&] { return clickSkinned(dialog, id); });
    script.start();
    int const result = dialog.doModal();
    EXPECT_TRUE(script.finished());
    return result;
}

struct ChannelSettings : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    }
};

TEST_F(ChannelSettings, WithoutAManagerShowsTheThreeDefaultChannelsTickedAndStoresNothing) {
    CStores stores(storeXml("InfoChannelID_0=\"qlynews\"", "<qlynews settings=\"1\"/>").c_str(),
                   storeXml("", "<qlynews Enabled=\"0\"/>").c_str());
    std::string const local = bytesOf(stores.localPath());
    std::string const user = bytesOf(stores.userPath());
    P<rar_izoz::CChannel> defaults[] = {
        zuvo::newObj<rar_izoz::CInfoChannel>(nullptr, nullptr),
        zuvo::newObj<rar_izoz::CUpdateChannel>(nullptr, nullptr),
        zuvo::newObj<rar_izoz::CUpgradeChannel>(nullptr, nullptr),
    };
    for (char const* label : {"okButton", "abortButton"}) {
        SCOPED_TRACE(label);
        P<CChannelSettingsDialog> dialog = zuvo::newObj<CChannelSettingsDialog>(
            nullptr, stores.config.get(), stores.locale.get(), zuvo::nil);
        ASSERT_EQ(3, dialog->getRowCount());
        std::vector<std::string> texts;
        for (SItem const& item : groupItems(*dialog)) {
            if (item.kind == "check") texts.push_back(item.text);
        }
        std::vector<std::string> expected;
        for (auto const& channel : defaults) {
            expected.push_back(wxtest::text(rar_izoz::CMyGUIBuilder::replaceFields(channel->getDescription())));
        }
        EXPECT_EQ(expected, texts);
        EXPECT_EQ((std::vector<std::string>{"Products and services news", "Update notifications (highly recommended)",
                                            "New version notifications from the Quillory Lab"}),
                  texts);
        std::vector<bool> seen;
        int const result = runDialog(*dialog, std::string("Settings preview ") + label, label, [&] {
            seen = boxes(*dialog);
            boxAt(*dialog, 0)->setChecked(false);
            boxAt(*dialog, 2)->setChecked(false);
        });
        EXPECT_EQ(std::string(label) == "okButton" ? 1 : 2, result);
        EXPECT_EQ((std::vector<bool>{true, true, true}), seen);
        EXPECT_EQ(local, bytesOf(stores.localPath()));
        EXPECT_EQ(user, bytesOf(stores.userPath()));
    }
}

TEST_F(ChannelSettings, RowsOfTheChannelsThatPermitSettingsInTheirLayout) {
    CStores stores(storeXml("InfoChannelID_0=\"qlynews\" InfoChannelID_1=\"beta\" InfoChannelID_2=\"-updates-\"",
                            "<beta settings=\"0\"/><__L__-updates- settings=\"1\"/>")
                       .c_str(),
                   storeXml("").c_str());
    P<CChannelManager> manager = zuvo::newObj<CChannelManager>(stores.config.get(), stores.locale.get());
    manager->loadChannels();
    ASSERT_EQ(3, manager->getChannelCount());
    manager->getChannel(2)->setDescription(str("Updates %APPNAME%-free"));
    manager->getChannel(2)->setHint(str("Hint of the updates"));
    P<CChannelSettingsDialog> dialog =
        zuvo::newObj<CChannelSettingsDialog>(manager.get(), stores.config.get(), stores.locale.get(), zuvo::nil);
    EXPECT_EQ(2, dialog->getRowCount());
    std::vector<SItem> const items = groupItems(*dialog);
    std::string const updates = wxtest::text(rar_izoz::CMyGUIBuilder::replaceFields(str("Updates %APPNAME%-free")));
    struct SWant {
        char const* kind;
        int height;
        std::string text;
        char const* skin;
    } const want[] = {
        {"space", 10, "", ""},
        {"check", 0, "Products and services news", "checkboxBold"},
        {"space", 4, "", ""},
        {"text", 0, wxtest::text(manager->getChannel(0)->getHint()), "textP"},
        {"space", 20, "", ""},
        {"check", 0, updates, "checkboxBold"},
        {"space", 4, "", ""},
        {"text", 0, "Hint of the updates", "textP"},
        {"space", 20, "", ""},
        {"space", 10, "", ""},
    };
    ASSERT_EQ(std::size(want), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(want[i].kind, items[i].kind);
        if (items[i].kind == "space") {
            EXPECT_EQ(want[i].height, items[i].height);
        } else {
            EXPECT_EQ(want[i].text, items[i].text);
            EXPECT_EQ(want[i].skin, items[i].skin);
            EXPECT_EQ(1.0, items[i].horzGrow);
            EXPECT_EQ(0.0, items[i].vertGrow);
        }
    }
    EXPECT_EQ(std::string::npos, updates.find("%APPNAME%")) << "fields are filled";
}

TEST_F(ChannelSettings, OKStoresTheBoxesAbortNothingAndReopeningShowsTheStoredState) {
    CStores stores(storeXml("InfoChannelID_0=\"qlynews\" InfoChannelID_1=\"beta\" InfoChannelID_2=\"-updates-\"",
                            "<beta settings=\"0\"/>")
                       .c_str(),
                   storeXml("").c_str());
    P<CChannelManager> manager = zuvo::newObj<CChannelManager>(stores.config.get(), stores.locale.get());
    manager->loadChannels();
    auto open = [&] {
        return zuvo::newObj<CChannelSettingsDialog>(manager.get(), stores.config.get(), stores.locale.get(),
                                                    zuvo::nil);
    };

    // OK after unticking the update channel's row; the content is 650 wide.
    P<CChannelSettingsDialog> first = open();
    int width = 0;
    std::vector<bool> seen;
    EXPECT_EQ(1, runDialog(*first, "Channel settings OK", "okButton", [&] {
        int x = 0, y = 0, height = 0;
        wintest::geometryOf("Channel settings OK", x, y, width, height);
        seen = boxes(*first);
        boxAt(*first, 1)->setChecked(false);
    }));
    first = nullptr;
    EXPECT_EQ(650, width);
    EXPECT_EQ((std::vector<bool>{true, true}), seen);
    channeltest::STree tree = stores.userTree();
    ASSERT_EQ("", tree.error);
    EXPECT_EQ("0", tree.value("/__L__-updates-@Enabled"));
    EXPECT_EQ("1", tree.value("/qlynews@Enabled"));
    EXPECT_EQ("<absent>", tree.value("/beta@Enabled")) << "a channel without a row is left alone";

    // Abort after unticking the news row stores nothing; the boxes start as stored.
    std::string const before = bytesOf(stores.userPath());
    P<CChannelSettingsDialog> second = open();
    EXPECT_EQ(2, runDialog(*second, "Channel settings Abort", "abortButton", [&] {
        seen = boxes(*second);
        boxAt(*second, 0)->setChecked(false);
        boxAt(*second, 1)->setChecked(true);
    }));
    second = nullptr;
    EXPECT_EQ((std::vector<bool>{true, false}), seen);
    EXPECT_EQ(before, bytesOf(stores.userPath()));

    // Reopened: as stored, not as left on Abort.
    P<CChannelSettingsDialog> third = open();
    EXPECT_EQ(1, runDialog(*third, "Channel settings again", "okButton", [&] { seen = boxes(*third); }));
    EXPECT_EQ((std::vector<bool>{true, false}), seen);
    EXPECT_EQ("0", stores.userTree().value("/__L__-updates-@Enabled"));
}

TEST_F(ChannelSettings, AManagerWithoutChannelsGivesOnlyTheTwoOuterSpaces) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannelManager> manager = zuvo::newObj<CChannelManager>(stores.config.get(), stores.locale.get());
    manager->loadChannels();
    P<CChannelSettingsDialog> dialog =
        zuvo::newObj<CChannelSettingsDialog>(manager.get(), stores.config.get(), stores.locale.get(), zuvo::nil);
    std::vector<SItem> const items = groupItems(*dialog);
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(10, items[0].height);
    EXPECT_EQ(10, items[1].height);
    EXPECT_EQ(0, dialog->getRowCount());
}

} // namespace
