// Skinned text fields and a text area in a real canvas window: a field skin's
// picture on the screen, the plain right-aligned text, and Tab and Shift+Tab
// moving the focus between two fields through the real keyboard.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "zuvo/services/System.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"
#include "zuvo/gui/skin/CoreTextFields.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"

#include "cores_support.h"

namespace corestest {
namespace {

namespace skin = zuvo::gui::skin;

// A package folder whose "textfield" skin shows a solid green 4 x 4 picture,
// stretched over the field.
std::string writeTextFieldPackage() {
    // The result is the folder's path, which the caller has to remove, or an empty string on
    // failure. If the picture cannot be written, the folder is removed here before returning.
    std::string const folder = testsupport::makeTempFolder("zuvo-skinned-text");
    if (folder.empty()) return folder;
    std::string pixels;
    // Each pixel is four bytes, 0, 200, 0 and 255, and 16 of them make the 4 x 4 picture. The
    // braces build the string from single characters; a literal would end at its first zero byte.
    for (int i = 0; i < 16; ++i) pixels += std::string{'\0', static_cast<char>(200), '\0', static_cast<char>(255)};
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the tool below reads them.
    std::ofstream(folder + "/green.raw", std::ios::binary) << pixels;
    if (runTool({"python3", pictureWriter(), "png", folder + "/green.png", "4", "4", folder + "/green.raw"}) != 0) {
        testsupport::removeTree(folder);
        return "";
    }
    std::ofstream out(folder + "/skin.xml", std::ios::binary | std::ios::trunc);
    out << "<skinpackage>\n<skininfo name='Text'/>\n<skinset id='main'>\n"
        << "<fieldskin id='textfield'>\n<animlayer><file uri='green.png'/></animlayer>\n</fieldskin>\n"
        << "</skinset>\n</skinpackage>\n";
    return folder;
}

class CFocusNotes : public CObject, public virtual IWindowFocusListener {
public:
    void onWindowFocusChanged(IWindow* window) override {
        // Writes one note per change, the window's ID with + for focus gained or - for focus lost.
        // Both fields share one listener, so the notes also show the order between them.
        notes.push_back(utf8(window->getID()) + (window->hasFocus() ? "+" : "-"));
    }
    static std::string utf8(String const& text) {
        String z = toUTF8Z(text);
        // The length is passed along, so the copy does not depend on finding a terminating zero.
        return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
    }
    std::vector<std::string> notes;
};

struct SkinnedText : ::testing::Test {
    void SetUp() override {
        stage.system->addSubSystem(ICoreTextFieldFactory::SysType, P<IBase>(newObj<skin::CCoreTextFieldFactory>()));
        stage.system->addSubSystem(ICoreTextAreaFactory::SysType, P<IBase>(newObj<skin::CCoreTextAreaFactory>()));
        canvas = newObj<CCanvasWindow>(stage.frame.get());
        canvas->setRect(CRect(0, 0, 400, 300));
        canvas->setBackColor(CColor::White);
        // The manager is global and outlives the test, so TearDown has to take the same loader out
        // again.
        IAnimationManager::getGlobalInstance()->addAnimationLoader(loader);
    }
    void TearDown() override {
        IAnimationManager::getGlobalInstance()->removeAnimationLoader(loader);
        // The active package is global as well and would otherwise skin the widgets of later
        // tests. The folder goes last, after the package and the canvas that may use its files.
        skin::ISkinManager::getGlobalInstance()->setActiveSkinPackage(nullptr);
        canvas = nullptr;
        if (!folder.empty()) testsupport::removeTree(folder);
    }

    wxWindow* native() { return coreOf<CCoreCanvasWindow>(canvas.get())->getWxWindow(); }
    wxPoint screen(CPoint const& p) { return native()->ClientToScreen(wxPoint(p.x, p.y)); }

    SCoreStage stage{"skinned text"};
    P<CCanvasWindow> canvas;
    std::string folder;
    P<zuvo::gui::format::mng::CMNGLoader> loader = newObj<zuvo::gui::format::mng::CMNGLoader>();
};

TEST_F(SkinnedText, SkinPictureRightAlignedTextAndTabBetweenFields) {
    folder = writeTextFieldPackage();
    ASSERT_FALSE(folder.empty());
    P<skin::CSkinPackageInfo> info = newObj<skin::CSkinPackageInfo>();
    // The slash at the end marks the path as a folder, against which names such as green.png can
    // be resolved.
    info->init(*zuvo::ISystem::getGlobalInstance()->nativePathToURI(String((folder + "/").c_str())));
    P<skin::ISkinPackage> package = info->loadPackage();
    ASSERT_TRUE(package);
    // The package is made active before the fields are created.
    skin::ISkinManager::getGlobalInstance()->setActiveSkinPackage(package.get());

    // Skinned from the set "main"; the right-aligned one names an empty set.
    P<CTextField> skinned = newObj<CTextField>(String(""), canvas.get());
    skinned->setID(String("skinned"));
    skinned->getProperties()->setStringValue(String("skinset"), String("main"));
    skinned->setRect(CRect(10, 10, 180, 40));
    P<CTextField> plain = newObj<CTextField>(String("WWWW"), canvas.get());
    plain->setID(String("plain"));
    plain->getProperties()->setStringValue(String("skinset"), String(""));
    // The value 2 aligns to the right, which the count of dark pixels below confirms.
    plain->setTextAlign(2);
    plain->setRect(CRect(10, 80, 300, 30));
    P<CTextArea> area = newObj<CTextArea>(String("a text area with words"), canvas.get());
    area->setID(String("area"));
    area->setRect(CRect(10, 130, 200, 60));

    // The sequence runs in a circle through the two fields; the text area is not part of it. Each
    // field is both a member of the sequence and told to browse by it.
    P<CCycleWindowSequence> sequence = newObj<CCycleWindowSequence>();
    sequence->addWindow(skinned.get());
    sequence->addWindow(plain.get());
    skinned->setBrowseSequence(sequence.get());
    plain->setBrowseSequence(sequence.get());
    P<CFocusNotes> notes = newObj<CFocusNotes>();
    skinned->addFocusListenerStrong(notes.get());
    plain->addFocusListenerStrong(notes.get());
    ASSERT_TRUE(stage.show());

    wxColour seen;
    EXPECT_TRUE(waitForScreenPixel(screen(CPoint(100, 30)), wxColour(0, 200, 0), &seen, 8000)) << rgbText(seen);
    // The picture is only 4 x 4, so finding green near the corner as well as in the middle shows
    // that it fills the field.
    EXPECT_TRUE(waitForScreenPixel(screen(CPoint(12, 12)), wxColour(0, 200, 0), &seen, 8000)) << rgbText(seen);
    EXPECT_TRUE(waitForScreenPixel(screen(CPoint(5, 5)), wxColour(255, 255, 255), &seen, 8000))
        << "outside: the canvas " << rgbText(seen);

    // The plain field's text: dark pixels, all in its right half.
    int left = 0, right = 0;
    // The field spans 10 to 310, so 160 is its middle. Every second pixel in both directions is
    // read, and the counts start again at each try because an earlier one may have come before the
    // text was painted.
    ASSERT_TRUE(waitUntil(
        [&] {
            left = right = 0;
            for (int y = 80; y < 110; y += 2) {
                for (int x = 10; x < 310; x += 2) {
                    if (!dark(screenPixel(screen(CPoint(x, y))))) continue;
                    (x < 160 ? left : right)++;
                }
            }
            return right > 0;
        },
        8000));
    EXPECT_EQ(0, left);
    // Asks for several dark pixels, so that a single stray one does not pass for text.
    EXPECT_GT(right, 4);

    // The skip comes this late so that the picture and alignment are checked even without the
    // tool; only the keyboard part needs it.
    if (!hasXdotool()) GTEST_SKIP() << "no xdotool";
    skinned->fetchFocus();
    ASSERT_TRUE(waitUntil([&] { return skinned->hasFocus(); }, 5000));
    // Cleared once the first field has the focus, so that fetching it leaves no notes in the list
    // compared below.
    notes->notes.clear();
    ASSERT_EQ(0, xdotool({"key", "Tab"}));
    ASSERT_TRUE(waitUntil([&] { return plain->hasFocus(); }, 5000));
    EXPECT_FALSE(skinned->hasFocus());
    ASSERT_EQ(0, xdotool({"key", "shift+Tab"}));
    ASSERT_TRUE(waitUntil([&] { return skinned->hasFocus(); }, 5000));
    // Gives late focus events time to arrive, as the list must match exactly. In each move the old
    // field loses the focus before the new one gains it. The parentheses around the vector keep
    // the macro from splitting it at its commas.
    pump(100);
    EXPECT_EQ((std::vector<std::string>{"skinned-", "plain+", "plain-", "skinned+"}), notes->notes);
    // The fields are detached from the sequence before the test's own references to it end.
    skinned->setBrowseSequence(nullptr);
    plain->setBrowseSequence(nullptr);
}

} // namespace
} // namespace corestest
