// What the flow engine's tests share: fake elements with every answer set by
// the test, chains of them, a flow control that counts its content layouts,
// and readers of the laid-out lines.
#ifndef TESTS_MINIHTML_FLOW_H
#define TESTS_MINIHTML_FLOW_H

#include <initializer_list>
#include <string>
#include <vector>

#include "minihtml/FlowControl.h"
#include "minihtml/FlowElement.h"
#include "minihtml/support.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/Window.h"

namespace flowtest {

using namespace zuvo;
using namespace minihtml;

// A fake element: a box of the given size whose ascent is its height unless
// set. Paints a red box; a linked box sets cursor 11; clicks are logged as
// "<name>:click<button>@x,y".
class CBox : public CFlowElement {
public:
    CBox(std::string const& name, int width, int height) : name(name), width(width), height(height), ascent(height) {}

    int getVertAlign() const override { return vertAlign; }
    int getBaseLineAscent() const override { return ascent; }
    int getBaseLineDescent() const override { return descent; }
    int getHorzAlign() const override { return horzAlign; }
    int getAnchor() const override { return anchor; }
    int getAnchorExpansionID() const override { return expansionID; }
    int getEndAnchorExpansionID() const override { return endExpansionID; }
    bool isLinebreak() const override { return lineBreak; }
    bool skipAtLineBegin() const override { return skip; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    bool updateMouseCursor(gui::IWindow* window, int, int) override {
        if (!linked) return false;
        P<gui::IMouseCursor> hand = gui::IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(11);
        window->setMouseCursor(hand.get());
        return true;
    }
    void handleMouseClick(int button, int x, int y) override {
        clicks.push_back(name + ":click" + std::to_string(button) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    void paint(gui::IDraw& draw) override {
        draw.setColor(gui::CColor(255, 0, 0));
        draw.fillRect(CRect(getX(), getY(), width, height));
    }

    std::string name;
    int width, height, ascent, descent = 0;
    int vertAlign = 3, horzAlign = 0, anchor = 0, expansionID = -1, endExpansionID = -1;
    bool lineBreak = false, skip = false, linked = false;
    std::vector<std::string> clicks;
};

inline P<CBox> box(std::string const& name, int width, int height) {
    return newObj<CBox>(name, width, height);
}

// Links the elements in order; the first (null for none).
inline P<CFlowElement> chain(std::vector<P<CBox> > const& boxes) {
    for (size_t i = 1; i < boxes.size(); ++i) boxes[i - 1]->setNextElement(boxes[i].get());
    return boxes.empty() ? P<CFlowElement>() : P<CFlowElement>(boxes[0].get());
}

// Counts the content layouts and the sizes they were asked for.
class CCountingFlow : public CFlowControl {
public:
    CCountingFlow(gui::IWindow* parent, int borders) : CFlowControl(parent, nullptr, borders) {}
    int doContentLayout(int width, int height) override {
        sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
        return CFlowControl::doContentLayout(width, height);
    }
    std::vector<std::string> sizes;
};

// A flow control in a linked frame over fake cores.
struct SFlow {
    explicit SFlow(int borders = 0) : control(newObj<CCountingFlow>(frame.frame.get(), borders)) {
        control->getContentWindow()->setID(String("C"));
    }
    ~SFlow() { control->setElementList(nullptr); }

    // Takes the boxes as the element list and lays them out for the width.
    int layout(std::vector<P<CBox> > const& boxes, int width) {
        control->setElementList(chain(boxes).get());
        return control->doContentLayout(width, 0);
    }

    gui_test::SContainerFrame frame;
    P<CCountingFlow> control;
};

// The lines top down: "first-last@top+height" ("first@..." for one element).
inline std::string lines(CFlowControl const* control) {
    std::vector<std::string> out;
    for (P<CFlowControl::CLine> line = control->getLineStack(); line; line = line->next) {
        std::string const first = static_cast<CBox*>(line->firstElement.get())->name;
        std::string const last = static_cast<CBox*>(line->lastElement.get())->name;
        out.insert(out.begin(), (first == last ? first : first + "-" + last) + "@" + std::to_string(line->top) + "+" +
                                    std::to_string(line->height));
    }
    std::string text;
    for (std::string const& line : out) text += (text.empty() ? "" : " ") + line;
    return text;
}

// "x,y" of an element.
inline std::string at(CFlowElement const* element) {
    return std::to_string(element->getX()) + "," + std::to_string(element->getY());
}

} // namespace flowtest

#endif
