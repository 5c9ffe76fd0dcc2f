/*
 * Divides a canvas window into two panels and a draggable bar, and does the layout arithmetic for
 * all three. A layout pass first forgets the cached minimum sizes, then turns the splitter
 * position into lengths, writes the achieved position back, and finally places the children from
 * the sizes they were given. A drag takes the opposite way: the bar turns pointer movement into a
 * wanted origin, and the panel turns that into a position, runs the delegates and starts a new
 * layout. The geometry is written in terms of length and breadth, so one set of formulas serves
 * both orientations.
 */
#include "zuvo/gui/containers/SplitPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "zuvo/core/IntRange.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImagePainter.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

// ---------------------------------------------------------------- the split panel

CSplitPanel::CSplitPanel(int orientation, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                         TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                         TOptArg<IWindowSystem> windowSystem)
    : CCanvasWindow(parent, layoutGroup, layoutParams, options, windowSystem),
      m_orientation(orientation),
      m_splitType(0),
      m_splitterPosition(0.5),
      m_splitBarSize(10),
      m_minimumSizesValid(false) {
    construct();
}

CSplitPanel::CSplitPanel(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CCanvasWindow(options, windowSystem),
      m_orientation(0),
      m_splitType(0),
      m_splitterPosition(0.5),
      m_splitBarSize(10),
      m_minimumSizesValid(false) {
    construct();
}

// Runs from the constructor bodies, after the fields are set, because the bar's constructor
// already calls back for the orientation to choose its cursor.
void CSplitPanel::construct() {
    m_firstPanel = newObj<CCanvasWindow>(static_cast<IWindow*>(this));
    m_secondPanel = newObj<CCanvasWindow>(static_cast<IWindow*>(this));
    m_splitBar = newObj<CSplitBar>(this);
}

CSplitPanel::~CSplitPanel() {
    try {
        // Called while the object is still a split panel, so virtual calls made from it still find
        // this class's overrides. An exception leaving a destructor would end the program, hence
        // the catch-all.
        destruct();
    } catch (...) {
    }
    // A bar held elsewhere must not reach the panel any more.
    if (m_splitBar) m_splitBar->m_owner = nullptr;
}

void CSplitPanel::setOrientation(int orientation) {
    m_orientation = orientation;
    // Must follow the assignment, since the bar reads the orientation back through its owner.
    m_splitBar->updateMouseCursor();
}

int CSplitPanel::getOrientation() const {
    return m_orientation;
}

void CSplitPanel::setSplitType(int type) {
    m_splitType = type;
}

int CSplitPanel::getSplitType() const {
    return m_splitType;
}

void CSplitPanel::setSplitterPosition(double position) {
    m_splitterPosition = position;
}

double CSplitPanel::getSplitterPosition() const {
    return m_splitterPosition;
}

void CSplitPanel::setSplitBarSize(int size) {
    m_splitBarSize = size;
}

int CSplitPanel::getSplitBarSize() const {
    return m_splitBarSize;
}

void CSplitPanel::setBackImage(IImage* image) {
    m_backImage = image;
}

PT<IImage> CSplitPanel::getBackImage() const {
    return PT<IImage>(m_backImage.get());
}

void CSplitPanel::setBackImageScaleMargins(CMargins const& margins) {
    m_backImageScaleMargins = margins;
}

CMargins CSplitPanel::getBackImageScaleMargins() const {
    return m_backImageScaleMargins;
}

void CSplitPanel::setCenterImage(IImage* image) {
    m_centerImage = image;
}

PT<IImage> CSplitPanel::getCenterImage() const {
    return PT<IImage>(m_centerImage.get());
}

PT<IWindow> CSplitPanel::getFirstPanel() {
    return PT<IWindow>(m_firstPanel.get());
}

PCT<IWindow> CSplitPanel::getFirstPanel() const {
    return PCT<IWindow>(m_firstPanel.get());
}

PT<IWindow> CSplitPanel::getSecondPanel() {
    return PT<IWindow>(m_secondPanel.get());
}

PCT<IWindow> CSplitPanel::getSecondPanel() const {
    return PCT<IWindow>(m_secondPanel.get());
}

TSplitPanelDelegateGroup& CSplitPanel::handlersSplitterPositionChangedByUser() {
    return m_positionChangedByUserHandlers;
}

int CSplitPanel::lengthOf(CLayoutSize const& size) const {
    return m_orientation == 1 ? size.height : size.width;
}

int CSplitPanel::breadthOf(CLayoutSize const& size) const {
    return m_orientation == 1 ? size.width : size.height;
}

// Length and breadth swap with the orientation, the two final flags do not: they already belong to
// width and height. Length 100 and breadth 40 give 100 x 40 for orientation 0 and 40 x 100 for
// orientation 1.
CLayoutSize CSplitPanel::sizeAlong(int length, int breadth, bool widthFinal, bool heightFinal) const {
    if (m_orientation == 1) return CLayoutSize(breadth, length, widthFinal, heightFinal);
    return CLayoutSize(length, breadth, widthFinal, heightFinal);
}

// Const because a plain size query may be the first to need the minimums; the cache it fills is
// mutable for that reason.
void CSplitPanel::initialSizeInit() const {
    m_firstPanelMinimumSize = m_firstPanel->layoutGetDesiredSize(0);
    m_secondPanelMinimumSize = m_secondPanel->layoutGetDesiredSize(0);
    m_minimumSizesValid = true;
}

void CSplitPanel::layoutBeginImpl() {
    CCanvasWindow::layoutBeginImpl();
    // Content may have changed since the last pass, so the next query or layout step must ask the
    // panels again.
    m_minimumSizesValid = false;
}

// For split type 0 the position plays no part here, as a share says nothing about a wanted length.
// For type 1 with position 120, a first panel wanting 80, a bar of 10 and a second panel wanting
// 60, the length is 120 + 10 + 60 = 190.
CLayoutSize CSplitPanel::layoutGetDesiredSizeImpl(int sizeType) const {
    CLayoutSize first;
    CLayoutSize second;
    if (sizeType == 0) {
        if (!m_minimumSizesValid) initialSizeInit();
        first = m_firstPanelMinimumSize;
        second = m_secondPanelMinimumSize;
    } else {
        first = m_firstPanel->layoutGetDesiredSize(sizeType);
        second = m_secondPanel->layoutGetDesiredSize(sizeType);
    }
    int firstLength = lengthOf(first);
    int secondLength = lengthOf(second);
    // An unlimited length stays unlimited; a position that is not a number
    // raises nothing.
    if (m_splitType == 1 && firstLength != -1 && m_splitterPosition > firstLength) {
        firstLength = truncToInt(m_splitterPosition);
    } else if (m_splitType == 2 && secondLength != -1 && m_splitterPosition > secondLength) {
        secondLength = truncToInt(m_splitterPosition);
    }
    int length = -1;
    if (firstLength != -1 && secondLength != -1) {
        // Summed in 64 bits, as two large panel lengths could overflow an int before the clamp is
        // applied.
        length = clampToInt(static_cast<int64_t>(firstLength) + m_splitBarSize + secondLength);
    }
    int const firstBreadth = breadthOf(first);
    int const secondBreadth = breadthOf(second);
    int breadth = -1;
    if (firstBreadth != -1 && secondBreadth != -1) breadth = std::max(firstBreadth, secondBreadth);
    // The result is final in a direction only when both panels are, because either one can still
    // change the sum or the maximum.
    return sizeAlong(length, breadth, first.widthFinal && second.widthFinal, first.heightFinal && second.heightFinal);
}

// Works from the size the panel has been given. With total 210, bar 10, type 0 and position 0.5,
// 200 is available and both panels get 100. If the minimums are 120 and 90, the first is raised to
// 120, the second then has only 80 and is raised to 90, the first falls back to 110, and the
// stored position becomes 110 / 200 = 0.55.
bool CSplitPanel::layoutContinueImpl(bool force) {
    if (!m_minimumSizesValid) {
        initialSizeInit();
    } else {
        // On later steps of the same pass only a minimum that was not final is asked for again; a
        // final one is reused.
        if (!m_firstPanelMinimumSize.isFinal()) m_firstPanelMinimumSize = m_firstPanel->layoutGetDesiredSize(0);
        if (!m_secondPanelMinimumSize.isFinal()) m_secondPanelMinimumSize = m_secondPanel->layoutGetDesiredSize(0);
    }
    CLayoutSize const own = getCurrentLayoutSize();
    int const total = lengthOf(own);
    int const breadth = breadthOf(own);
    int64_t const available = static_cast<int64_t>(total) - m_splitBarSize;

    int firstLength = 0;
    int secondLength = 0;
    int barLength = m_splitBarSize;
    // This branch also keeps a zero out of the division that stores the share below. With total 6
    // and bar 10, available is -4, the bar gets 6 and the panels get 0.
    if (available <= 0) {
        // No room beside the bar: the position is kept for a larger size.
        barLength = std::max(total, 0);
    } else {
        int64_t first = 0;
        switch (m_splitType) {
        case 1:
            first = truncToInt(m_splitterPosition);
            break;
        case 2:
            first = available - truncToInt(m_splitterPosition);
            break;
        default:
            // The added half rounds to the nearest pixel. It also keeps the layout stable: a
            // stored share such as 110 / 200, multiplied back to slightly under 110, must not be
            // cut to 109.
            first = truncToInt(static_cast<double>(available) * m_splitterPosition + 0.5);
            break;
        }
        int const firstMinimum = lengthOf(m_firstPanelMinimumSize);
        int const secondMinimum = lengthOf(m_secondPanelMinimumSize);
        // An unlimited minimum of -1 never raises a length that is zero or more.
        if (first < firstMinimum) first = firstMinimum;
        int64_t second = available - first;
        if (second < secondMinimum) {
            // The second panel's minimum wins over the first panel's.
            second = secondMinimum;
            first = available - second;
        }
        // Reached with a negative value when the second panel's minimum exceeds the available
        // length: with 200 available and a minimum of 250, the first is -50 and becomes 0, while
        // the second keeps 250.
        first = std::max<int64_t>(first, 0);
        second = std::max<int64_t>(second, 0);
        // The stored position is the achieved one, in the unit of the split type, so
        // getSplitterPosition matches what is laid out. The earlier wish is lost: type 1 at
        // position 300 with 200 available and no minimums is stored as 200, and a later, larger
        // layout starts from 200.
        switch (m_splitType) {
        case 1:
            m_splitterPosition = static_cast<double>(first);
            break;
        case 2:
            m_splitterPosition = static_cast<double>(available - first);
            break;
        default:
            m_splitterPosition = static_cast<double>(first) / static_cast<double>(available);
            break;
        }
        firstLength = clampToInt(first);
        secondLength = clampToInt(second);
    }

    // A child's size counts as final only when the panel's own size and both minimums are, since
    // the split depends on all three.
    bool const widthFinal =
        m_firstPanelMinimumSize.widthFinal && m_secondPanelMinimumSize.widthFinal && own.widthFinal;
    bool const heightFinal =
        m_firstPanelMinimumSize.heightFinal && m_secondPanelMinimumSize.heightFinal && own.heightFinal;
    m_firstPanel->setCurrentLayoutSize(sizeAlong(firstLength, breadth, widthFinal, heightFinal));
    m_secondPanel->setCurrentLayoutSize(sizeAlong(secondLength, breadth, widthFinal, heightFinal));
    m_splitBar->setCurrentLayoutSize(sizeAlong(barLength, breadth, true, true));

    // Three separate calls, not one chained expression: a short-circuiting || would skip the
    // remaining children once one of them asked for another round.
    bool const firstAgain = m_firstPanel->layoutContinue(force);
    bool const secondAgain = m_secondPanel->layoutContinue(force);
    bool const barAgain = m_splitBar->layoutContinue(force);
    return firstAgain || secondAgain || barAgain;
}

// Relies on the layout sizes set by layoutContinueImpl. With a first length of 100 and a bar of
// 10, the bar starts at 100 and the second panel at 110.
void CSplitPanel::layoutFinishImpl(CPoint const& position) {
    m_firstPanel->setPosition(CPoint(0, 0));
    int const firstLength = lengthOf(m_firstPanel->getCurrentLayoutSize());
    int const barLength = lengthOf(m_splitBar->getCurrentLayoutSize());
    int const secondStart = clampToInt(static_cast<int64_t>(firstLength) + barLength);
    if (m_orientation == 1) {
        m_splitBar->setPosition(CPoint(0, firstLength));
        m_secondPanel->setPosition(CPoint(0, secondStart));
    } else {
        m_splitBar->setPosition(CPoint(firstLength, 0));
        m_secondPanel->setPosition(CPoint(secondStart, 0));
    }
    CCanvasWindow::layoutFinishImpl(position);
}

// Converts the bar's wanted origin into the unit of the split type. With 200 available, a wanted
// origin of 50 becomes 50 for type 1, 150 for type 2 and 0.25 for type 0; an origin of 250 is held
// at 200, 0 and 1.0. The panels' minimum sizes are not considered here, only in the layout that
// follows.
void CSplitPanel::onSplitBarDragged(CPoint const& wantedOrigin) {
    CSize const size = getSize();
    int64_t const available = static_cast<int64_t>(m_orientation == 1 ? size.height : size.width) - m_splitBarSize;
    int64_t const wanted = m_orientation == 1 ? wantedOrigin.y : wantedOrigin.x;
    double position = 0.0;
    switch (m_splitType) {
    case 1:
        // The outer maximum comes last so that a negative available length still yields 0.
        position = static_cast<double>(std::max<int64_t>(std::min(wanted, available), 0));
        break;
    case 2:
        position = static_cast<double>(std::max<int64_t>(std::min(available - wanted, available), 0));
        break;
    default:
        // A panel no longer than its bar has no room to share.
        if (available > 0) {
            position = static_cast<double>(wanted) / static_cast<double>(available);
            position = std::max(0.0, std::min(1.0, position));
        }
        break;
    }
    // A pointer movement that leaves the position as it was, for example further past the edge,
    // runs no delegate and no layout.
    if (position == m_splitterPosition) return;
    // A delegate may drop the last other reference to the panel.
    P<ISplitPanel> keep(this);
    // Stored before the delegates run, so they read the new position. The layout afterwards may
    // still correct it to respect the minimums: a drag to 0.1 of 200 with a first minimum of 60 is
    // reported as 0.1 and ends as 0.3.
    setSplitterPosition(position);
    m_positionChangedByUserHandlers.call(this);
    doLayout();
    repaint(nil);
}

// ---------------------------------------------------------------- the bar

CSplitPanel::CSplitBar::CSplitBar(CSplitPanel* owner)
    : CCanvasWindow(static_cast<IWindow*>(owner)), m_owner(owner) {
    setDoubleBufferingEnabled(true);
    setPainterWeak(this);
    addMouseDragListenerWeak(this);
    updateMouseCursor();
}

CSplitPanel::CSplitBar::~CSplitBar() {}

void CSplitPanel::CSplitBar::updateMouseCursor() {
    // A bar without an owner falls back to the cursor for orientation 0.
    int const type = m_owner && m_owner->getOrientation() == 1 ? 5 : 4;
    P<IWindowSystem> system = IWindowSystem::getGlobalInstance();
    P<IMouseCursor> cursor = system->getDefaultMouseCursor(type);
    setMouseCursor(cursor);
}

void CSplitPanel::CSplitBar::onMouseDragBegin(IMouseDragEvent const& event) {
    // The press is handled like a move, so both share one calculation.
    onMouseDragMove(event);
}

void CSplitPanel::CSplitBar::onMouseDragMove(IMouseDragEvent const& event) {
    // A bar that outlives its panel has its owner cleared and ignores drags.
    if (!m_owner) return;
    // Read anew for each event, because the layout run by the previous one may have moved the bar.
    // An origin of 100, a press at 4 and a pointer now at 24 ask for 120; the leading 64-bit cast
    // carries the whole sum past int overflow.
    CPoint const origin = getPosition();
    CPoint const now = event.getMousePosition();
    CPoint const begin = event.getBeginMousePosition();
    m_owner->onSplitBarDragged(CPoint(clampToInt(static_cast<int64_t>(origin.x) + now.x - begin.x),
                                      clampToInt(static_cast<int64_t>(origin.y) + now.y - begin.y)));
}

void CSplitPanel::CSplitBar::onMouseDragEnd(IMouseDragEvent const&, bool) {}

// Paints in layers: the back image, or a filled strip with edge lines, then the center image or
// the grip. The grip is left out only for a center image, so it also appears on top of a back
// image. Without an owner the defaults give a light gray strip for orientation 0.
void CSplitPanel::CSplitBar::paintCanvasWindow(ICanvasWindow*, IDraw& draw) {
    CRect const r = getClientRect();
    int orientation = 0;
    P<IImage> backImage;
    P<IImage> centerImage;
    CMargins margins;
    CColor back = CColor::LightGray;
    if (m_owner) {
        orientation = m_owner->getOrientation() == 1 ? 1 : 0;
        backImage = m_owner->getBackImage();
        centerImage = m_owner->getCenterImage();
        margins = m_owner->getBackImageScaleMargins();
        CColor own;
        // The owner's back color replaces light gray only when the call reports that there is one.
        if (m_owner->getBackColor(own)) back = own;
    }
    // Last pixel inside the rectangle: x 0 and width 10 give 9.
    int const right = r.x + r.width - 1;
    int const bottom = r.y + r.height - 1;

    if (backImage) {
        CImagePainter painter;
        painter.paintScaledMultipartImage(draw, r, *backImage, margins);
    } else {
        draw.setColor(back);
        draw.fillRect(r);
        // Light on the leading edge and dark on the trailing one make the strip look raised; the
        // edges drawn are the two that face the panels.
        if (orientation == 0) {
            draw.setColor(CColor::White);
            draw.drawLine(CPoint(r.x, r.y), CPoint(r.x, bottom));
            draw.setColor(CColor::DarkGray);
            draw.drawLine(CPoint(right, r.y), CPoint(right, bottom));
        } else {
            draw.setColor(CColor::White);
            draw.drawLine(CPoint(r.x, r.y), CPoint(right, r.y));
            draw.setColor(CColor::DarkGray);
            draw.drawLine(CPoint(r.x, bottom), CPoint(right, bottom));
        }
    }

    if (centerImage) {
        CSize const image = centerImage->getSize();
        draw.drawImage(CPoint((r.width - image.width) / 2, (r.height - image.height) / 2), *centerImage, nil);
        return;
    }
    // The grip: a white line and a dark gray one beside it, across the middle.
    if (orientation == 0) {
        // At most 10 pixels long, and half the bar's breadth when that is less. A bar 10 wide and
        // 200 high gets lines from y 95 to 105 at x 5 and 6; at a height of 12 the grip shrinks to
        // 6.
        int const g = std::min(r.height / 2, 10);
        int const c = r.x + r.width / 2;
        int const t = (r.height - g) / 2;
        draw.setColor(CColor::White);
        draw.drawLine(CPoint(c, t), CPoint(c, t + g));
        draw.setColor(CColor::DarkGray);
        draw.drawLine(CPoint(c + 1, t), CPoint(c + 1, t + g));
    } else {
        int const g = std::min(r.width / 2, 10);
        int const c = r.y + r.height / 2;
        int const t = (r.width - g) / 2;
        draw.setColor(CColor::White);
        draw.drawLine(CPoint(t, c), CPoint(t + g, c));
        draw.setColor(CColor::DarkGray);
        draw.drawLine(CPoint(t, c + 1), CPoint(t + g, c + 1));
    }
}

} // namespace gui
} // namespace zuvo
