// Building by id, the component kinds and the common attributes of an element.
#include <functional>
#include <typeinfo>

#include "zuvo/services/SystemExitAction.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/cellview/CellView.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/controls/DateTimePicker.h"
#include "zuvo/gui/controls/DropList.h"
#include "zuvo/gui/controls/EditArea.h"
#include "zuvo/gui/controls/EditField.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/controls/ImageButton.h"
#include "zuvo/gui/controls/ImageDisplay.h"
#include "zuvo/gui/layout/LayoutParams.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/gui/controls/SliderBar.h"
#include "zuvo/gui/containers/SplitPanel.h"
#include "zuvo/gui/containers/TabView.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/window/WindowSequence.h"

#include "zuvo/gui/support/FakeViewCores.h"

#include "BuilderTests.h"

namespace builder_test {
namespace {

P<IWindow> childAt(IWindow* window, int index) {
    P<IEnum> walk = window->getChildrenEnum();
    for (int i = 0; walk->hasMore(); ++i) {
        P<IBase> next = walk->next();
        if (i == index) return P<IWindow>(cast<IWindow>(next.get()));
    }
    return nullptr;
}

P<IGrowLayoutParams> growParams(ILayoutItem* item) {
    P<ILayoutParams> params = item->getLayoutParams();
    return P<IGrowLayoutParams>(tryCast<IGrowLayoutParams>(params.get()));
}

// "fields/types" of each size link of an item.
std::string linksOf(ILayoutItem* item) {
    P<IGrowLayoutParams> params = growParams(item);
    if (!params) return "no grow params";
    std::string out;
    for (int i = 0; i < params->getSizeLinkCount(); ++i) {
        P<IGrowLayoutSizeLink> link = params->getSizeLink(i);
        if (!out.empty()) out += " ";
        out += std::to_string(link->getLinkFields()) + "/" + std::to_string(link->getSizeTypes());
    }
    return out;
}

using BuildByID = BuilderTest;

TEST_F(BuildByID, TheFirstDocumentHandedOverWinsAndOnlyRootChildrenCount) {
    parseString("<gui><button id=\"q\" text=\"one\"/></gui>");
    parseString("<gui><button id=\"q\" text=\"two\"/><canvas id=\"c\"><button id=\"inner\"/></canvas></gui>");
    EXPECT_EQ("one", str(P<IWindow>(builder->buildComponent(String("q"), nullptr))->getText()));
    for (char const* id : {"inner", "Q"}) {
        EXPECT_EQ(std::string("Error|Cannot build component with the ID '") + id + "': component not found.",
                  errorOf([&] { builder->buildComponent(String(id), nullptr); }));
    }
    // Every build makes a new tree.
    P<IWindow> first = builder->buildComponent(String("c"), nullptr);
    P<IWindow> second = builder->buildComponent(String("c"), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(1, childCount(second));
}

TEST_F(BuildByID, OptionsReachTheTopWindowOnly) {
    P<CValueList> options = newObj<CValueList>(false);
    options->setBoolValue(String("enabled"), false);
    P<IWindow> window = build("<canvas id=\"w\"><button id=\"b\"/></canvas>", "w", nullptr, options);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(childAt(window, 0)->isEnabled());
}

TEST_F(BuildByID, SelectFieldsOfOneGroupShareOneSequence) {
    P<IWindow> window = build(
        "<canvas id=\"w\"><selectfield id=\"a\"/><selectfield id=\"b\" selectgroup=\"\"/><selectfield id=\"c\"/>"
        "<selectfield id=\"d\" selectgroup=\"SIZE\"/><selectfield id=\"e\" selectgroup=\"size\"/>"
        "<selectfield id=\"f\" selectgroup=\"Alone\"/></canvas>");
    auto sequenceOf = [&](int index) {
        return P<IWindowSequence>(cast<ISelectField>(childAt(window, index).get())->getSelectSequence());
    };
    P<IWindowSequence> unnamed = sequenceOf(0);
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(dynamic_cast<CCycleWindowSequence*>(unnamed.get()));
    EXPECT_EQ(unnamed.get(), sequenceOf(1).get());
    EXPECT_EQ(unnamed.get(), sequenceOf(2).get());
    P<IWindowSequence> named = sequenceOf(3);
    ASSERT_TRUE(named);
    EXPECT_NE(unnamed.get(), named.get());
    EXPECT_EQ(named.get(), sequenceOf(4).get());
    EXPECT_FALSE(sequenceOf(5));
}

TEST_F(BuildByID, EqualLinkNamesLinkTheirItems) {
    P<IWindow> window = build(
        "<canvas id=\"w\" layout=\"growhorz\">"
        "<button sizelink=\"s\"/><button sizelink=\"s\"/><button sizelink=\"s\"/>"
        "<button widthlink=\"w\"/><button widthlink=\"w\"/>"
        "<button heightlink=\"h\"/><button heightlink=\"h\"/>"
        "<button widthlink=\"lone\"/></canvas>");
    std::vector<std::string> links;
    for (int i = 0; i < childCount(window); ++i) links.push_back(linksOf(childAt(window, i).get()));
    EXPECT_EQ((std::vector<std::string>{"3/3", "3/3", "3/3", "1/3", "1/3", "2/3", "2/3", ""}), links);
}

// ------------------------------------------------------------ component kinds

using Kinds = BuilderTest;

TEST_F(Kinds, EveryKindNameInAnyCaseMakesItsClass) {
    struct Kind {
        char const* name;
        std::function<bool(IWindow*)> is;
    };
    auto of = [](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        return [](IWindow* w) { return typeid(*w) == typeid(T); };
    };
    Kind const kinds[] = {
        {"BUTTON", of((CButton*)nullptr)},
        {"CheckBox", of((CCheckBox*)nullptr)},
        {"selectField", of((CSelectField*)nullptr)},
        {"DropList", of((CDropList*)nullptr)},
        {"TabView", of((CTabView*)nullptr)},
        {"TextField", of((CTextField*)nullptr)},
        {"TEXTAREA", of((CTextArea*)nullptr)},
        {"editField", of((CEditField*)nullptr)},
        {"EditArea", of((CEditArea*)nullptr)},
        {"ProgressBar", of((CProgressBar*)nullptr)},
        {"SliderBar", of((CSliderBar*)nullptr)},
        {"Canvas", of((CCanvasWindow*)nullptr)},
        {"CellView", of((CCellView*)nullptr)},
        {"SplitPanel", of((CSplitPanel*)nullptr)},
        {"ScrollPanel", of((CScrollPanel*)nullptr)},
        {"ImageButton", of((CImageButton*)nullptr)},
        {"ImageDisplay", of((CImageDisplay*)nullptr)},
        {"Frame", of((CFrameWindow*)nullptr)},
        {"ModalFrame", of((CModalFrameWindow*)nullptr)},
        {"DateTimePicker", of((CDateTimePicker*)nullptr)},
    };
    EXPECT_EQ(20u, sizeof(kinds) / sizeof(kinds[0]));
    for (Kind const& kind : kinds) {
        builder->clear();
        P<IWindow> window = build(std::string("<") + kind.name + " id=\"w\" scroll=\"none\"/>");
        ASSERT_TRUE(window) << kind.name;
        EXPECT_TRUE(kind.is(window)) << kind.name << " made " << typeid(*window).name();
    }
    EXPECT_EQ("Error|Unknown component type: label.", errorOf([&] { build("<label id=\"l\"/>", "l"); }));
}

TEST_F(Kinds, ScrollPanelsNeedAKnownScrollType) {
    EXPECT_EQ("Error|Unknown scroll type: .", errorOf([&] { build("<scrollpanel id=\"a\"/>", "a"); }));
    EXPECT_EQ("Error|Unknown scroll type: sideways.",
              errorOf([&] { build("<scrollpanel id=\"b\" scroll=\"SideWays\"/>", "b"); }));
    char const* const words[] = {"None", "horz", "VERT", "BOTH"};
    for (int code = 0; code < 4; ++code) {
        builder->clear();
        P<IWindow> window = build(std::string("<scrollpanel id=\"w\" scroll=\"") + words[code] + "\"/>");
        EXPECT_EQ(code, cast<IScrollPanel>(window.get())->getScrollType()) << words[code];
    }
}

TEST_F(Kinds, SplitPanelsCheckTheOrientationBeforeLoadingImages) {
    images->sizes["mem:/app/layout/bar.png"] = CSize(6, 40);
    EXPECT_EQ("Error|Unknown split panel orientation: sideways.",
              errorOf([&] { build("<splitpanel id=\"w\" orient=\"sideways\" backimage=\"bar.png\"/>"); }));
    EXPECT_EQ(0, images->total());

    struct Case {
        char const* attributes;
        int orientation;
        int barSize;
        bool backImage;
        int left;
    } const cases[] = {
        {"backimage=\"bar.png\" backscaleleft=\"2\"", 0, 6, true, 2},
        {"orient=\"Vert\" backimage=\"bar.png\"", 1, 40, true, 0},
        {"orient=\"horz\" backimage=\"none.png\" centerimage=\"none.png\" backscaleleft=\"2\"", 0, -1, false, 0},
    };
    for (Case const& c : cases) {
        builder->clear();
        P<CSplitPanel> defaults = newObj<CSplitPanel>();
        P<IWindow> window = build(std::string("<splitpanel id=\"w\" ") + c.attributes + "/>");
        ISplitPanel* split = cast<ISplitPanel>(window.get());
        EXPECT_EQ(c.orientation, split->getOrientation()) << c.attributes;
        EXPECT_EQ(c.barSize < 0 ? defaults->getSplitBarSize() : c.barSize, split->getSplitBarSize()) << c.attributes;
        EXPECT_EQ(c.backImage, bool(P<IImage>(split->getBackImage()))) << c.attributes;
        EXPECT_EQ(c.left, split->getBackImageScaleMargins().left) << c.attributes;
        EXPECT_FALSE(P<IImage>(split->getCenterImage()));
    }
}

TEST_F(Kinds, FramesReadCloseActionStyleResizableAndOpacity) {
    struct Case {
        char const* attributes;
        double opacity;
        bool exits;
        int style;
    } const cases[] = {
        {"", 1.0, false, 0},
        {"opacity=\"abc\" closeaction=\"EXIT\" style=\"Blank\"", 1.0, true, 1},
        {"opacity=\"0.5\" closeaction=\"quit\" style=\"other\"", 0.5, false, 0},
    };
    for (char const* kind : {"frame", "modalframe"}) {
        for (Case const& c : cases) {
            builder->clear();
            P<IWindow> window =
                build(std::string("<") + kind + " id=\"w\" text=\"Title\" " + c.attributes + "/>");
            IFrameWindow* frame = cast<IFrameWindow>(window.get());
            EXPECT_EQ(c.opacity, frame->getOpacity()) << c.attributes;
            P<IAction> action = frame->getCloseAction();
            EXPECT_EQ(c.exits, dynamic_cast<CSystemExitAction*>(action.get()) != nullptr) << c.attributes;
            EXPECT_EQ(c.style, frame->getStyle()) << c.attributes;
            EXPECT_EQ("Title", str(window->getText()));
        }
    }
    P<IWindow> fixed = build("<frame id=\"f\" resizable=\"FALSE\"/>", "f");
    EXPECT_FALSE(cast<IFrameWindow>(fixed.get())->isResizable());
}

TEST_F(Kinds, CellViewsReadLinesPaddingAndColoursInTableOrder) {
    P<CCellView> defaults = newObj<CCellView>();
    P<IWindow> window = build(
        "<cellview id=\"w\" hlines=\"TRUE\" hpad=\"7px\" vpad=\"x7\" backcolor=\"#102030\" "
        "evenbackcolor=\"#0A0B0C\" seltextcolor=\"#123\"/>");
    ICellView* view = cast<ICellView>(window.get());
    EXPECT_TRUE(view->getEnableHorzGridLines());
    EXPECT_EQ(7, view->getHorzCellPadding());
    EXPECT_EQ(defaults->getVertCellPadding(), view->getVertCellPadding());
    CColor even, odd;
    ASSERT_TRUE(view->getColor(0x1, even));
    ASSERT_TRUE(view->getColor(0x2, odd));
    EXPECT_EQ(CColor(0x0A, 0x0B, 0x0C), even);
    EXPECT_EQ(CColor(0x10, 0x20, 0x30), odd);
    CColor selected, defaultSelected;
    view->getColor(0x40, selected);
    cast<ICellView>(defaults.get())->getColor(0x40, defaultSelected);
    EXPECT_EQ(defaultSelected, selected);
}

TEST_F(Kinds, ControlsReadTheirOwnAttributes) {
    P<IWindow> window = build(
        "<canvas id=\"w\"><editarea readonly=\"True\"/><editarea readonly=\"yes\"/>"
        "<progressbar barheightfactor=\"0.25\"/><canvas doublebuffer=\"true\"/>"
        "<textfield textalign=\"Right\"/></canvas>");
    EXPECT_TRUE(cast<IEditField>(childAt(window, 0).get())->getReadOnly());
    EXPECT_FALSE(cast<IEditField>(childAt(window, 1).get())->getReadOnly());
    EXPECT_EQ(0.25, cast<IProgressBar>(childAt(window, 2).get())->getBarHeightFactor());
    EXPECT_TRUE(cast<ICanvasWindow>(childAt(window, 3).get())->getDoubleBufferingEnabled());
    EXPECT_EQ(2, cast<ITextField>(childAt(window, 4).get())->getTextAlign());
}

TEST_F(Kinds, DateTimePickersSelectATimeOnlyForTheExactWord) {
    std::vector<bool> const before = pickerModes();
    P<IWindow> frame = build(
        "<frame id=\"w\"><datetimepicker mode=\"Selecttime\"/><datetimepicker mode=\"selecttime\"/>"
        "<datetimepicker mode=\"selectdate\"/><datetimepicker/></frame>");
    std::vector<bool> modes = pickerModes();
    modes.erase(modes.begin(), modes.begin() + static_cast<long>(before.size()));
    EXPECT_EQ((std::vector<bool>{true, false, true, true}), modes);
}

TEST_F(Kinds, SlidersAndCanvasesCompareTheirWordsExactly) {
    P<CSliderBar> slider = newObj<CSliderBar>();
    P<CCanvasWindow> canvas = newObj<CCanvasWindow>();
    P<IWindow> window = build(
        "<canvas id=\"w\"><sliderbar orient=\"VERT\"/><sliderbar orient=\"vert\" stepsize=\"2\" maxpos=\"50\" "
        "tickmarkdelta=\"5\" barheightfactor=\"0.5\"/><canvas doublebuffer=\"TRUE\"/><canvas doublebuffer=\"true\"/>"
        "</canvas>");
    ISliderBar* keeps = cast<ISliderBar>(childAt(window, 0).get());
    ISliderBar* vertical = cast<ISliderBar>(childAt(window, 1).get());
    EXPECT_EQ(slider->getOrientation(), keeps->getOrientation());
    EXPECT_EQ(1, vertical->getOrientation());
    EXPECT_EQ(2.0, vertical->getSliderStepSize());
    EXPECT_EQ(50.0, vertical->getMaxSliderPosition());
    EXPECT_EQ(5.0, vertical->getTickMarkDelta());
    EXPECT_EQ(0.5, vertical->getBarHeightFactor());
    EXPECT_EQ(canvas->getDoubleBufferingEnabled(),
              cast<ICanvasWindow>(childAt(window, 2).get())->getDoubleBufferingEnabled());
    EXPECT_TRUE(cast<ICanvasWindow>(childAt(window, 3).get())->getDoubleBufferingEnabled());
}

TEST_F(Kinds, ImageControlsTakeTheImageButOnlyTheDisplayTakesTheOptions) {
    images->sizes["mem:/app/layout/icon.png"] = CSize(4, 4);
    P<CValueList> options = newObj<CValueList>(false);
    options->setBoolValue(String("visible"), false);
    P<IWindow> display = build("<imagedisplay id=\"d\" image=\"icon.png\"/>", "d", nullptr, options);
    P<IWindow> button = builder->buildComponent(String("d"), nullptr, options.get());
    builder->clear();
    P<IWindow> imageButton = build("<imagebutton id=\"b\" image=\"icon.png\"/>", "b", nullptr, options);
    EXPECT_FALSE(display->isVisible());
    EXPECT_TRUE(imageButton->isVisible());
    EXPECT_TRUE(P<IImage>(cast<IImageDisplay>(display.get())->getImage()));
    EXPECT_TRUE(P<IImage>(cast<IImageButton>(imageButton.get())->getImage()));
    EXPECT_EQ(3, images->asked["mem:/app/layout/icon.png"]);
}

// ------------------------------------------------------------ common attributes

using Elements = BuilderTest;

TEST_F(Elements, GrowTargetsAndParentlessItemsGetGrowParameters) {
    P<IWindow> window = build(
        "<canvas id=\"w\" horzgrow=\"1\" vertgrow=\"2\" horzalign=\"0.5\" vertalign=\"0.25\" layout=\"growvert\">"
        "<button horzgrow=\"3\" horzalign=\"0.5x\"/></canvas>");
    P<IGrowLayoutParams> top = growParams(window);
    ASSERT_TRUE(top);
    EXPECT_EQ(1.0, top->getHorzGrow());
    EXPECT_EQ(2.0, top->getVertGrow());
    EXPECT_EQ(0.5, top->getHorzAlign());
    EXPECT_EQ(0.25, top->getVertAlign());
    P<IGrowLayoutParams> child = growParams(childAt(window, 0));
    ASSERT_TRUE(child);
    EXPECT_EQ(3.0, child->getHorzGrow());
    EXPECT_EQ(0.0, child->getHorzAlign());
}

TEST_F(Elements, UnderALayerLayoutItemsGetPlainParametersAndNoLinks) {
    P<IWindow> window = build(
        "<canvas id=\"w\" sizelink=\"s\" layout=\"layer\">"
        "<button horzgrow=\"3\" horzalign=\"0.75\" sizelink=\"s\"/></canvas>");
    P<ILayoutParams> params = childAt(window, 0)->getLayoutParams();
    EXPECT_EQ(typeid(CLayoutParams), typeid(*params));
    EXPECT_EQ(0.75, params->getHorzAlign());
    EXPECT_EQ("", linksOf(window));
}

TEST_F(Elements, ColoursAreParsedStrictly) {
    EXPECT_EQ("Parse error|Error parsing color value.",
              errorOf([&] { build("<button id=\"w\" backcolor=\"#FFF\"/>"); }));
    builder->clear();
    P<IWindow> window = build("<button id=\"w\" backcolor=\"#0A1b2C\" textcolor=\"#FFFFFF\"/>");
    CColor back;
    ASSERT_TRUE(dynamic_cast<CWindow*>(window.get())->getBackColor(back));
    EXPECT_EQ(0x0A, back.getRed());
    EXPECT_EQ(0x1B, back.getGreen());
    EXPECT_EQ(0x2C, back.getBlue());
}

TEST_F(Elements, UnderscoreAttributesBecomeProperties) {
    P<IWindow> window = build("<button id=\"w\" _SkinSet=\"Dark\" skin=\"Light\" _=\"empty\"/>");
    P<IValueList> properties = window->getProperties();
    EXPECT_EQ("Dark", str(properties->getStringValue(String("skinset"), nil)));
    EXPECT_EQ("empty", str(properties->getStringValue(String(""), nil)));
    EXPECT_FALSE(properties->hasValue(String("skin")));
}

TEST_F(Elements, TheMouseCursorComesFromTheDetailsOnly) {
    P<IWindow> window = build(
        "<canvas id=\"w\"><button><details mousecursor=\"clickableArea\"/></button>"
        "<button><details mousecursor=\"clickablearea\"/></button>"
        "<button mousecursor=\"clickableArea\"/></canvas>");
    EXPECT_EQ(11, gui_test::cursorKind(P<IMouseCursor>(childAt(window, 0)->getMouseCursor())));
    EXPECT_EQ(-1, gui_test::cursorKind(P<IMouseCursor>(childAt(window, 1)->getMouseCursor())));
    EXPECT_EQ(-1, gui_test::cursorKind(P<IMouseCursor>(childAt(window, 2)->getMouseCursor())));
}

TEST_F(Elements, TextsTurnCarriageReturnLineFeedIntoLineFeed) {
    P<IWindow> window = build("<button id=\"w\" text=\"a&#13;&#10;b&#13;c\" tooltiptext=\"x&#13;&#10;\"/>");
    EXPECT_EQ("a\nb\rc", str(window->getText()));
    EXPECT_EQ("x\n", str(window->getToolTipText()));
}

TEST_F(Elements, AnEmptyTextIDStillAsksTheLocalizer) {
    localizer().setLocalString(String(""), String("Localised"));
    localizer().setLocalString(String("k"), String("From key"));
    P<IWindow> window = build("<canvas id=\"w\"><button text=\"Abort\" textid=\"\"/><button textid=\"k\"/>"
                              "<button text=\"Plain\"/></canvas>");
    EXPECT_EQ("Localised", str(childAt(window, 0)->getText()));
    EXPECT_EQ("From key", str(childAt(window, 1)->getText()));
    EXPECT_EQ("Plain", str(childAt(window, 2)->getText()));
    EXPECT_NE(localizer().asked.end(), std::find(localizer().asked.begin(), localizer().asked.end(), ""));
}

TEST_F(Elements, AScrollPanelsChildrenAndLayoutGoToItsContentPanel) {
    P<IWindow> window = build(
        "<scrollpanel id=\"w\" scroll=\"vert\" layout=\"growvert\"><button id=\"a\"/><button id=\"b\"/>"
        "</scrollpanel>");
    P<IScrollContentPanel> content = cast<IScrollPanel>(window.get())->getContentPanel();
    IWindow* panel = content.get();
    EXPECT_EQ(2, childCount(panel));
    EXPECT_EQ("b", str(childAt(panel, 1)->getID()));
    EXPECT_TRUE(dynamic_cast<CGrowLayout*>(P<ILayout>(panel->getLayout()).get()));
    EXPECT_FALSE(P<ILayout>(window->getLayout()));
}

TEST_F(Elements, AFailingChildKeepsItsParentOutOfTheTree) {
    P<CCanvasWindow> parent = newObj<CCanvasWindow>();
    parent->setLayout(P<ILayout>(newObj<CGrowLayout>(0)));
    parseString("<gui><canvas id=\"w\"><button/><label/></canvas>"
                "<layoutgroup id=\"g\"><button id=\"ok\"/><label/></layoutgroup></gui>");
    EXPECT_EQ("Error|Unknown component type: label.",
              errorOf([&] { builder->buildComponent(String("w"), parent); }));
    EXPECT_EQ(0, childCount(parent));
    EXPECT_EQ(0, parent->getLayoutItemCount());
    // A layout group stays in its target group with the siblings built before the failure.
    EXPECT_EQ("Error|Unknown component type: label.",
              errorOf([&] { builder->buildComponent(String("g"), parent); }));
    EXPECT_EQ(1, parent->getLayoutItemCount());
    EXPECT_EQ(1, childCount(parent));
}

} // namespace
} // namespace builder_test
