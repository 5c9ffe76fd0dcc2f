// Image maps: named lists of clickable rectangles and circles.
#ifndef MINIHTML_HTMLMAP_H
#define MINIHTML_HTMLMAP_H

#include <cstddef>
#include <vector>

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

namespace minihtml {

class ZUVO_API CHTMLMapArea : public zuvo::CObject {
public:
    enum { ShapeRect = 0, ShapeCircle = 1 };

    CHTMLMapArea();
    ~CHTMLMapArea() override;

    void setShape(int value) { shape = value; }
    int getShape() const { return shape; }
    void setRect(zuvo::CRect const& value);
    // The corners as written, kept in 64 bits so no width overflows.
    void setCorners(long long x1, long long y1, long long x2, long long y2);
    // Width and height clamped to int.
    zuvo::CRect getRect() const;
    void setCenter(zuvo::CPoint value) { center = value; }
    zuvo::CPoint getCenter() const { return center; }
    void setRadius(int value) { radius = value; }
    int getRadius() const { return radius; }
    void setLinkURL(zuvo::String const& url, zuvo::String const& target);
    zuvo::String getLinkURL() const { return linkURL; }
    zuvo::String getLinkTargetWindow() const { return linkTargetWindow; }

    // Rectangles take their right and bottom edges and the column and row
    // before them; circles the points strictly inside. Computed in 64 bits.
    bool hitTest(int x, int y) const;

private:
    long long left;
    long long top;
    long long right;
    long long bottom;
    zuvo::CPoint center;
    zuvo::String linkURL;
    zuvo::String linkTargetWindow;
    int shape;
    int radius;
};

class ZUVO_API CHTMLMap : public zuvo::CObject {
public:
    CHTMLMap();
    ~CHTMLMap() override;

    void setName(zuvo::String const& value) { name = value; }
    zuvo::String getName() const { return name; }
    void addArea(CHTMLMapArea* area);
    int getAreaCount() const { return static_cast<int>(areas.size()); }
    CHTMLMapArea* getArea(int index) const { return areas[static_cast<size_t>(index)].get(); }
    // The first area, in the order added, that the point hits; null for none.
    zuvo::PT<CHTMLMapArea> findAreaAtPosition(int x, int y) const;

private:
    zuvo::String name;
    std::vector<zuvo::P<CHTMLMapArea> > areas;
};

} // namespace minihtml

#endif
