// The layer elements of "skin.xml": state and transition lists over every
// skin kind with states, layer numbering and the settings of both layer kinds.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/AnimationCache.h"
#include "zuvo/gui/skin/AnimationLayer.h"
#include "zuvo/gui/skin/SliderBarSkin.h"
#include "zuvo/gui/skin/TabViewSkin.h"
#include "zuvo/gui/skin/TextLayer.h"
#include "zuvo/gui/skin/WidgetSkins.h"

#include "PackageFakes.h"
#include "PackageTestSupport.h"

using namespace skintest;

namespace {

// A skin kind with states: how its element wraps the layers and how the read
// skin is found.
struct SKind {
    // Shown in the trace of a failure, and checked by the tests that pick a kind by its index.
    char const* label;
    char const* first;   // the name of state 0
    char const* second;  // the name of state 1
    // The number of states, counted by state number and not by name. There are count * count
    // transition lists, since a state also pairs with itself.
    int count;
    // Together with after, this makes a complete skinset around the layers. It ends with a line
    // break, so the first layer starts on a line of its own.
    std::string before;
    std::string after;
    // Gets from the set to the object with the state lists. For the tab and the active field that
    // object lies inside a tab view skin.
    std::function<P<IBase>(ISkinSet*)> find;
};

P<IBase> skinNamedK(ISkinSet* set) { return P<IBase>(P<ISkin>(set->getSkin(str("k"))).get()); }

std::vector<SKind> const& kinds() {
    // Built on the first call and then shared. Keep the order: two tests take the tab at index 3
    // and the active field at index 4.
    static std::vector<SKind> const all = {
        {"button", "normal", "hover", 4, "<skinset id='s'>\n<buttonskin id='k'>\n", "</buttonskin>\n</skinset>\n",
         skinNamedK},
        {"check box", "checked_normal", "checked_hover", 8, "<skinset id='s'>\n<checkboxskin id='k'>\n",
         "</checkboxskin>\n</skinset>\n", skinNamedK},
        {"select field", "checked_normal", "checked_hover", 8, "<skinset id='s'>\n<selectfieldskin id='k'>\n",
         "</selectfieldskin>\n</skinset>\n", skinNamedK},
        {"tab", "active_normal", "active_hover", 5,
         "<skinset id='s'>\n<tabviewskin id='k'>\n<tabarea><background/></tabarea>\n"
         "<contentarea><background/></contentarea>\n<tab id='t'>\n",
         "</tab>\n</tabviewskin>\n</skinset>\n",
         [](ISkinSet* set) {
             ITabViewSkin* view = dynamic_cast<ITabViewSkin*>(P<ISkin>(set->getSkin(str("k"))).get());
             // The getter hands out a const object, and the cast only fits it to the return type
             // of find; the lists are just read.
             return P<IBase>(const_cast<ITabSkin*>(PCT<ITabSkin>(view->getTabSkin(str(""))).get()));
         }},
        {"active field", "normal", "hover", 3,
         "<skinset id='s'>\n<tabviewskin id='k'>\n<contentarea><background/></contentarea>\n<tabarea>\n"
         "<background id='bg'>\n",
         "</background>\n</tabarea>\n</tabviewskin>\n</skinset>\n",
         [](ISkinSet* set) {
             ITabViewSkin* view = dynamic_cast<ITabViewSkin*>(P<ISkin>(set->getSkin(str("k"))).get());
             return P<IBase>(
                 const_cast<IActiveFieldSkin*>(PCT<IActiveFieldSkin>(view->getTabAreaBackgroundSkin()).get()));
         }},
    };
    return all;
}

PT<IConstEnum> stateLayers(IBase* skin, int state) {
    // Each skin interface has its own getter for the lists, so the kind is found by trying the
    // casts in turn. A null skin passes through them all and ends at the failure below.
    if (auto s = dynamic_cast<IButtonSkin*>(skin)) return s->getStateLayerEnum(state);
    if (auto s = dynamic_cast<ICheckBoxSkin*>(skin)) return s->getStateLayerEnum(state);
    if (auto s = dynamic_cast<ISelectFieldSkin*>(skin)) return s->getStateLayerEnum(state);
    if (auto s = dynamic_cast<ITabSkin*>(skin)) return s->getStateLayerEnum(state);
    if (auto s = dynamic_cast<IActiveFieldSkin*>(skin)) return s->getStateLayerEnum(state);
    // ADD_FAILURE records the problem but does not return, so an empty list is handed back and the
    // caller can go on walking it.
    ADD_FAILURE() << "no skin with states";
    return newObj<CEmptyEnum>();
}

PT<IConstEnum> transitionLayers(IBase* skin, int from, int to) {
    // The same search as for the states, with the pair of states given as from and to.
    if (auto s = dynamic_cast<IButtonSkin*>(skin)) return s->getTransitionLayerEnum(from, to);
    if (auto s = dynamic_cast<ICheckBoxSkin*>(skin)) return s->getTransitionLayerEnum(from, to);
    if (auto s = dynamic_cast<ISelectFieldSkin*>(skin)) return s->getTransitionLayerEnum(from, to);
    if (auto s = dynamic_cast<ITabSkin*>(skin)) return s->getTransitionLayerEnum(from, to);
    if (auto s = dynamic_cast<IActiveFieldSkin*>(skin)) return s->getTransitionLayerEnum(from, to);
    ADD_FAILURE() << "no skin with states";
    return newObj<CEmptyEnum>();
}

// The layer numbers of every state list, joined by "|".
std::string stateLists(IBase* skin, int count) {
    std::string out;
    // The bar goes before each list except the first, so empty lists stay visible. Layer 0 in the
    // first two of four states gives "0|0||".
    for (int i = 0; i < count; ++i) out += (i ? "|" : "") + numbers(stateLayers(skin, i));
    return out;
}

// The layer numbers of every transition list, row by row, joined by "|".
std::string transitionLists(IBase* skin, int count) {
    std::string out;
    // Index i stands for the pair i / count to i % count. With four states, 1 is 0 to 1, 4 is 1 to
    // 0 and 6 is 1 to 2.
    for (int i = 0; i < count * count; ++i)
        out += (i ? "|" : "") + numbers(transitionLayers(skin, i / count, i % count));
    return out;
}

// count lists, those at the given indexes holding "0".
std::string listsWith(int count, std::vector<int> const& filled) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // Builds the expected text in the same form as stateLists and transitionLists:
        // listsWith(4, {0, 1}) is "0|0||", and an empty set of indexes gives bars alone.
        bool const has = std::find(filled.begin(), filled.end(), i) != filled.end();
        out += (i ? "|" : "") + std::string(has ? "0" : "");
    }
    return out;
}

// The closing line break matters to the error tests, which look up the line of the element that
// follows.
std::string layerWith(std::string const& attributes) { return "<textlayer " + attributes + "/>\n"; }

P<IBase> readKind(SKind const& kind, std::string const& layers) {
    P<CSkinPackage> package = readPackage(pkg(kind.before + layers + kind.after));
    P<ISkinSet> set = package->getSkinSet(str("s"));
    // The package and the set go out of scope here, so the returned reference has to keep the skin
    // alive by itself.
    return kind.find(set.get());
}

std::string kindError(SKind const& kind, std::string const& layers, std::string const& marker,
                      std::string const& text) {
    std::string const document = pkg(kind.before + layers + kind.after);
    // The expected error comes first and the actual one second. The expected line is found by
    // searching the document for the marker, so no line number has to be counted by hand for each
    // kind.
    return withLine(text, lineOf(document, marker)) + " <> " + readError(document);
}

// "a <> a" when the two halves agree.
void expectSame(std::string const& pair, std::string const& label) {
    // Splits at the first separator, which is four characters long, and compares what lies on
    // either side.
    size_t const at = pair.find(" <> ");
    EXPECT_EQ(pair.substr(0, at), pair.substr(at + 4)) << label;
}

}  // namespace

TEST(SkinPackageLayers, StateListsOverEveryKind) {
    for (SKind const& kind : kinds()) {
        std::string const a = kind.first;
        std::string const b = kind.second;
        int const n = kind.count;
        SCOPED_TRACE(kind.label);

        // Blanks, tabs and line breaks around the names and the comma are all skipped, so the list
        // still names exactly two states.
        P<IBase> skin = readKind(kind, layerWith("states=' \t" + a + "\r\n,\n " + b + " '"));
        ASSERT_TRUE(skin);
        EXPECT_EQ(listsWith(n, {0, 1}), stateLists(skin.get(), n));
        EXPECT_EQ(listsWith(n * n, {}), transitionLists(skin.get(), n)) << "states give no transitions";
        // One element in both lists is one object.
        std::vector<ILayer const*> first = layersOf(stateLayers(skin.get(), 0));
        std::vector<ILayer const*> second = layersOf(stateLayers(skin.get(), 1));
        ASSERT_EQ(1u, first.size());
        ASSERT_EQ(1u, second.size());
        // Compares addresses: a layer named for two states is shared between the lists and not
        // built twice.
        EXPECT_EQ(first[0], second[0]);

        std::vector<int> everyState;
        for (int i = 0; i < n; ++i) everyState.push_back(i);
        skin = readKind(kind, layerWith("states='*'"));
        EXPECT_EQ(listsWith(n, everyState), stateLists(skin.get(), n));

        // Two elements naming one state: both, in document order.
        skin = readKind(kind, layerWith("states='" + a + "'") + "<foo/>\n" + layerWith("states='" + a + "'"));
        // The unknown element between the two layers neither breaks the order nor takes a number.
        EXPECT_EQ("0,1", numbers(stateLayers(skin.get(), 0)));

        // Refused are a star next to a name, a state named twice, an empty list, a trailing comma,
        // a capital first letter and a gap between two commas. Subtracting 32 makes the capital,
        // as from n (110) to N (78).
        for (std::string const& list : {"*, " + a, a + ",*", a + ", " + a, std::string(""), a + ",",
                                        std::string(1, static_cast<char>(a[0] - 32)) + a.substr(1), a + ",," + b}) {
            // The foo element moves the layer down by one line, so an error that carried the line
            // of the surrounding element would not match.
            expectSame(kindError(kind, "<foo/>\n" + layerWith("states='" + list + "'"), "<textlayer",
                                 invalidAttr("textlayer", "states")),
                       list);
        }
    }
}

TEST(SkinPackageLayers, TransitionListsOverEveryKind) {
    for (SKind const& kind : kinds()) {
        std::string const a = kind.first;
        std::string const b = kind.second;
        int const n = kind.count;
        SCOPED_TRACE(kind.label);

        P<IBase> skin = readKind(kind, layerWith("transitions='" + a + " - " + b + "'"));
        ASSERT_TRUE(skin);
        // From state 0 to state 1 is index 0 * n + 1 = 1, whatever the number of states.
        EXPECT_EQ(listsWith(n * n, {1}), transitionLists(skin.get(), n));
        EXPECT_EQ(listsWith(n, {}), stateLists(skin.get(), n)) << "transitions only";

        std::vector<int> all;
        std::vector<int> intoSecond;
        for (int i = 0; i < n * n; ++i) {
            all.push_back(i);
            // The remainder is the target state, so this picks the pairs that end in state 1. With
            // three states these are 1, 4 and 7.
            if (i % n == 1) intoSecond.push_back(i);
        }
        skin = readKind(kind, layerWith("transitions='*-*'"));
        EXPECT_EQ(listsWith(n * n, all), transitionLists(skin.get(), n));
        skin = readKind(kind, layerWith("transitions='*-" + b + "'"));
        EXPECT_EQ(listsWith(n * n, intoSecond), transitionLists(skin.get(), n));
        // A present empty list counts as present; states and transitions together.
        skin = readKind(kind, layerWith("states='" + b + "' transitions='" + b + "-" + a + "'"));
        EXPECT_EQ(listsWith(n, {1}), stateLists(skin.get(), n));
        // From state 1 to state 0 is index 1 * n + 0 = n. The state list of the same element is
        // filled independently of it.
        EXPECT_EQ(listsWith(n * n, {n}), transitionLists(skin.get(), n));

        // The first list names one pair twice, once through the star and once outright. The others
        // lack a dash or one side of it, use an unknown state, are empty or end in a comma.
        for (std::string const& list :
             {"*-" + b + ", " + a + "-" + b, a, a + "-", "-" + b, a + "-x", std::string(""), a + "-" + b + ","}) {
            expectSame(kindError(kind, layerWith("transitions='" + list + "'"), "<textlayer",
                                 invalidAttr("textlayer", "transitions")),
                       list);
        }
        // A layer of a skin with states must have a state or a transition list. The text layer
        // before it is valid, so the error has to carry the line of the animation layer.
        expectSame(kindError(kind, layerWith("states='" + a + "'") + "<animlayer>\n<file uriprop='p'/>\n</animlayer>\n",
                             "<animlayer", noStates()),
                   "neither list");
        // The layer's own errors come first.
        expectSame(
            kindError(kind, "<textlayer>\n<opacity/>\n</textlayer>\n", "<opacity", missingAttr("opacity", "value")),
            "own error first");
    }
}

TEST(SkinPackageLayers, TabStatesShareANumber) {
    SKind const& tab = kinds()[3];
    // Guards the index above: if the order of the kinds changed, the test would stop here and not
    // check the wrong skin.
    ASSERT_STREQ("tab", tab.label);
    P<IBase> skin =
        readKind(tab, layerWith("states='disabled'") + layerWith("states='inactive_normal, inactive_hover'"));
    // Layer 0 names disabled, which is state 2. Layer 1 names inactive_normal, also 2, and
    // inactive_hover, which is 3. So list 2 holds both layers, list 3 holds layer 1, and the rest
    // are empty.
    EXPECT_EQ("||0,1|1|", stateLists(skin.get(), 5)) << "disabled and inactive_normal are state 2";
    EXPECT_EQ("0,1", numbers(stateLayers(skin.get(), 2)));
    skin = readKind(tab, layerWith("states='*'"));
    // The star goes by number and not by name, so it also reaches state 4.
    EXPECT_EQ("0", numbers(stateLayers(skin.get(), 4))) << "the state without a name";
    // Duplicates are judged by number as well: two different names for state 2 in one list are
    // refused, though the same two names in separate elements are fine.
    expectSame(kindError(tab, layerWith("states='inactive_normal, disabled'"), "<textlayer",
                         invalidAttr("textlayer", "states")),
               "one state named twice");
}

TEST(SkinPackageLayers, NumberingCountsOnlyLayerElements) {
    P<CSkinPackage> package = readPackage(
        pkg("<skinset id='s'>\n"
            "<fieldskin id='f'>\n<animlayer><file uriprop='img'/></animlayer>\n<foo/>\n<textlayer/>\n</fieldskin>\n"
            "<fieldskin id='g'>\n<ANIMLAYER/>\n<TextLayer/>\n<textlayer/>\n</fieldskin>\n"
            "<buttonskin id='b'>\n<coremargins/>\n<textlayer states='down'/>\n<animlayer transitions='*-*'>"
            "<file uriprop='p'/></animlayer>\n</buttonskin>\n"
            "</skinset>\n"));
    P<ISkinSet> set = package->getSkinSet(str("s"));
    IFieldSkin* f = dynamic_cast<IFieldSkin*>(P<ISkin>(set->getSkin(str("f"))).get());
    IFieldSkin* g = dynamic_cast<IFieldSkin*>(P<ISkin>(set->getSkin(str("g"))).get());
    IButtonSkin* b = dynamic_cast<IButtonSkin*>(P<ISkin>(set->getSkin(str("b"))).get());
    ASSERT_TRUE(f && g && b);
    // The animation layer is 0 and the text layer 1; foo between them is passed over.
    EXPECT_EQ("0,1", numbers(f->getLayerEnum()));
    std::vector<ILayer const*> layers = layersOf(f->getLayerEnum());
    // Numbers run through both layer kinds together, in document order, so the kind of a layer
    // cannot be told from its number.
    EXPECT_TRUE(dynamic_cast<CAnimationLayer const*>(layers[0]));
    EXPECT_TRUE(dynamic_cast<CTextLayer const*>(layers[1]));
    EXPECT_EQ("0", numbers(g->getLayerEnum())) << "no layer in capitals, no number used up";
    // down is state 2 of the button. coremargins stands before the layer but takes no number, so
    // the text layer is 0 and the animation layer 1.
    EXPECT_EQ("0", numbers(b->getStateLayerEnum(2)));
    // 3 to 3 is the last of the sixteen pairs, and *-* covers it too, a state paired with itself
    // included.
    EXPECT_EQ("1", numbers(b->getTransitionLayerEnum(3, 3)));
}

namespace {

// The first layer of the field skin "f" of a package of one set "s".
P<ILayer> fieldLayer(std::string const& layer) {
    P<CSkinPackage> package =
        readPackage(pkg("<skinset id='s'>\n<fieldskin id='f'>\n" + layer + "</fieldskin>\n</skinset>\n"));
    P<ISkinSet> set = package->getSkinSet(str("s"));
    IFieldSkin* field = dynamic_cast<IFieldSkin*>(P<ISkin>(set->getSkin(str("f"))).get());
    std::vector<ILayer const*> layers = layersOf(field->getLayerEnum());
    // A field skin without layers gives a null reference, which shows up as a failed cast in the
    // tests.
    if (layers.empty()) return P<ILayer>();
    // Taking a reference here, while the package still exists, keeps the layer alive after the
    // function returns. The const is cast away so that the callers can use the plain layer
    // classes.
    return P<ILayer>(const_cast<ILayer*>(layers[0]));
}

std::string fieldError(std::string const& layer, std::string const& marker, std::string const& text) {
    std::string const document = pkg("<skinset id='s'>\n<fieldskin id='f'>\n" + layer + "</fieldskin>\n</skinset>\n");
    // The same "expected <> actual" pair as kindError makes, for a layer that needs no states.
    return withLine(text, lineOf(document, marker)) + " <> " + readError(document);
}

}  // namespace

TEST(SkinPackageLayers, AnimationLayerSettings) {
    // Settings are found whatever their case, as File and OPACITY show, unlike the layer elements
    // themselves. A font means nothing to an animation layer, so its bad size raises no error
    // here, though it does in a text layer.
    P<ILayer> layer = fieldLayer(
        "<animlayer>\n<file uriprop='first'/>\n<File uriprop='picture'/>\n<font size='x'/>\n<noscale/>\n"
        "<scalemargins left='1' top='2' right='3' bottom='4'/>\n<minsize width='40'/>\n"
        "<contentalign halign='0.5'/>\n<OPACITY value='0.25'/>\n"
        "<contentmargins left='4' rightfactor='0.5'/>\n</animlayer>\n");
    CAnimationLayer* anim = dynamic_cast<CAnimationLayer*>(layer.get());
    ASSERT_TRUE(anim);
    EXPECT_EQ("picture", utf8(anim->getAnimationPropertyName())) << "the later file decides";
    // A picture named by a property is not known while the package is read, so the layer holds a
    // cache and no fixed animation.
    EXPECT_TRUE(anim->getAnimationCache());
    EXPECT_TRUE(anim->getFixedAnimation().isNull());
    EXPECT_FALSE(anim->getScalingEnabled());
    EXPECT_EQ(CMargins(1, 2, 3, 4), anim->getScaleMargins());
    // The height was not given and stays at -1, which marks it as unset.
    EXPECT_EQ(CSize(40, -1), anim->getMinSize());
    EXPECT_DOUBLE_EQ(0.5, anim->getHorzAlign());
    EXPECT_DOUBLE_EQ(0.0, anim->getVertAlign());
    EXPECT_DOUBLE_EQ(0.25, anim->getOpacity());
    // The arguments are the four fixed margins, left, top, right and bottom, then the four factors
    // in the same order. A left of 4 and a right factor of 0.5 therefore fill the first and the
    // seventh place.
    EXPECT_EQ(CDynamicMargins(4, 0, 0, 0, 0.0, 0.0, 0.5, 0.0), anim->getContentMargins());
    // Without a picture: the fixed margins and the minimum size.
    EXPECT_EQ(CLayoutSize(40, 0, true, true), anim->calcMinSize(nullptr, nullptr, nil));

    layer = fieldLayer(
        "<animlayer><file uriprop='p'/><contentmargins left='-3' top='2' bottom='-7' leftfactor='-1.5'/>"
        "<minsize height='9'/></animlayer>\n");
    anim = dynamic_cast<CAnimationLayer*>(layer.get());
    EXPECT_EQ(CDynamicMargins(-3, 2, 0, -7, -1.5, 0.0, 0.0, 0.0), anim->getContentMargins()) << "negatives kept";
    EXPECT_EQ(CSize(-1, 9), anim->getMinSize());
    EXPECT_TRUE(anim->getScalingEnabled());
    EXPECT_DOUBLE_EQ(1.0, anim->getOpacity());
    // Across, -3 + 0 = -3 is kept, so the unset width of -1 is not treated as a minimum, or the
    // result would be -1. Down, 2 - 7 = -5 is raised to the minimum height of 9.
    EXPECT_EQ(CLayoutSize(-3, 9, true, true), anim->calcMinSize(nullptr, nullptr, nil));
}

TEST(SkinPackageLayers, TextLayerSettings) {
    // A reference to the list inside the font factory, so it grows as layers are read. It is
    // cleared before a new count is taken, as requests made earlier would still be in it.
    std::vector<SFontRequest>& requests = recordingFontFactory()->requests;
    requests.clear();
    P<ILayer> layer = fieldLayer(
        "<textlayer>\n<shadow/>\n<Halo/>\n<file uri='x.png'/>\n<contentalign valign='1' halign='-0.5'/>\n"
        "<multiline/>\n</textlayer>\n");
    CTextLayer* text = dynamic_cast<CTextLayer*>(layer.get());
    ASSERT_TRUE(text);
    // A shadow without offsets falls one pixel to the right and one down. The file element in this
    // layer has no effect.
    EXPECT_EQ(CPoint(1, 1), text->getRelativeShadowPosition());
    EXPECT_TRUE(text->getHaloEnabled());
    EXPECT_DOUBLE_EQ(-0.5, text->getHorzAlign());
    EXPECT_DOUBLE_EQ(1.0, text->getVertAlign());
    EXPECT_TRUE(text->getMultiLineEnabled());
    EXPECT_DOUBLE_EQ(1.0, text->getLineSpacing());
    EXPECT_TRUE(requests.empty()) << "no font element, no font";

    layer = fieldLayer(
        "<textlayer>\n<shadow xoffset='0' yoffset='0' color='#102030'/>\n<halo color='#0000ff'/>\n"
        "<multiline linespacing='1.5'/>\n<font/>\n</textlayer>\n");
    text = dynamic_cast<CTextLayer*>(layer.get());
    // Offsets of 0 that are written out are kept and do not turn into the default of 1.
    EXPECT_EQ(CPoint(0, 0), text->getRelativeShadowPosition());
    EXPECT_EQ(CColor(0x10, 0x20, 0x30), text->getShadowColor());
    EXPECT_EQ(CColor(0, 0, 0xFF), text->getHaloColor());
    EXPECT_DOUBLE_EQ(1.5, text->getLineSpacing());
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("default", requests[0].name);
    EXPECT_EQ(13, requests[0].height);
    EXPECT_EQ(0, requests[0].style);
    // -1 means that the attribute was not given, apart from 0 for false and 1 for true as seen
    // further down.
    EXPECT_EQ(-1, requests[0].antiAlias);
    EXPECT_EQ("default", gui_test::fontName(P<IFont>(text->getFont()).get()));

    requests.clear();
    layer = fieldLayer("<textlayer><font size='0' bold='TRUE' name=''/></textlayer>\n");
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("default", requests[0].name);
    // A size of 0 and an empty name count as not given and fall back to 13 and "default".
    EXPECT_EQ(13, requests[0].height);
    EXPECT_EQ(1, requests[0].style);

    requests.clear();
    layer = fieldLayer(
        "<textlayer><font name='Serif' size='20' italics='true' underline='True' strikeout='true' bold='false' "
        "antialias='false' color='#FF0000'/><font size='7' antialias='true'/></textlayer>\n");
    text = dynamic_cast<CTextLayer*>(layer.get());
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("Serif", requests[0].name);
    EXPECT_EQ(20, requests[0].height);
    // Italics, underline and strikeout together make 14. bold='false' adds nothing, whereas
    // bold='TRUE' above gave 1, so the booleans ignore case.
    EXPECT_EQ(2 | 4 | 8, requests[0].style);
    EXPECT_EQ(0, requests[0].antiAlias);
    // The second font has no colour and leaves the colour of the first in place.
    EXPECT_EQ(CColor(0xFF, 0, 0), text->getTextColor());
    // The second font starts again from the defaults: it takes neither the name Serif nor the
    // style from the first, although its own result replaces that font.
    EXPECT_EQ("default", requests[1].name);
    EXPECT_EQ(7, requests[1].height);
    EXPECT_EQ(1, requests[1].antiAlias);
    EXPECT_EQ("default", gui_test::fontName(P<IFont>(text->getFont()).get())) << "the later font decides";
}

TEST(SkinPackageLayers, LayerErrors) {
    struct SCase {
        char const* label;
        std::string layer;
        // The start of the tag whose line the error must carry. It is matched as text, so it has
        // the same case as in the layer.
        std::string marker;
        std::string expected;
    };
    // A missing file is reported at the layer, a bad attribute at the element that has it. Names
    // appear in the message as they are written, so Opacity keeps its capital. A file inside a
    // nested text layer doesn't count for the animation layer around it, and a decimal comma is no
    // number.
    std::vector<SCase> const cases = {
        {"animation layer without file", "<animlayer>\n<noscale/>\n</animlayer>\n", "<animlayer", notDefined("file")},
        {"file in a text layer is no file", "<animlayer>\n<textlayer><file uri='a.png'/></textlayer>\n</animlayer>\n",
         "<animlayer", notDefined("file")},
        {"file without source", "<animlayer>\n<file uri='' uriprop=''/>\n</animlayer>\n", "<file",
         missingAttr("file", "uri/uriprop")},
        {"file without attributes", "<animlayer>\n<file/>\n</animlayer>\n", "<file",
         missingAttr("file", "uri/uriprop")},
        {"opacity without value", "<textlayer>\n<Opacity/>\n</textlayer>\n", "<Opacity",
         missingAttr("Opacity", "value")},
        {"opacity no number", "<textlayer>\n<opacity value='half'/>\n</textlayer>\n", "<opacity",
         invalidAttr("opacity", "value")},
        {"minsize no integer", "<animlayer>\n<file uriprop='p'/>\n<minsize width='x'/>\n</animlayer>\n", "<minsize",
         invalidAttr("minsize", "width")},
        {"font size no integer", "<textlayer>\n<font size='big'/>\n</textlayer>\n", "<font",
         invalidAttr("font", "size")},
        {"font boolean", "<textlayer>\n<font bold='yes'/>\n</textlayer>\n", "<font", invalidAttr("font", "bold")},
        {"colour", "<textlayer>\n<halo color='#GG0000'/>\n</textlayer>\n", "<halo", invalidAttr("halo", "color")},
        {"shadow offset", "<textlayer>\n<shadow xoffset='1.5x' yoffset='q'/>\n</textlayer>\n", "<shadow",
         invalidAttr("shadow", "yoffset")},
        {"alignment", "<textlayer>\n<contentalign halign='left'/>\n</textlayer>\n", "<contentalign",
         invalidAttr("contentalign", "halign")},
        {"content margin factor", "<animlayer>\n<contentmargins topfactor='1,5'/>\n</animlayer>\n", "<contentmargins",
         invalidAttr("contentmargins", "topfactor")},
    };
    for (SCase const& c : cases) expectSame(fieldError(c.layer, c.marker, c.expected), c.label);
}

TEST(SkinPackageLayers, FromOneStateToEveryStateAndSliderPartNames) {
    SKind const& field = kinds()[4];
    ASSERT_STREQ("active field", field.label);
    P<IBase> skin = readKind(field, layerWith("transitions='hover-*'"));
    // hover is state 1 of three, so its row starts at 1 * 3 = 3 and takes in 3, 4 and 5, with the
    // pair from hover to itself at 4.
    EXPECT_EQ(listsWith(9, {3, 4, 5}), transitionLists(skin.get(), 3));
    EXPECT_EQ(listsWith(3, {}), stateLists(skin.get(), 3));

    // A slider part of a slider bar has the states of the slider: "drag" is 2,
    // and the button's "down" is no name of it.
    auto sliderWith = [](std::string const& states) {
        // The same document serves for the good and the bad name, so the state name is the only
        // difference between the two readings.
        return pkg("<skinset id='s'>\n<sliderbarskin id='sb'>\n<slider id='b'>\n<textlayer states='" + states +
                   "'/>\n</slider>\n<background id='bg'/>\n</sliderbarskin>\n</skinset>\n");
    };
    P<CSkinPackage> package = readPackage(sliderWith("drag"));
    ISliderBarSkin* slider =
        dynamic_cast<ISliderBarSkin*>(P<ISkin>(package->getSkinSet(str("s"))->getSkin(str("sb"))).get());
    ASSERT_TRUE(slider);
    PCT<IButtonSkin> part = slider->getSliderSkin();
    ASSERT_TRUE(part);
    // The slider part is read through the button interface and has four lists like a button, yet
    // its third state goes by another name. The cast is needed because stateLayers takes a skin
    // that is not const.
    EXPECT_EQ(listsWith(4, {2}), stateLists(const_cast<IButtonSkin*>(part.get()), 4));
    // The document is kept in a variable because its text is needed twice, to look up the line of
    // the layer and to read it.
    std::string const document = sliderWith("down");
    EXPECT_EQ(withLine(invalidAttr("textlayer", "states"), lineOf(document, "<textlayer")), readError(document));
}
