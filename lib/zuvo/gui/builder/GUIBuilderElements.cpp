// The GUI builder's element build: components with their common attributes,
// layout groups and spaces, details and size limits.
#include "zuvo/gui/builder/GUIBuilder.h"

#include <cstring>

#include <tinyxml.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/SystemExitAction.h"
#include "zuvo/core/URI.h"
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
#include "zuvo/gui/builder/GUIBuilderText.h"
#include "zuvo/gui/layout/GUISize.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/controls/ImageButton.h"
#include "zuvo/gui/controls/ImageDisplay.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/layout/LayoutGroup.h"
#include "zuvo/gui/layout/LayoutParams.h"
#include "zuvo/gui/layout/LayoutSpace.h"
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
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/imaging/WindowShapeMask.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

using namespace builder_text;

namespace {

// The attribute's value, null when absent.
String attr(TiXmlElement* element, char const* name) {
    return fromUTF8(element->Attribute(name));
}

// The attribute's value lower-cased, null when absent.
String lowerAttr(TiXmlElement* element, char const* name) {
    String value = attr(element, name);
    if (value->isNull()) return value;
    return String(value->toLower());
}

bool is(String const& value, char const* word) {
    return !value->isNull() && value->equals(word, 0, -1);
}

bool isNoCase(String const& value, char const* word) {
    return !value->isNull() && value->equalsNoCase(word, 0, -1);
}

CError builderError(char const* key, char const* defaultText, char const* variable = nullptr,
                    String const& value = nil) {
    String text = local(key, defaultText);
    if (variable) text = text.cloneReplace(String(variable), value->isNull() ? String("") : value);
    return CError(text, nil);
}

// The integer form: the XML library's query, the default when it fails.
int intAttr(TiXmlElement* element, char const* name, int defaultValue) {
    int value = defaultValue;
    if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS) value = defaultValue;
    return value;
}

struct SCellColor {
    char const* name;
    int mask;
};

// In the order in which they are applied: combined slots before single ones.
SCellColor const CellColors[] = {
    {"backcolor", 0x3},
    {"textcolor", 0xC},
    {"selbackcolor", 0x30},
    {"seltextcolor", 0xC0},
    {"linehighlightcolor", 0x400},
    {"evenbackcolor", 0x1},
    {"oddbackcolor", 0x2},
    {"eventextcolor", 0x4},
    {"oddtextcolor", 0x8},
    {"selevenbackcolor", 0x10},
    {"seloddbackcolor", 0x20},
    {"seleventextcolor", 0x40},
    {"seloddtextcolor", 0x80},
    {"vlinescolor", 0x100},
    {"hlinescolor", 0x200},
    {"headerbackcolor", 0x800},
    {"headertextcolor", 0x1000},
    {"headerborderlightcolor", 0x2000},
    {"headerborderdarkcolor", 0x4000},
    {"headersortlightcolor", 0x8000},
    {"headersortdarkcolor", 0x10000},
};

} // namespace

// ------------------------------------------------------------ images

P<IImage> CGUIBuilder::loadImageAttribute(TiXmlElement* element, char const* name, bool required) {
    char const* text = element->Attribute(name);
    if (!text && !required) return nullptr;
    String const value = fromUTF8(text ? text : "");
    checkConfinedURI(element, value);
    CURI uri(value);
    P<IURI> absolute = makeAbsoluteURI(uri);
    P<IImageManager> images = IImageManager::getGlobalInstance();
    if (required) return images->loadImage(*absolute);
    return images->tryLoadImage(*absolute);
}

// ------------------------------------------------------------ component kinds

PT<IWindow> CGUIBuilder::createComponent(TiXmlElement* element, String const& type,
                                         TConstOptArg<IValueList> options) {
    if (is(type, "button")) return PT<IWindow>(newObj<CButton>(options));
    if (is(type, "checkbox")) return PT<IWindow>(newObj<CCheckBox>(options));
    if (is(type, "selectfield")) {
        P<CSelectField> field = newObj<CSelectField>(options);
        String group = lowerAttr(element, "selectgroup");
        if (group->isNull()) group = String("");
        addToGroup(m_selectGroups.get(), group, static_cast<ISelectField*>(field.get()));
        return PT<IWindow>(field.get());
    }
    if (is(type, "droplist")) return PT<IWindow>(newObj<CDropList>(options));
    if (is(type, "tabview")) return PT<IWindow>(newObj<CTabView>(options));
    if (is(type, "textfield")) return PT<IWindow>(newObj<CTextField>(options));
    if (is(type, "textarea")) return PT<IWindow>(newObj<CTextArea>(options));
    if (is(type, "editfield")) return PT<IWindow>(newObj<CEditField>(options));
    if (is(type, "editarea")) {
        P<CEditArea> area = newObj<CEditArea>(options);
        area->setReadOnly(isNoCase(attr(element, "readonly"), "true"));
        return PT<IWindow>(area.get());
    }
    if (is(type, "progressbar")) {
        P<CProgressBar> bar = newObj<CProgressBar>(options);
        double factor = 0.0;
        if (QueryDoubleAttribute(element, "barheightfactor", &factor) == 0) bar->setBarHeightFactor(factor);
        return PT<IWindow>(bar.get());
    }
    if (is(type, "sliderbar")) {
        P<CSliderBar> slider = newObj<CSliderBar>(options);
        ISliderBar* bar = slider.get();
        double value = 0.0;
        if (QueryDoubleAttribute(element, "barheightfactor", &value) == 0) bar->setBarHeightFactor(value);
        if (QueryDoubleAttribute(element, "stepsize", &value) == 0) bar->setSliderStepSize(value);
        if (QueryDoubleAttribute(element, "maxpos", &value) == 0) bar->setMaxSliderPosition(value);
        if (QueryDoubleAttribute(element, "tickmarkdelta", &value) == 0) bar->setTickMarkDelta(value);
        String const orient = attr(element, "orient");
        if (is(orient, "horz")) bar->setOrientation(0);
        if (is(orient, "vert")) bar->setOrientation(1);
        return PT<IWindow>(slider.get());
    }
    if (is(type, "canvas")) {
        P<CCanvasWindow> canvas = newObj<CCanvasWindow>(options);
        String const buffer = attr(element, "doublebuffer");
        if (is(buffer, "true")) canvas->setDoubleBufferingEnabled(true);
        if (is(buffer, "false")) canvas->setDoubleBufferingEnabled(false);
        return PT<IWindow>(canvas.get());
    }
    if (is(type, "cellview")) {
        P<CCellView> view = newObj<CCellView>(options);
        bool flag = false;
        if (getBoolAttribute(element, "hlines", flag)) view->setEnableHorzGridLines(flag);
        if (getBoolAttribute(element, "vlines", flag)) view->setEnableVertGridLines(flag);
        int number = 0;
        if (getIntAttribute(element, "hpad", number)) view->setHorzCellPadding(number);
        if (getIntAttribute(element, "vpad", number)) view->setVertCellPadding(number);
        if (getIntAttribute(element, "linehighlightsize", number)) view->setLineHighlightSize(number);
        for (SCellColor const& slot : CellColors) {
            CColor color;
            if (getColorAttribute(element, slot.name, color)) view->setColor(slot.mask, color);
        }
        return PT<IWindow>(view.get());
    }
    if (is(type, "splitpanel")) {
        P<CSplitPanel> panel = newObj<CSplitPanel>(options);
        ISplitPanel* split = panel.get();
        String const orient = lowerAttr(element, "orient");
        int orientation = 0;
        if (is(orient, "vert")) {
            orientation = 1;
        } else if (!orient->isNull() && !is(orient, "horz")) {
            throw builderError("zuvo.gui.CGUIBuilder.unknownSplitPanelType",
                               "Unknown split panel orientation: %ORIENT%.", "%ORIENT%", orient);
        }
        if (element->Attribute("backimage")) {
            P<IImage> image = loadImageAttribute(element, "backimage", false);
            if (image) {
                split->setBackImage(image);
                CSize const size = image->getSize();
                split->setSplitBarSize(orientation == 0 ? size.width : size.height);
                split->setBackImageScaleMargins(CMargins(intAttr(element, "backscaleleft", 0),
                                                         intAttr(element, "backscaletop", 0),
                                                         intAttr(element, "backscaleright", 0),
                                                         intAttr(element, "backscalebottom", 0)));
            }
        }
        if (element->Attribute("centerimage")) {
            P<IImage> image = loadImageAttribute(element, "centerimage", false);
            split->setCenterImage(image);
        }
        split->setOrientation(orientation);
        return PT<IWindow>(panel.get());
    }
    if (is(type, "scrollpanel")) {
        String scroll = lowerAttr(element, "scroll");
        if (scroll->isNull()) scroll = String("");
        int code = -1;
        char const* const words[] = {"none", "horz", "vert", "both"};
        for (int i = 0; i < 4; ++i) {
            if (is(scroll, words[i])) code = i;
        }
        if (code < 0) {
            throw builderError("zuvo.gui.CGUIBuilder.unknownScrollType", "Unknown scroll type: %TYPE%.", "%TYPE%",
                               scroll);
        }
        P<CScrollPanel> panel = newObj<CScrollPanel>(options);
        panel->setScrollType(code);
        return PT<IWindow>(panel.get());
    }
    if (is(type, "imagebutton")) {
        P<IImage> image = loadImageAttribute(element, "image", false);
        return PT<IWindow>(newObj<CImageButton>(String(""), image.get(), nil, nil, nil, nil, nil));
    }
    if (is(type, "imagedisplay")) {
        P<IImage> image = loadImageAttribute(element, "image", false);
        return PT<IWindow>(newObj<CImageDisplay>(image.get(), nil, nil, nil, options, nil));
    }
    if (is(type, "frame") || is(type, "modalframe")) {
        P<IAction> closeAction;
        if (is(lowerAttr(element, "closeaction"), "exit")) closeAction = newObj<CSystemExitAction>();
        int32_t const style = is(lowerAttr(element, "style"), "blank") ? 1 : 0;
        P<IFrameWindow> frame;
        if (is(type, "modalframe")) {
            frame = newObj<CModalFrameWindow>(style, String(""), closeAction.get(), options, nil);
        } else {
            frame = newObj<CFrameWindow>(style, String(""), closeAction.get(), options, nil);
        }
        String const resizable = lowerAttr(element, "resizable");
        if (is(resizable, "true")) frame->setResizable(true);
        if (is(resizable, "false")) frame->setResizable(false);
        double opacity = 1.0;
        if (QueryDoubleAttribute(element, "opacity", &opacity) != 0) opacity = 1.0;
        frame->setOpacity(opacity);
        return PT<IWindow>(frame.get());
    }
    if (is(type, "datetimepicker")) {
        bool const dateMode = !is(attr(element, "mode"), "selecttime");
        return PT<IWindow>(newObj<CDateTimePicker>(options, nil, dateMode));
    }
    throw builderError("zuvo.gui.CGUIBuilder.unknownComponentType", "Unknown component type: %TYPE%.", "%TYPE%",
                       type);
}

// ------------------------------------------------------------ one element

PT<IWindow> CGUIBuilder::buildComponent(TiXmlElement* element, IWindow* parent, ILayoutGroup* group,
                                        TConstOptArg<IValueList> options) {
    P<ILayout> target;
    if (group) {
        target = group->getLayout();
    } else if (parent) {
        target = parent->getLayout();
    }
    bool const growTarget = dynamic_cast<CGrowLayout*>(target.get()) != nullptr;

    P<ILayout> layout = createLayout(lowerAttr(element, "layout"));
    String const type = String(fromUTF8(element->Value())->toLower());

    P<ILayoutItem> item;
    P<IWindow> window;
    IWindow* childParent = parent;
    P<IWindow> childParentHold;
    P<ILayoutGroup> childGroup;
    bool hasChildren = true;

    bool const isGroup = is(type, "layoutgroup");
    bool const isSpace = is(type, "space");
    bool const isPadded = is(type, "paddedlayoutgroup");
    if (isGroup || isSpace || isPadded) {
        ILayoutGroup* receiving = group ? group : static_cast<ILayoutGroup*>(parent);
        if (isGroup) {
            P<CLayoutGroup> created = newObj<CLayoutGroup>(nil, layout.get(), nil);
            item = created.get();
            childGroup = created.get();
        } else {
            int const width = intAttr(element, "width", 0);
            int const height = intAttr(element, "height", 0);
            double heightChars = 0.0;
            if (QueryDoubleAttribute(element, "heightchars", &heightChars) != 0) heightChars = 0.0;
            String const text = getTextAttrib(element, "text", "textid");
            bool const fixed = text->isNull() && heightChars == 0.0;
            if (isSpace) {
                if (fixed) {
                    item = newObj<CLayoutSpace>(width, height);
                } else {
                    P<IGUISize> size = newObj<CTextGUISize>(text, heightChars, width, height);
                    item = newObj<CLayoutSpace>(size.get());
                }
                hasChildren = false;
            } else {
                P<ILayoutItem> left, right, top, bottom;
                if (fixed) {
                    left = newObj<CLayoutSpace>(width, 0);
                    right = newObj<CLayoutSpace>(width, 0);
                    top = newObj<CLayoutSpace>(0, height);
                    bottom = newObj<CLayoutSpace>(0, height);
                } else {
                    P<IGUISize> side = newObj<CTextGUISize>(text, 0.0, width, 0);
                    P<IGUISize> edge = newObj<CTextGUISize>(String(""), heightChars, 0, height);
                    left = newObj<CLayoutSpace>(side.get());
                    right = newObj<CLayoutSpace>(side.get());
                    top = newObj<CLayoutSpace>(edge.get());
                    bottom = newObj<CLayoutSpace>(edge.get());
                }
                P<ILayout> vertical = newObj<CGrowLayout>(CGrowLayout::Vertical);
                P<ILayout> horizontal = newObj<CGrowLayout>(CGrowLayout::Horizontal);
                P<ILayoutParams> middleParams = newObj<CGrowLayoutParams>(1.0, 1.0);
                P<ILayoutParams> innerParams = newObj<CGrowLayoutParams>(1.0, 1.0);
                P<CLayoutGroup> outer = newObj<CLayoutGroup>(nil, vertical.get(), nil);
                P<CLayoutGroup> middle = newObj<CLayoutGroup>(nil, horizontal.get(), middleParams.get());
                P<CLayoutGroup> inner = newObj<CLayoutGroup>(nil, layout.get(), innerParams.get());
                inner->setID(attr(element, "innerid"));
                outer->addLayoutItem(top, nullptr);
                outer->addLayoutItem(middle, nullptr);
                outer->addLayoutItem(bottom, nullptr);
                middle->addLayoutItem(left, nullptr);
                middle->addLayoutItem(inner, nullptr);
                middle->addLayoutItem(right, nullptr);
                item = outer.get();
                childGroup = inner.get();
            }
        }
        if (!receiving) {
            throw builderError("zuvo.gui.CGUIBuilder.needParent", "Parent window is needed but not specified.");
        }
        receiving->addLayoutItem(item, nullptr);
    } else {
        window = createComponent(element, type, options);
        window->setText(getTextAttrib(element, "text", "textid"));
        if (ITextField* field = tryCast<ITextField>(window.get())) {
            String const align = lowerAttr(element, "textalign");
            if (is(align, "left")) field->setTextAlign(0);
            if (is(align, "center")) field->setTextAlign(1);
            if (is(align, "right")) field->setTextAlign(2);
        }
        if (char const* back = element->Attribute("backcolor")) {
            window->setBackColor(CColor::parseHTMLString(fromUTF8(back)));
        }
        if (char const* textColor = element->Attribute("textcolor")) {
            window->setTextColor(CColor::parseHTMLString(fromUTF8(textColor)));
        }
        window->setToolTipText(getTextAttrib(element, "tooltiptext", "tooltiptextid"));
        initComponentProperties(window, element);
        {
            CXMLIterator children(this, element->FirstChildElement());
            if (TiXmlElement* details = children.next("details")) handleDetails(window, details, type);
        }
        P<IWindowSystem> system = getWindowSystem(lowerAttr(element, "windowsystem"));
        window->setOverrideWindowSystem(system);
        childParentHold = window;
        if (is(type, "scrollpanel")) {
            P<IScrollContentPanel> content = cast<IScrollPanel>(window.get())->getContentPanel();
            childParentHold = static_cast<IWindow*>(content.get());
        }
        childParent = childParentHold.get();
        P<IWindowSystem> childSystem = getWindowSystem(lowerAttr(element, "childwindowsystem"));
        childParent->setOverrideDefaultChildWindowSystem(childSystem);
        childParent->setLayout(layout);
        item = window.get();
    }

    double horzAlign = 0.0;
    double vertAlign = 0.0;
    if (QueryDoubleAttribute(element, "horzalign", &horzAlign) != 0) horzAlign = 0.0;
    if (QueryDoubleAttribute(element, "vertalign", &vertAlign) != 0) vertAlign = 0.0;
    item->setID(attr(element, "id"));
    if (growTarget || !parent) {
        struct SLink {
            char const* name;
            CValueList* groups;
        } const links[] = {{"sizelink", m_sizeLinks.get()},
                           {"widthlink", m_widthLinks.get()},
                           {"heightlink", m_heightLinks.get()}};
        for (SLink const& link : links) {
            String const name = attr(element, link.name);
            if (!name->isNull()) addToGroup(link.groups, name, item);
        }
        double horzGrow = 0.0;
        double vertGrow = 0.0;
        if (QueryDoubleAttribute(element, "horzgrow", &horzGrow) != 0) horzGrow = 0.0;
        if (QueryDoubleAttribute(element, "vertgrow", &vertGrow) != 0) vertGrow = 0.0;
        P<ILayoutParams> params = newObj<CGrowLayoutParams>(horzGrow, vertGrow, horzAlign, vertAlign);
        item->setLayoutParams(params);
    } else {
        P<ILayoutParams> params = newObj<CLayoutParams>(horzAlign, vertAlign);
        item->setLayoutParams(params);
    }

    if (hasChildren) buildChildComponents(element, childParent, childGroup);
    if (window && parent) parent->addChild(window, group);
    return PT<IWindow>(window.get());
}

void CGUIBuilder::buildChildComponents(TiXmlElement* element, IWindow* parent, ILayoutGroup* group) {
    CXMLIterator children(this, element->FirstChildElement());
    while (TiXmlElement* child = children.next()) {
        if (fromUTF8(child->Value())->equalsNoCase("details", 0, -1)) continue;
        buildComponent(child, parent, group, nil);
    }
}

void CGUIBuilder::initComponentProperties(IWindow* window, TiXmlElement* element) {
    for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        String const name = String(fromUTF8(attribute->Name())->toLower());
        if (name->getCharAtLax(0) != '_') continue;
        window->getProperties()->setStringValue(String(name->slice(1, -1)), fromUTF8(attribute->Value()));
    }
}

void CGUIBuilder::initMouseCursor(IWindow* window, TiXmlElement* element) {
    if (!is(attr(element, "mousecursor"), "clickableArea")) return;
    P<IMouseCursor> cursor = IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(11);
    if (cursor) window->setMouseCursor(cursor);
}

// ------------------------------------------------------------ details

void CGUIBuilder::handleDetails(IWindow* window, TiXmlElement* details, String const& type) {
    if (is(type, "droplist")) {
        IDropList* list = cast<IDropList>(window);
        CXMLIterator entries(this, details->FirstChildElement());
        while (TiXmlElement* entry = entries.next("entry")) {
            P<IDropListItem> item = list->newItem(getTextAttrib(entry, "text", "textid"));
            list->addItem(item);
            if (isNoCase(attr(entry, "selected"), "true")) list->selectItem(item);
        }
    } else if (is(type, "tabview")) {
        ITabView* tabView = cast<ITabView>(window);
        CXMLIterator pages(this, details->FirstChildElement());
        while (TiXmlElement* pageElement = pages.next("page")) {
            P<ITabViewPage> page = tabView->newPage(getTextAttrib(pageElement, "text", "textid"));
            tabView->addPage(page);
            P<IWindow> content = page->getContentPanel();
            P<ILayout> layout = createLayout(lowerAttr(pageElement, "layout"));
            content->setLayout(layout);
            String const id = attr(pageElement, "id");
            page->setID(id);
            content->setID(id);
            if (isNoCase(attr(pageElement, "selected"), "true")) tabView->activatePage(page);
            buildChildComponents(pageElement, content, nullptr);
        }
    } else if (is(type, "splitpanel")) {
        ISplitPanel* split = cast<ISplitPanel>(window);
        CXMLIterator panels(this, details->FirstChildElement());
        for (int index = 0; index < 2; ++index) {
            TiXmlElement* sub = panels.next("subpanel");
            if (!sub) break;
            P<IWindow> panel = index == 0 ? split->getFirstPanel() : split->getSecondPanel();
            panel->setText(getTextAttrib(sub, "text", "textid"));
            panel->setID(attr(sub, "id"));
            if (char const* back = sub->Attribute("backcolor")) {
                panel->setBackColor(CColor::parseHTMLString(fromUTF8(back)));
            }
            if (char const* textColor = sub->Attribute("textcolor")) {
                panel->setTextColor(CColor::parseHTMLString(fromUTF8(textColor)));
            }
            P<ILayout> layout = createLayout(lowerAttr(sub, "layout"));
            panel->setLayout(layout);
            buildChildComponents(sub, panel, nullptr);
        }
    } else if (is(type, "frame") || is(type, "modalframe")) {
        CXMLIterator shapes(this, details->FirstChildElement());
        if (TiXmlElement* shape = shapes.next("shape")) {
            P<IImage> image = loadImageAttribute(shape, "image", true);
            bool adapt = false;
            if (isNoCase(attr(shape, "adapttowindowsize"), "true")) adapt = true;
            double threshold = 0.5;
            if (QueryDoubleAttribute(shape, "alphathreshold", &threshold) != 0) threshold = 0.5;
            CMargins margins;
            CXMLIterator children(this, shape->FirstChildElement());
            if (TiXmlElement* scale = children.next("scaleMargins")) {
                margins = CMargins(intAttr(scale, "left", 0), intAttr(scale, "top", 0), intAttr(scale, "right", 0),
                                   intAttr(scale, "bottom", 0));
            }
            P<IWindowShapeMask> mask = newObj<CWindowShapeMask>(image.get(), threshold, adapt, margins);
            cast<IFrameWindow>(window)->setShapeMask(mask);
        }
    }
    initSizeLimits(window, details);
    initMouseCursor(window, details);
}

// ------------------------------------------------------------ size limits

void CGUIBuilder::initSizeLimits(IWindow* window, TiXmlElement* details) {
    P<IGUISize> cells[3][2];
    CXMLIterator children(this, details->FirstChildElement());
    while (TiXmlElement* limit = children.next("sizelimit")) {
        String const bound = attr(limit, "limit");
        if (bound->isNull()) {
            throw builderError("zuvo.gui.CGUIBuilder.noSizeLimitType", "No size limit type provided.");
        }
        int column;
        if (is(bound, "lower")) {
            column = 0;
        } else if (is(bound, "upper")) {
            column = 1;
        } else {
            throw builderError("zuvo.gui.CGUIBuilder.unknownSizeLimitType", "Unknown size limit type: %TYPE%.",
                               "%TYPE%", bound);
        }
        String const sizeType = attr(limit, "sizetype");
        int first = 0;
        int last = 1;
        if (!sizeType->isNull()) {
            if (is(sizeType, "min")) {
                first = last = 0;
            } else if (is(sizeType, "preferred")) {
                first = last = 1;
            } else if (is(sizeType, "max")) {
                first = last = 2;
            } else {
                throw builderError("zuvo.gui.CGUIBuilder.unknownSizeType", "Unknown size type: %TYPE%.", "%TYPE%",
                                   sizeType);
            }
        }
        String const text = getTextAttrib(limit, "text", "textid");
        double heightChars = -1.0;
        if (QueryDoubleAttribute(limit, "heightchars", &heightChars) != 0) heightChars = -1.0;
        int const widthAdd = intAttr(limit, "widthadd", 2147483647);
        int const heightAdd = intAttr(limit, "heightadd", 2147483647);
        P<IGUISize> size = newObj<CTextGUISize>(text, heightChars, widthAdd, heightAdd);
        for (int t = first; t <= last; ++t) cells[t][column] = size;
    }
    for (int t = 0; t < 3; ++t) {
        if (!cells[t][0] && !cells[t][1]) continue;
        P<IGUISizeLimits> limits = newObj<CGUISizeLimits>(cells[t][0].get(), cells[t][1].get());
        window->setSizeLimits(t, limits);
    }
}

} // namespace gui
} // namespace zuvo
