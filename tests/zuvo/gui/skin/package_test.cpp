// The package reader: skin sets, skins, positions and tab views from small
// "skin.xml" fixtures, with the exact error texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/skin/SliderBarSkin.h"
#include "zuvo/gui/skin/TabViewSkin.h"

#include "PackageTestSupport.h"

using namespace skintest;

namespace {

// One faulty document and the error it must give. The marker has to pick out the element at fault,
// because the expected line number is looked up from it.
struct SErrorCase {
    char const* label;
    std::string document;
    // The text at the start of the line the error names.
    std::string marker;
    // Carries the placeholder {L} where the line number belongs; withLine fills it in, so a row
    // needn't count its own lines.
    std::string expected;
};

// The smallest areas the reader accepts, since each needs a background. The newline at the end
// keeps the next element on a line of its own, so that line checks can tell the two apart.
std::string const TabAreaOK = "<tabarea><background/></tabarea>\n";
std::string const ContentAreaOK = "<contentarea><background/></contentarea>\n";

}  // namespace

// A missing child is reported at the line of its parent: a slider bar without background names the
// line of sliderbarskin. Bad attributes are reported at the element that carries them, and a
// repeated id at its second use.
TEST(SkinPackage, ErrorsNameTheElementAndItsLine) {
    // Repeated elements are spelled slightly differently so that a marker can single out the
    // second: "<fieldskin />" has a space the first one lacks, and "<skinset id='s'>" doesn't
    // match "<skinset id='s'/>". In the row with the faulty child the repeated set id must win, so
    // the id has to be checked before the children are read. Two field skins without id clash
    // because both count as having the empty id.
    std::vector<SErrorCase> const cases = {
        {"root in another case", "<?xml version='1.0'?>\n<SkinPackage>\n</SkinPackage>\n", "<SkinPackage",
         "Unexpected XML element in skin.xml, line {L}: SkinPackage"},
        {"root on line 1", "<SkinPackage/>\n", "<SkinPackage",
         "Unexpected XML element in skin.xml, line {L}: SkinPackage"},
        {"set without id", pkg("<skinset>\n</skinset>\n"), "<skinset", missingAttr("skinset", "id")},
        {"set id twice, before its faulty child",
         pkg("<skinset id='s'/>\n<skinset id='s'>\n<buttonskin><textlayer/></buttonskin>\n</skinset>\n"),
         "<skinset id='s'>", definedTwice("skinset", "s")},
        {"skins of two kinds share the id",
         pkg("<skinset id='s'>\n<buttonskin id='x'/>\n<checkboxskin id='x'/>\n</skinset>\n"), "<checkboxskin",
         definedTwice("checkboxskin", "x")},
        {"two field skins without id", pkg("<skinset id='s'>\n<fieldskin/>\n<fieldskin />\n</skinset>\n"),
         "<fieldskin />", definedTwice("fieldskin", "")},
        {"position id twice",
         pkg("<skinset id='s'>\n<objectpos id='p' x='1' y='2'/>\n<objectpos id='p' x='3' y='4' />\n</skinset>\n"),
         "<objectpos id='p' x='3'", definedTwice("objectpos", "p")},
        {"position without id", pkg("<skinset id='s'>\n<objectpos x='1' y='2'/>\n</skinset>\n"), "<objectpos",
         missingAttr("objectpos", "id")},
        {"position without y", pkg("<skinset id='s'>\n<objectpos id='p' x='1'/>\n</skinset>\n"), "<objectpos",
         missingAttr("objectpos", "y")},
        {"x with a leading letter", pkg("<skinset id='s'>\n<objectpos id='p' x='px12' y='2'/>\n</skinset>\n"),
         "<objectpos", invalidAttr("objectpos", "x")},
        {"x beyond int", pkg("<skinset id='s'>\n<objectpos id='p' x='99999999999' y='2'/>\n</skinset>\n"), "<objectpos",
         invalidAttr("objectpos", "x")},
        {"slider bar without background",
         pkg("<skinset id='s'>\n<sliderbarskin id='sb'>\n<slider/>\n</sliderbarskin>\n</skinset>\n"), "<sliderbarskin",
         notDefined("background")},
        {"tab view without tab area",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n" + ContentAreaOK + "</tabviewskin>\n</skinset>\n"),
         "<tabviewskin", notDefined("tabarea")},
        {"tab view without content area",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n" + TabAreaOK + "</tabviewskin>\n</skinset>\n"), "<tabviewskin",
         notDefined("contentarea")},
        {"tab area without background",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n<tabarea>\n<margins/>\n</tabarea>\n" + ContentAreaOK +
             "</tabviewskin>\n</skinset>\n"),
         "<tabarea", notDefined("background")},
        {"content area without background",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n" + TabAreaOK + "<contentarea>\n</contentarea>\n" +
             "</tabviewskin>\n</skinset>\n"),
         "<contentarea", notDefined("background")},
        {"placement in another case",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n<tabarea placement='Top'><background/></tabarea>\n" +
             ContentAreaOK + "</tabviewskin>\n</skinset>\n"),
         "<tabarea", invalidAttr("tabarea", "placement")},
        {"tab alignment no keyword",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n<tabarea tabalign='middle'><background/></tabarea>\n" +
             ContentAreaOK + "</tabviewskin>\n</skinset>\n"),
         "<tabarea", invalidAttr("tabarea", "tabalign")},
        {"margins with a word",
         pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n<tabarea><background/>\n<margins left='wide'/></tabarea>\n" +
             ContentAreaOK + "</tabviewskin>\n</skinset>\n"),
         "<margins", invalidAttr("margins", "left")},
    };
    for (SErrorCase const& c : cases) {
        int const line = lineOf(c.document, c.marker);
        // Lines count from 1. Another result means that the marker names no line of this document,
        // and comparing the texts would then tell nothing.
        ASSERT_GT(line, 0) << c.label;
        EXPECT_EQ(withLine(c.expected, line), readError(c.document)) << c.label;
    }
}

TEST(SkinPackage, SetsSkinsAndSubSkins) {
    // The id "b" stands for three skins: a button skin in each set and the slider inside "sb".
    // They don't clash, because an id must be unique only among the skins that stand directly in
    // one set.
    P<CSkinPackage> package = readPackage(
        pkg("<skininfo name='n'/>\n<other/>\n"
            "<skinset id='a'>\n<buttonskin id='b'/>\n<tab id='t'/>\n<background/>\n<foo><buttonskin id='deep'/></foo>\n"
            "</skinset>\n"
            "<skinset id='c'>\n<buttonskin id='b'/>\n"
            "<sliderbarskin id='sb'>\n<slider id='b'/>\n<background id='bg'/>\n<background id='bg2'/>\n"
            "<sliderareamargins left='1' topfactor='2.5'/>\n</sliderbarskin>\n"
            "<fieldskin id='f'/>\n<selectfieldskin id='sf'/>\n<checkboxskin id='cb'/>\n"
            "</skinset>\n"));
    EXPECT_EQ("skin.xml", utf8(package->getParseFile()));
    P<ISkinSet> a = package->getSkinSet(str("a"));
    P<ISkinSet> c = package->getSkinSet(str("c"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(c);
    EXPECT_EQ("a", utf8(a->getID()));
    // Set ids match by exact case. A null id finds nothing here because no set has the empty id.
    EXPECT_TRUE(package->getSkinSet(str("A")).isNull());
    EXPECT_TRUE(package->getSkinSet(String(nil)).isNull());

    // One id in two sets: two skins.
    P<ISkin> ab = a->getSkin(str("b"));
    P<ISkin> cb = c->getSkin(str("b"));
    // getSkin hands out the general skin type, so the cast is what checks which kind the element
    // became.
    ASSERT_TRUE(dynamic_cast<IButtonSkin*>(ab.get()));
    ASSERT_TRUE(dynamic_cast<IButtonSkin*>(cb.get()));
    EXPECT_NE(ab.get(), cb.get());
    // Unknown children and what stands inside them are skipped.
    EXPECT_TRUE(a->getSkin(str("t")).isNull());
    EXPECT_TRUE(a->getSkin(str("deep")).isNull());

    // A sub-skin may share a set skin's id; sub-skins enter no set.
    ISliderBarSkin* slider = dynamic_cast<ISliderBarSkin*>(P<ISkin>(c->getSkin(str("sb"))).get());
    ASSERT_TRUE(slider);
    PCT<IButtonSkin> part = slider->getSliderSkin();
    ASSERT_TRUE(part);
    EXPECT_EQ("b", utf8(part->getID()));
    EXPECT_NE(static_cast<void const*>(part.get()), static_cast<void const*>(cb.get()));
    EXPECT_EQ("bg", utf8(PCT<IButtonSkin>(slider->getBackgroundSkin())->getID())) << "the first of its name";
    // These parts are optional and null when absent, so callers must check them; a missing
    // background is an error instead.
    EXPECT_TRUE(slider->getTickMarkSkin().isNull());
    EXPECT_TRUE(slider->getStaticFillerSkin().isNull());
    EXPECT_TRUE(slider->getScalingFillerSkin().isNull());
    EXPECT_TRUE(c->getSkin(str("bg")).isNull());
    // The arguments are the fixed margins left, top, right and bottom, then the factors in the
    // same order. Attributes left out count as 0, and 2.5 keeps its fraction.
    EXPECT_EQ(CDynamicMargins(1, 0, 0, 0, 0.0, 2.5, 0.0, 0.0), slider->getSliderAreaMargins());
    EXPECT_EQ(CDynamicMargins(), slider->getTickMarkAreaMargins());
    EXPECT_TRUE(dynamic_cast<IFieldSkin*>(P<ISkin>(c->getSkin(str("f"))).get()));
    EXPECT_TRUE(dynamic_cast<ISelectFieldSkin*>(P<ISkin>(c->getSkin(str("sf"))).get()));
    EXPECT_TRUE(dynamic_cast<ICheckBoxSkin*>(P<ISkin>(c->getSkin(str("cb"))).get()));
}

TEST(SkinPackage, EmptySetIdAndExactLookups) {
    // An id that is present but empty is accepted for a set, while a missing id attribute is an
    // error. Skins are laxer: the button skin has no id attribute and is filed under the empty id.
    P<CSkinPackage> package = readPackage(pkg("<skinset id=''>\n<buttonskin/>\n</skinset>\n<skinset id='s'/>\n"));
    P<ISkinSet> empty = package->getSkinSet(str(""));
    ASSERT_TRUE(empty);
    // A null id and an empty one look up the same set.
    EXPECT_EQ(empty.get(), P<ISkinSet>(package->getSkinSet(String(nil))).get());
    EXPECT_TRUE(empty->getSkin(str("")));
    EXPECT_TRUE(package->getSkinSet(str("s")));
    EXPECT_TRUE(package->getSkinSet(str("S")).isNull());
    EXPECT_TRUE(package->getSkinSet(str(" s")).isNull());
}

TEST(SkinPackage, ObjectPositionsReadALeadingInteger) {
    P<CSkinPackage> package =
        readPackage(pkg("<skinset id='s'>\n<objectpos id='p' x='12px' y=' -3'/>\n<objectpos id='q' x='0' y='7'/>\n"
                        "<buttonskin id='p'/>\n</skinset>\n"));
    // The reading succeeds although a position and a button skin are both called "p", so positions
    // and skins keep separate ids.
    P<ISkinSet> set = package->getSkinSet(str("s"));
    // Starts with values that no position in the fixture has, so the checks below can't pass on a
    // point that was never written.
    CPoint point(-100, -100);
    ASSERT_TRUE(set->getObjectPosition(str("p"), point));
    // Leading white space is skipped and trailing text ignored: "12px" gives 12 and " -3" gives
    // -3. Text that starts with a letter, such as "px12", is an error.
    EXPECT_EQ(CPoint(12, -3), point);
    ASSERT_TRUE(set->getObjectPosition(str("q"), point));
    EXPECT_EQ(CPoint(0, 7), point);
    EXPECT_FALSE(set->getObjectPosition(str("P"), point));
}

TEST(SkinPackage, TabViewAreasAndTabIds) {
    P<CSkinPackage> package =
        readPackage(pkg("<skinset id='s'>\n"
                        "<tabviewskin id='tv'>\n"
                        "<contentarea><margins right='5'/><background id='cbg'/></contentarea>\n"
                        "<tabarea placement='bottom' tabalign='right'><margins left='1' top='2' right='3' bottom='-4'/>"
                        "<background id='tbg'/></tabarea>\n"
                        "<tab id='t1' tabids='a , b ,c'>\n<coremargins left='2' bottomfactor='1'/>\n"
                        "<overlapmargins top='-1'/>\n</tab>\n"
                        "<tab id='t2'/>\n"
                        "<tab id='t3' tabids='d,'/>\n"
                        "<tab id='t4' tabids='e,,f'/>\n"
                        "<tab id='t5' tabids=' c\t'/>\n"
                        "<foo/>\n"
                        "</tabviewskin>\n"
                        "<tabviewskin id='plain'>\n" +
                        TabAreaOK + ContentAreaOK +
                        "<tab id='only'/>\n<tab id='none' tabids=''/>\n</tabviewskin>\n"
                        "</skinset>\n"));
    P<ISkinSet> set = package->getSkinSet(str("s"));
    ITabViewSkin* view = dynamic_cast<ITabViewSkin*>(P<ISkin>(set->getSkin(str("tv"))).get());
    ASSERT_TRUE(view);
    // Placement and alignment come back as numbers: 'bottom' is 3 and 'right' is 2. Without the
    // attributes they are 1 and 0, as the plain view shows further down.
    EXPECT_EQ(3, view->getTabAreaPlacement());
    EXPECT_EQ(2, view->getTabAlign());
    EXPECT_EQ(CMargins(1, 2, 3, -4), view->getTabAreaMargins());
    EXPECT_EQ(CMargins(0, 0, 5, 0), view->getContentAreaMargins());
    EXPECT_EQ("tbg", utf8(PCT<IActiveFieldSkin>(view->getTabAreaBackgroundSkin())->getID()));
    EXPECT_EQ("cbg", utf8(PCT<IActiveFieldSkin>(view->getContentAreaBackgroundSkin())->getID()));
    // Backgrounds and tabs are reached through their view only; their ids are not entered in the
    // set.
    EXPECT_TRUE(set->getSkin(str("tbg")).isNull());
    EXPECT_TRUE(set->getSkin(str("t1")).isNull());

    // "-" stands for no tab, which keeps that case apart from a tab whose own id is empty.
    auto tabFor = [&](ITabViewSkin* skin, char const* page) {
        PCT<ITabSkin> tab = skin->getTabSkin(str(page));
        return tab ? utf8(tab->getID()) : std::string("-");
    };
    // List entries are trimmed and a later tab takes over a page id: "a , b ,c" files a, b and c
    // under t1, then " c\t" moves c to t5. Empty entries count too: "d," files the empty id under
    // t3, and "e,,f" moves it to t4. The id asked for is not trimmed, so " a" finds nothing.
    std::vector<std::pair<char const*, char const*> > const pages = {
        {"a", "t1"}, {"b", "t1"}, {"c", "t5"}, {"d", "t3"}, {"e", "t4"}, {"f", "t4"}, {"", "t4"}, {" a", "-"}};
    for (auto const& page : pages) EXPECT_EQ(page.second, tabFor(view, page.first)) << page.first;
    PCT<ITabSkin> t1 = view->getTabSkin(str("a"));
    EXPECT_EQ(CDynamicMargins(2, 0, 0, 0, 0.0, 0.0, 0.0, 1.0), t1->getCoreMargins());
    EXPECT_EQ(CDynamicMargins(0, -1, 0, 0), t1->getOverlapMargins());

    ITabViewSkin* plain = dynamic_cast<ITabViewSkin*>(P<ISkin>(set->getSkin(str("plain"))).get());
    ASSERT_TRUE(plain);
    EXPECT_EQ(1, plain->getTabAreaPlacement());
    EXPECT_EQ(0, plain->getTabAlign());
    EXPECT_EQ(CMargins(0, 0, 0, 0), plain->getTabAreaMargins());
    EXPECT_EQ("none", tabFor(plain, "")) << "an empty tabids files the empty page id, the later tab wins";
    // Tabs are found by the page ids in their tabids, so asking for a tab's own id gives nothing.
    EXPECT_EQ("-", tabFor(plain, "only"));
}

TEST(SkinPackage, ASubSkinErrorEndsTheReading) {
    // Both areas are present, so the bad margin is the one fault that can be reported.
    std::string const document = pkg("<skinset id='s'>\n<tabviewskin id='tv'>\n" + TabAreaOK + ContentAreaOK +
                                     "<tab id='t'>\n<coremargins left='x'/>\n</tab>\n</tabviewskin>\n</skinset>\n");
    // The error comes from deep inside the set, in a tab of a tab view, and still names the line
    // of the margins element instead of one that encloses it.
    EXPECT_EQ(withLine(invalidAttr("coremargins", "left"), lineOf(document, "<coremargins")), readError(document));
}
