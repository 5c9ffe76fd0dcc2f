// The flow engine's control: the window tree that shows the content, the chain
// of flow elements, the page colour, margins and style.
#ifndef MINIHTML_FLOWCONTROL_H
#define MINIHTML_FLOWCONTROL_H

#include "zuvo/Object.h"
#include "zuvo/gui/Color.h"

namespace zuvo {
namespace gui {
class IDraw;
class ILayoutGroup;
class IScrollPanel;
class ICanvasWindow;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace minihtml {

class CFlowElement;
class CStyle;

class ZUVO_API CFlowControl : public zuvo::CObject {
public:
    // 0 gives no margins, any other value 3 pixels on each.
    enum Borders : int { BordersNone = 0, BordersDefault = 1 };

    // Makes a scroll panel in the parent's layout group and the content
    // window inside it.
    CFlowControl(zuvo::gui::IWindow* parent, zuvo::gui::ILayoutGroup* layoutGroup, int borders);
    ~CFlowControl() override;
    CFlowControl(CFlowControl const&) = delete;
    CFlowControl& operator=(CFlowControl const&) = delete;

    // The outer window (the scroll panel).
    zuvo::PT<zuvo::gui::IWindow> getWindow() const;
    // The window the content is laid out and painted in.
    zuvo::PT<zuvo::gui::IWindow> getContentWindow() const;

    void setBackColor(zuvo::gui::CColor const& color) { backColor = color; }
    zuvo::gui::CColor getBackColor() const { return backColor; }
    void setHorzMargin(int margin) { horzMargin = margin; }
    int getHorzMargin() const { return horzMargin; }
    void setVertMargin(int margin) { vertMargin = margin; }
    int getVertMargin() const { return vertMargin; }
    void setStyle(CStyle* style);
    zuvo::PT<CStyle> getStyle() const;

    // The first element of the chain, null when it is empty.
    CFlowElement* getFirstElement() const { return elements.get(); }
    // Fills the clip rectangle with the back colour, then lets the style paint.
    virtual void paintBackground(zuvo::gui::IDraw& draw);
    // Paints the elements in chain order, skipped ones left out.
    virtual void paintContent(zuvo::gui::IDraw& draw);

protected:
    // Drops the chain one element at a time.
    void clearElements();
    // Asks for a new layout when the content is shown again.
    void setDirty() { dirty = true; }

    zuvo::P<zuvo::gui::IScrollPanel> scrollPanel;
    zuvo::P<zuvo::gui::ICanvasWindow> contentWindow;
    zuvo::P<CFlowElement> elements;
    zuvo::gui::CColor backColor;
    int horzMargin;
    int vertMargin;
    zuvo::P<CStyle> style;
    bool dirty;
};

} // namespace minihtml

#endif
