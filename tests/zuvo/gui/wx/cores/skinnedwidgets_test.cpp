// Skinned button, check box and select fields in a real canvas window, driven
// by the real pointer: each state's picture from a package written here, a
// two-frame animation, and the plain look without a skin.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "zuvo/services/System.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"
#include "zuvo/gui/skin/CoreButton.h"
#include "zuvo/gui/skin/CoreCheckFields.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"

#include "cores_support.h"

namespace corestest {
namespace {

namespace skin = zuvo::gui::skin;

// The name is part of the data: rawOf writes name + ".raw" and writeStatesPackage writes name +
// ".png", and skin.xml spells those png names out by hand. Two colours with one name would
// overwrite each other's files, and a renamed one would no longer match its layer.
struct SColour {
    char const* name;
    unsigned char r, g, b;
};

SColour const Red{"red", 255, 0, 0};
SColour const Green{"green", 0, 255, 0};
SColour const Blue{"blue", 0, 0, 255};
SColour const Grey{"grey", 128, 128, 128};
SColour const Yellow{"yellow", 255, 255, 0};
SColour const Cyan{"cyan", 0, 255, 255};
SColour const Magenta{"magenta", 255, 0, 255};
SColour const Olive{"olive", 128, 128, 0};

wxColour wx(SColour const& c) { return wxColour(c.r, c.g, c.b); }

// Writes 16 opaque RGBA pixels, 64 bytes, and returns the path for the picture tool. Red, for
// example, becomes 16 times 255, 0, 0, 255.
std::string rawOf(std::string const& folder, SColour const& c) {
    std::string const path = folder + "/" + c.name + ".raw";
    std::string pixels;
    // The pixels travel as a std::string with its own length, so the zero bytes of colours such as
    // Red are kept instead of ending the text.
    for (int i = 0; i < 16; ++i) pixels += std::string{static_cast<char>(c.r), static_cast<char>(c.g),
                                                       static_cast<char>(c.b), static_cast<char>(255)};
    // The stream is a temporary that closes at the end of this statement. The file is therefore
    // complete before the path reaches the tool.
    std::ofstream(path, std::ios::binary) << pixels;
    return path;
}

// A package folder: a solid 4 x 4 picture per state, and for the checked
// states of the check box a two-frame animation (magenta, then olive, 1 s
// each).
std::string writeStatesPackage() {
    // An empty result means failure and the test asserts on it. After the folder exists, a failing
    // tool run has to remove it here, because the caller gets "" and TearDown then has no path to
    // clean up.
    std::string const folder = testsupport::makeTempFolder("zuvo-skinned");
    if (folder.empty()) return folder;
    // Magenta and Olive are absent because they become frames of flash.mng and have no png of
    // their own.
    for (SColour const& c : {Red, Green, Blue, Grey, Yellow, Cyan}) {
        std::string const png = folder + "/" + c.name + ".png";
        if (runTool({"python3", pictureWriter(), "png", png, "4", "4", rawOf(folder, c)}) != 0) {
            testsupport::removeTree(folder);
            return "";
        }
    }
    if (runTool({"python3", pictureWriter(), "mng", folder + "/flash.mng", "4", "4", "10", "10", rawOf(folder, Magenta),
                 rawOf(folder, Olive)}) != 0) {
        testsupport::removeTree(folder);
        return "";
    }
    // One layer binds a picture to a comma-separated list of states, so a single file can stand
    // for several states. The uri is the bare file name within the package folder.
    auto layer = [](char const* states, std::string const& file) {
        return std::string("<animlayer states='") + states + "'><file uri='" + file + "'/></animlayer>\n";
    };
    // The stream closes when the function returns, so the XML is complete on disk before the
    // caller loads the package.
    std::ofstream out(folder + "/skin.xml", std::ios::binary | std::ios::trunc);
    // The id 'main' has to match the "skinset" property that the test sets on the canvas.
    out << "<skinpackage>\n<skininfo name='States'/>\n<skinset id='main'>\n"
        << "<buttonskin id='button'>\n" << layer("normal", "red.png") << layer("hover", "green.png")
        << layer("down", "blue.png") << layer("disabled", "grey.png") << "</buttonskin>\n"
        << "<checkboxskin id='checkbox'>\n"
        << layer("unchecked_normal, unchecked_hover, checking, unchecked_disabled", "cyan.png")
        << layer("checked_normal, checked_hover, unchecking, checked_disabled", "flash.mng") << "</checkboxskin>\n"
        << "<selectfieldskin id='selectfield'>\n"
        << layer("checked_normal, checked_hover, unchecking, checked_disabled", "yellow.png")
        << layer("unchecked_normal, unchecked_hover, checking, unchecked_disabled", "grey.png")
        << "</selectfieldskin>\n</skinset>\n</skinpackage>\n";
    return folder;
}

class CClickCounter : public CObject, public virtual IButtonListener {
public:
    void onButtonClicked(IButton*) override { ++clicks; }
    int clicks = 0;
};

struct SkinnedWidgets : ::testing::Test {
    // The existing button factory is fetched first because removeSubSystem needs the object
    // itself. The check box and select field factories are added without removing anything. This
    // has to happen before a test makes its controls, whose cores come from these factories.
    void SetUp() override {
        // The skinned button factory in place of the native one.
        P<IBase> native = stage.system->getSubSystem(ICoreButtonFactory::SysType);
        stage.system->removeSubSystem(ICoreButtonFactory::SysType, native.get());
        stage.system->addSubSystem(ICoreButtonFactory::SysType, P<IBase>(newObj<skin::CCoreButtonFactory>()));
        stage.system->addSubSystem(ICoreCheckBoxFactory::SysType, P<IBase>(newObj<skin::CCoreCheckBoxFactory>()));
        stage.system->addSubSystem(ICoreSelectFieldFactory::SysType,
                                   P<IBase>(newObj<skin::CCoreSelectFieldFactory>()));
        // 400 x 300 leaves free canvas beside the controls, where the pointer can rest without
        // touching one of them.
        canvas = newObj<CCanvasWindow>(stage.frame.get());
        canvas->setRect(CRect(0, 0, 400, 300));
        // The loader goes into a process-wide manager, so TearDown has to take out this same
        // object again.
        IAnimationManager::getGlobalInstance()->addAnimationLoader(loader);
    }
    // The loader list and the active package are global and would leak into the next test; the
    // unskinned button test depends on no package being active. The folder goes last, after the
    // package and the canvas are let go. It is empty in a test that wrote no package.
    void TearDown() override {
        IAnimationManager::getGlobalInstance()->removeAnimationLoader(loader);
        skin::ISkinManager::getGlobalInstance()->setActiveSkinPackage(nullptr);
        canvas = nullptr;
        if (!folder.empty()) testsupport::removeTree(folder);
    }

    wxWindow* native() { return coreOf<CCoreCanvasWindow>(canvas.get())->getWxWindow(); }
    // Tests speak in canvas coordinates, while the pixel checks need screen coordinates.
    wxPoint screen(CPoint const& p) { return native()->ClientToScreen(wxPoint(p.x, p.y)); }
    // Waits because the picture may reach the screen some time after the state changed. The colour
    // in seen is for the failure message.
    bool shows(CPoint const& p, SColour const& c, wxColour* seen) {
        return waitForScreenPixel(screen(p), wx(c), seen, 8000);
    }
    void moveTo(CPoint const& p) { moveMouseTo(native(), wxPoint(p.x, p.y)); }
    // The button stays down until release(), which lets a test look at the pressed state in
    // between.
    void press() { EXPECT_EQ(0, xdotool({"mousedown", "1"})); }
    void release() { EXPECT_EQ(0, xdotool({"mouseup", "1"})); }

    // Declared first, so it is built before the canvas that hangs in its frame and destroyed after
    // it.
    SCoreStage stage{"skinned widgets"};
    P<CCanvasWindow> canvas;
    std::string folder;
    P<zuvo::gui::format::mng::CMNGLoader> loader = newObj<zuvo::gui::format::mng::CMNGLoader>();
};

TEST_F(SkinnedWidgets, StatesShowTheirPicturesUnderThePointer) {
    if (!hasXdotool()) GTEST_SKIP() << "no xdotool";
    folder = writeStatesPackage();
    ASSERT_FALSE(folder.empty());
    P<skin::CSkinPackageInfo> info = newObj<skin::CSkinPackageInfo>();
    info->init(*zuvo::ISystem::getGlobalInstance()->nativePathToURI(String((folder + "/").c_str())));
    P<skin::ISkinPackage> package = info->loadPackage();
    ASSERT_TRUE(package);
    skin::ISkinManager::getGlobalInstance()->setActiveSkinPackage(package.get());
    // The skin set is named on the canvas alone; the controls made below set no such property
    // themselves.
    canvas->getProperties()->setStringValue(String("skinset"), String("main"));

    P<CButton> button = newObj<CButton>(String("OK"), canvas.get());
    button->setRect(CRect(10, 10, 80, 30));
    P<CClickCounter> counter = newObj<CClickCounter>();
    button->addButtonListenerStrong(counter.get());
    P<CCheckBox> box = newObj<CCheckBox>(String("Box"), canvas.get());
    box->setRect(CRect(10, 60, 80, 30));
    P<CSelectField> first = newObj<CSelectField>(String("A"), canvas.get());
    first->setRect(CRect(10, 110, 80, 30));
    P<CSelectField> second = newObj<CSelectField>(String("B"), canvas.get());
    second->setRect(CRect(10, 160, 80, 30));
    // Both fields share this sequence, which makes them exclusive: selecting second later has to
    // deselect first.
    P<CCycleWindowSequence> group = newObj<CCycleWindowSequence>();
    group->addWindow(first.get());
    group->addWindow(second.get());
    first->setSelectSequence(group.get());
    second->setSelectSequence(group.get());
    first->setSelected(true);
    ASSERT_TRUE(stage.show());
    // Parks the pointer on bare canvas before the first look. Resting over a control, it would
    // bring up the hover picture in place of the normal one.
    moveTo(CPoint(300, 250));

    // The points are the centres of the rectangles above: the button spans x 10 to 89 and y 10 to
    // 39, so its centre is 10 + 40, 10 + 15.
    CPoint const inButton(50, 25);
    CPoint const inBox(50, 75);
    CPoint const inFirst(50, 125);
    CPoint const inSecond(50, 175);
    wxColour seen;
    EXPECT_TRUE(shows(inButton, Red, &seen)) << rgbText(seen);
    EXPECT_TRUE(shows(inBox, Cyan, &seen)) << rgbText(seen);
    EXPECT_TRUE(shows(inFirst, Yellow, &seen)) << rgbText(seen);
    EXPECT_TRUE(shows(inSecond, Grey, &seen)) << rgbText(seen);

    moveTo(inButton);
    EXPECT_TRUE(shows(inButton, Green, &seen)) << "hover " << rgbText(seen);
    press();
    EXPECT_TRUE(shows(inButton, Blue, &seen)) << "down " << rgbText(seen);
    release();
    // The pointer has not left the button, so letting go leads back to hover and not to the normal
    // red.
    EXPECT_TRUE(shows(inButton, Green, &seen)) << "hover again " << rgbText(seen);
    EXPECT_TRUE(waitUntil([&] { return counter->clicks >= 1; }, 5000));
    // The wait above ends at the first click. Pumping a little longer gives a doubled click time
    // to arrive before the exact count is checked.
    pump(100);
    EXPECT_EQ(1, counter->clicks);

    moveTo(inBox);
    press();
    release();
    EXPECT_TRUE(waitUntil([&] { return box->isChecked(); }, 5000));
    // The pointer still rests on the box, so its state is checked_hover, which plays flash.mng.
    // Seeing magenta and afterwards olive proves that the animation moves on.
    EXPECT_TRUE(shows(inBox, Magenta, &seen)) << "first frame " << rgbText(seen);
    EXPECT_TRUE(shows(inBox, Olive, &seen)) << "second frame " << rgbText(seen);

    moveTo(inSecond);
    press();
    release();
    EXPECT_TRUE(waitUntil([&] { return second->isSelected(); }, 5000));
    EXPECT_TRUE(shows(inSecond, Yellow, &seen)) << rgbText(seen);
    EXPECT_TRUE(shows(inFirst, Grey, &seen)) << "the other field changes " << rgbText(seen);

    // The pointer is over the second field by now, so the change to grey comes from disabling and
    // not from the pointer.
    button->setEnabled(false);
    EXPECT_TRUE(shows(inButton, Grey, &seen)) << "disabled " << rgbText(seen);
    // The group lists the fields and the fields refer to the group; this undoes the second half of
    // that link while all three still exist.
    first->setSelectSequence(nullptr);
    second->setSelectSequence(nullptr);
}

// No package is activated and the pointer is not used, so this test also runs without xdotool. The
// empty caption keeps text pixels away from the sampled points.
TEST_F(SkinnedWidgets, UnskinnedButtonIsWhiteWithABlackFrame) {
    P<CButton> button = newObj<CButton>(String(""), canvas.get());
    button->setRect(CRect(20, 20, 100, 40));
    ASSERT_TRUE(stage.show());
    wxColour seen;
    wxColour const black(0, 0, 0);
    wxColour const white(255, 255, 255);
    // The rectangle spans x 20 to 119 and y 20 to 59, so 119 and 59 are the last column and row
    // that belong to the button.
    for (CPoint const& edge : {CPoint(20, 20), CPoint(60, 20), CPoint(20, 40), CPoint(119, 40), CPoint(60, 59)}) {
        EXPECT_TRUE(waitForScreenPixel(screen(edge), black, &seen, 8000))
            << edge.x << "," << edge.y << ": " << rgbText(seen);
    }
    // These points lie at least two pixels inside the edge, so a frame three pixels thick would
    // fail here.
    for (CPoint const& inside : {CPoint(22, 22), CPoint(70, 45), CPoint(117, 57)}) {
        EXPECT_TRUE(waitForScreenPixel(screen(inside), white, &seen, 8000))
            << inside.x << "," << inside.y << ": " << rgbText(seen);
    }
}

} // namespace
} // namespace corestest
