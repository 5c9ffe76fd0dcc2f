// The window and tab text sources.
#include <string>

#include <gtest/gtest.h>

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/gui/containers/TabViewPage.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/skin/TextSource.h"

#include "SkinTestSupport.h"
#include "TextLayerFixture.h"

using namespace skintest;
using namespace zuvo::gui::skin;

namespace {

// Sets one translation for the test's lifetime.
struct STranslation {
    STranslation(char const* key, char const* text) : localizer(IStringLocalizer::getGlobalInstance()) {
        localizer->setLocalString(String(key), String(text));
    }
    ~STranslation() { localizer->clear(); }
    P<IStringLocalizer> localizer;
};

// A window that tells when it goes.
class CDyingWindow : public CTestWindow {
public:
    CDyingWindow(bool* dead) : CTestWindow("dying"), m_dead(dead) {}
    ~CDyingWindow() override { *m_dead = true; }

private:
    bool* m_dead;
};

} // namespace

TEST(WindowTextSource, TheWindowsTextAndStyles) {
    SWindowFixture f;
    f.window->setText(String("Caption"));
    P<CTextStyles> styles = newObj<CTextStyles>(String("Caption"));
    f.window->setTextStyles(styles);
    P<CWindowTextSource> source = newObj<CWindowTextSource>(PFrail<IWindow>(f.window.get(), false));

    P<ITextStyles> slot;
    EXPECT_EQ("Caption", utf8(source->getText(String(nil), String(nil), &slot)));
    EXPECT_EQ(static_cast<ITextStyles*>(styles.get()), slot.get());
    EXPECT_EQ("Caption", utf8(source->getText(String(nil), String(nil), nullptr))) << "no slot";

    // Without styles the slot ends up null, its old reference released.
    P<CTextStyles> old = newObj<CTextStyles>(String("x"));
    slot = old;
    int const before = old->getRefCount();
    f.window->setTextStyles(nullptr);
    source->getText(String(nil), String(nil), &slot);
    EXPECT_TRUE(slot.isNull());
    EXPECT_EQ(before - 1, old->getRefCount());
}

TEST(WindowTextSource, KeysGoToTheLocalizerFirst) {
    SWindowFixture f;
    f.window->setText(String("Caption"));
    P<CWindowTextSource> source = newObj<CWindowTextSource>(PFrail<IWindow>(f.window.get(), false));
    STranslation translation("skin.test.key", "Translated");
    P<CTextStyles> kept = newObj<CTextStyles>(String("k"));
    P<ITextStyles> slot = kept;
    f.core->textReads = 0;
    EXPECT_EQ("Translated", utf8(source->getText(String("skin.test.key"), String("default"), &slot)));
    EXPECT_EQ(static_cast<ITextStyles*>(kept.get()), slot.get()) << "slot untouched";
    EXPECT_EQ(0, f.core->textReads) << "the window is not asked";

    String const empty = source->getText(String("skin.test.unknown"), String(""), &slot);
    EXPECT_FALSE(empty->isNull());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(0, f.core->textReads);
    EXPECT_EQ(static_cast<ITextStyles*>(kept.get()), slot.get());
    EXPECT_EQ("default", utf8(source->getText(String("skin.test.unknown"), String("default"), &slot)));
}

TEST(WindowTextSource, StrongAndWeakHolds) {
    bool dead = false;
    P<CDyingWindow> window = newObj<CDyingWindow>(&dead);
    P<CWindowTextSource> strong = newObj<CWindowTextSource>(PFrail<IWindow>(window.get(), true));
    window = nullptr;
    EXPECT_FALSE(dead) << "the strong source keeps its window";
    strong = nullptr;
    EXPECT_TRUE(dead);

    dead = false;
    window = newObj<CDyingWindow>(&dead);
    P<CWindowTextSource> weak = newObj<CWindowTextSource>(PFrail<IWindow>(window.get(), false));
    int const count = window->getRefCount();
    window = nullptr;
    EXPECT_EQ(1, count);
    EXPECT_TRUE(dead) << "the weak source does not";
}

TEST(TabTextSource, TheCaption) {
    P<CTabViewPage> page = newObj<CTabViewPage>(String("Page one"));
    P<CTabTextSource> source = newObj<CTabTextSource>(page.get());
    P<CTextStyles> kept = newObj<CTextStyles>(String("k"));
    P<ITextStyles> slot = kept;
    EXPECT_EQ("Page one", utf8(source->getText(String(nil), String(nil), &slot)));
    EXPECT_EQ(static_cast<ITextStyles*>(kept.get()), slot.get()) << "never writes the slot";
    page->setCaption(String("Renamed"));
    EXPECT_EQ("Renamed", utf8(source->getText(String(nil), String(nil), nullptr))) << "nothing cached";
    STranslation translation("skin.test.tab", "Reiter");
    EXPECT_EQ("Reiter", utf8(source->getText(String("skin.test.tab"), String(nil), &slot)));
    EXPECT_EQ(static_cast<ITextStyles*>(kept.get()), slot.get());
    int const count = page->getRefCount();
    source = nullptr;
    EXPECT_EQ(count - 1, page->getRefCount()) << "the page was held";
}
