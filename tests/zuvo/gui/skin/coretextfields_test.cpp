// The skinned text field and text area cores: the plain look and size
// without a skin, the layers of a field skin, and skins of another kind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/WidgetSkins.h"

#include "CoreWindowFixture.h"
#include "SkinnedCoreFixture.h"

using namespace skintest;

namespace {

struct TextStage {
    TextStage() { font = newObj<CFakeFont>(41, 10, 3, 0, "f"); }

    // A field or area with the text, alignment and font, 100 x 20 at (0, 0).
    P<CTextField> make(bool area, char const* text, int align, CFakeFont* withFont = nullptr) {
        P<CTextField> window;
        if (area) {
            window = newObj<CTextArea>();
        } else {
            window = newObj<CTextField>();
        }
        window->setID(String(area ? "area" : "field"));
        window->setText(String(text));
        window->setTextAlign(align);
        window->setFont(withFont ? withFont : font.get());
        window->setRect(CRect(0, 0, 100, 20));
        // Adding the window creates its core, so this comes last: the core has to copy text,
        // alignment, font and rectangle from the window at that moment.
        host.host->addChild(window.get());
        return window;
    }
    // This is the core registered last. After a second make() it belongs to the second window, so
    // a pointer fetched earlier still means the older one.
    CCoreWindow* core() { return dynamic_cast<CCoreWindow*>(host.parent->last); }
    // Empties the log before painting, so lines still waiting there are lost. Tests that need the
    // layers' "paint:" lines paint through the host themselves.
    Log paint() {
        host.take();
        host.paint(host.parent->last);
        return only(host.take(), "draw:");
    }

    SCoreHost host;
    P<CFakeFont> font;
};

TEST(SkinnedTextFields, UnskinnedPlacesOfTheText) {
    P<CFakeFont> wide = newObj<CFakeFont>(21, 10, 3, 0, "f");
    struct SCase {
        bool area;
        char const* text;
        int align;
        bool wide;
        int x, y;
    };
    // Alignment 1 centres and 2 aligns right; 7 and -1 fall back to left. "X" is 41 wide: (100 -
    // 41) / 2 gives 29 and 100 - 41 gives 59. "ABCDE" in the font of width 21 takes 105, so it
    // starts at -2 or -5. A field centres its line vertically, (20 - 13) / 2 = 3, while an area
    // starts at 0.
    SCase const cases[] = {
        {false, "X", 0, false, 0, 3},       {false, "X", 1, false, 29, 3},     {false, "X", 2, false, 59, 3},
        {false, "X", 7, false, 0, 3},       {false, "X", -1, false, 0, 3},     {false, "ABCDE", 1, true, -2, 3},
        {false, "ABCDE", 2, true, -5, 3},   {false, "ABCDE", 0, true, 0, 3},   {true, "X", 0, false, 0, 0},
        {true, "X", 1, false, 29, 0},       {true, "X", 2, false, 59, 0},      {true, "X", 7, false, 0, 0},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.area ? "area " : "field ") + c.text + " " + std::to_string(c.align));
        TextStage stage;
        P<CTextField> window = stage.make(c.area, c.text, c.align, c.wide ? wide.get() : nullptr);
        ICoreTextField* core = dynamic_cast<ICoreTextField*>(stage.core());
        ASSERT_TRUE(core);
        EXPECT_EQ(c.align, core->getTextAlign()) << "taken from the window";
        Log drawn = stage.paint();
        EXPECT_EQ(Log({"draw:setColor(0)"}), only(drawn, "draw:setColor")) << "black by default";
        EXPECT_EQ(Log({"draw:drawText(" + std::to_string(c.x) + "," + std::to_string(c.y) + ",'" + c.text + "',f)"}),
                  only(drawn, "draw:drawText"));
        EXPECT_TRUE(only(drawn, "draw:fill").empty()) << "no background";
        // Only the area pushes a clip. A field draws without one, even when "ABCDE" starts left of
        // its edge.
        EXPECT_EQ(c.area ? Log({"draw:pushClipRect(0,0,100,20)"}) : Log(), only(drawn, "draw:pushClipRect"));
    }
}

TEST(SkinnedTextFields, AlignmentAndTextColourChangesAndRepaints) {
    for (bool area : {false, true}) {
        SCOPED_TRACE(area ? "area" : "field");
        TextStage stage;
        P<CTextField> window = stage.make(area, "X", 0);
        std::string const id = area ? "area" : "field";
        // Drops the lines logged during construction, so that the next check sees the alignment
        // change alone.
        stage.host.take();
        window->setTextAlign(2);
        EXPECT_EQ(Log({"host:invalidate(" + id + ")"}), only(stage.host.take(), "host:"));
        EXPECT_EQ(Log({"draw:drawText(59," + std::string(area ? "0" : "3") + ",'X',f)"}),
                  only(stage.paint(), "draw:drawText"));
        window->setText(String("X"));
        window->setText(String("X"));
        // Setting a text asks for a repaint without comparing it with the old one, hence two lines
        // for two equal calls. The paint above has already emptied the log.
        EXPECT_EQ(Log({"host:repaint(" + id + ")", "host:repaint(" + id + ")"}), only(stage.host.take(), "host:"))
            << "also for the same text";
        window->setTextColor(CColor::Red);
        EXPECT_EQ(Log({"draw:setColor(" + std::to_string(CColor::Red.getValue()) + ")"}),
                  only(stage.paint(), "draw:setColor"));
    }
}

TEST(SkinnedTextFields, AreaBreaksLinesFromTheTopAndClips) {
    TextStage stage;
    P<CTextField> area = stage.make(true, "X Y Z", 1);
    Log kept;
    for (std::string const& line : stage.paint()) {
        // Clip and text lines are collected in one pass to keep their order: the push must come
        // before the first line of text and the pop after the last. "X Y" would take 3 * 41 = 123
        // of 100, so each letter gets its own line, 13 apart.
        if (line.find("Clip") != std::string::npos || line.find("drawText") != std::string::npos) kept.push_back(line);
    }
    // The third line lies below the bottom edge: the clip cuts it off.
    EXPECT_EQ(Log({"draw:pushClipRect(0,0,100,20)", "draw:drawText(29,0,'X',f)", "draw:drawText(29,13,'Y',f)",
                   "draw:drawText(29,26,'Z',f)", "draw:popClipRect"}),
              kept);
}

TEST(SkinnedTextFields, UnskinnedDesiredSizes) {
    TextStage stage;
    P<CTextField> field = stage.make(false, "XY", 0);
    CCoreWindow* core = stage.core();
    // Two characters of 41 and one line of 13. Type 2 is the maximum, where -1 stands for no
    // limit.
    EXPECT_EQ(CLayoutSize(82, 13, true, true), core->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(82, 13, true, true), core->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));

    P<CTextField> area = stage.make(true, "X Y Z", 0);
    core = stage.core();
    core->layoutBegin();
    // An area wraps to the width of the current layout size, here 100, which gives 3 * 13 = 39. It
    // asks for no width of its own, and its height stays unsettled as long as the width does.
    core->setCurrentLayoutSize(CLayoutSize(100, 0, false, false));
    EXPECT_EQ(CLayoutSize(0, 39, true, false), core->layoutGetDesiredSize(0)) << "three lines, width not settled";
    EXPECT_EQ(CLayoutSize(0, 39, true, false), core->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));
    core->setCurrentLayoutSize(CLayoutSize(200, 0, true, false));
    // Continuing the layout after the size has changed discards the kept answers; without it the
    // old 39 would come back. At 200 the whole text needs 5 * 41 = 205, so it still breaks once: 2
    // * 13 = 26.
    core->layoutContinue(false);
    EXPECT_EQ(CLayoutSize(0, 26, true, true), core->layoutGetDesiredSize(0)) << "two lines at the settled width";
}

TEST(SkinnedTextFields, FieldSkinLayersShowWhileVisible) {
    for (bool area : {false, true}) {
        SCOPED_TRACE(area ? "area" : "field");
        TextStage stage;
        P<CDrawnLayer> back = newObj<CDrawnLayer>("back", &stage.host.log, 1);
        P<CDrawnLayer> front = newObj<CDrawnLayer>("front", &stage.host.log, 2);
        P<CFieldSkin> skin = newObj<CFieldSkin>();
        // The front layer goes in first on purpose, so the paint order checked below can come only
        // from the layer numbers and not from the order of adding.
        skin->addLayer(front.get());
        skin->addLayer(back.get());
        // The skin must be in the set before the window is made, because the core looks it up
        // while it is being constructed.
        stage.host.manager->set("<null>")->skins[area ? "textarea" : "textfield"] = skin;
        P<CTextField> window = stage.make(area, "X", 0);
        EXPECT_EQ(1, back->states);
        EXPECT_EQ(1, front->states);
        stage.host.take();
        stage.host.paint(stage.host.parent->last);
        Log drawn = stage.host.take();
        EXPECT_EQ(Log({"paint:back", "paint:front"}), only(drawn, "paint:")) << "by layer number";
        EXPECT_TRUE(only(drawn, "draw:drawText").empty()) << "the skin's text layers draw the text";
        EXPECT_EQ(CLayoutSize(10, 10, true, true), stage.core()->layoutGetDesiredSize(0)) << "the layers' minimum";

        window->setVisible(false);
        // Hiding releases the states the window holds in its layers, and showing it again creates
        // new ones. The skin keeps the layers themselves throughout.
        EXPECT_EQ(0, back->states + front->states);
        window->setVisible(true);
        EXPECT_EQ(2, back->states + front->states) << "fresh states";

        // Losing the skin with repaint, then drawn plainly.
        stage.host.manager->set("<null>")->skins.clear();
        stage.host.take();
        stage.core()->updateSkin(true);
        EXPECT_EQ(Log({"host:repaint(" + std::string(area ? "area" : "field") + ")"}),
                  only(stage.host.take(), "host:repaint"));
        EXPECT_EQ(0, back->states + front->states);
        EXPECT_EQ(1u, only(stage.paint(), "draw:drawText").size());
    }
}

TEST(SkinnedTextFields, EmptyFieldSkinAndSkinsOfAnotherKind) {
    for (bool area : {false, true}) {
        SCOPED_TRACE(area ? "area" : "field");
        TextStage stage;
        char const* id = area ? "textarea" : "textfield";
        // A field skin without layers: nothing drawn, and no repaint since
        // nothing changed.
        P<CFieldSkin> empty = newObj<CFieldSkin>();
        stage.host.manager->set("<null>")->skins[id] = empty;
        P<CTextField> window = stage.make(area, "X", 0);
        stage.host.take();
        window->setVisible(false);
        window->setVisible(true);
        EXPECT_TRUE(only(stage.host.take(), "host:repaint").empty());
        EXPECT_TRUE(stage.paint().empty());

        // A button skin: no layers, nothing drawn (not even the text), size 0.
        P<CButtonSkin> other = newObj<CButtonSkin>();
        P<CDrawnLayer> layer = newObj<CDrawnLayer>("button", &stage.host.log);
        other->addStateLayer(0, layer.get());
        // The window already exists, so the exchanged skin takes effect only when the paint below
        // looks it up again.
        stage.host.manager->set("<null>")->skins[id] = other;
        stage.host.take();
        Log drawn = [&] {
            stage.host.paint(stage.host.parent->last);
            return stage.host.take();
        }();
        EXPECT_TRUE(only(drawn, "draw:").empty());
        EXPECT_TRUE(only(drawn, "paint:").empty());
        EXPECT_EQ(0, layer->states);
        stage.core()->layoutBegin();
        // With a skin of the wrong kind the core does not fall back to its plain size, which would
        // be 41 x 13 for the field.
        EXPECT_EQ(CLayoutSize(0, 0, true, true), stage.core()->layoutGetDesiredSize(0));
        EXPECT_EQ(CLayoutSize(0, 0, true, true), stage.core()->layoutGetDesiredSize(1));
    }
}

TEST(SkinnedTextFields, FactoriesMakeTheCoresOfTheirWindows) {
    SCoreHost host;
    P<CTextField> field = newObj<CTextField>(String("f"), host.host.get());
    EXPECT_TRUE(dynamic_cast<CCoreTextField*>(host.parent->last));
    // The host's map leads from the core back to the very window that made it, not just to one of
    // the same type.
    EXPECT_EQ(field.get(), dynamic_cast<CTextField*>(host.parent->windows[host.parent->last]));
    P<CTextArea> area = newObj<CTextArea>(String("a"), host.host.get());
    EXPECT_TRUE(dynamic_cast<CCoreTextArea*>(host.parent->last));
    field->removeFromParentWindow();
    area->removeFromParentWindow();
    EXPECT_EQ(2u, only(host.take(), "host:unregister").size());
}

} // namespace
