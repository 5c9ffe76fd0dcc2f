/*
 * Sizes and draws pictures and frame animations, and finds the image map area under the mouse. A
 * delivered picture sets the box size and asks for a new layout; painting then scales the picture
 * into the box and draws just the part inside the clip rectangle. An animation fills its frames as
 * they are delivered, starts its timer once enough leading frames are there, and each tick moves
 * to the next frame and repaints. Mouse handling looks for a map area first and falls back to the
 * element's own link.
 */
#include "minihtml/HTMLImage.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "minihtml/HTMLControl.h"
#include "minihtml/HTMLMap.h"
#include "zuvo/core/IntRange.h"
#include "zuvo/services/Timer.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/Image.h"

namespace minihtml {

using namespace zuvo;

namespace {

// One run of source pixels and the target pixels it is drawn into.
struct SSpan {
    long long source;
    long long sourceLength;
    long long target;
    long long targetLength;
};

// A source pixel drawn wider than this is drawn on its own, cut to the
// visible part; narrower ones are drawn in one run that may reach past the
// visible part by up to this much on each side.
const long long MaxRunOverhang = 256;

// The spans of one axis: the box at boxStart of boxLength shows a picture of
// sourceLength pixels; [visibleStart, visibleEnd) is the part to draw.
void axisSpans(long long boxStart, long long boxLength, long long sourceLength, long long visibleStart,
               long long visibleEnd, std::vector<SSpan>& out) {
    // The product of two 64-bit values fits into 128 bits, so scaling cannot overflow before the
    // division.
    typedef __int128 Wide;
    // Maps a source pixel's start to its target position, rounded toward the box start. Three
    // source pixels in a box of 100 at 10 start at 10, 43 and 76 and end at 110; each span ends
    // where the next begins, which leaves no gaps.
    auto targetAt = [&](long long s) {
        return boxStart + static_cast<long long>(static_cast<Wide>(s) * boxLength / sourceLength);
    };
    // The start rounds down and the end rounds up, so source pixels that are partly visible are
    // included. With a box of 100 at 0, 10 source pixels and [25, 47) visible, first is 2 and last
    // is (470 + 99) / 100 = 5; the run covers targets 20 to 50 and the clip cuts the rest. Both
    // lengths must be above zero.
    long long first = static_cast<long long>(static_cast<Wide>(visibleStart - boxStart) * sourceLength / boxLength);
    long long last = static_cast<long long>(
        (static_cast<Wide>(visibleEnd - boxStart) * sourceLength + boxLength - 1) / boxLength);
    first = std::max(0LL, std::min(first, sourceLength));
    last = std::max(first, std::min(last, sourceLength));
    // Ten source pixels in a box of 3000 exceed 2560 and are handled singly. With [350, 700)
    // visible, pixel 1 is cut to 350 to 600 and pixel 2 to 600 to 700. Each pixel is at least 256
    // wide here, so the number of spans stays small however large the box is.
    if (static_cast<Wide>(boxLength) > static_cast<Wide>(sourceLength) * MaxRunOverhang) {
        for (long long s = first; s < last; ++s) {
            long long const from = std::max(targetAt(s), visibleStart);
            long long const to = std::min(targetAt(s + 1), visibleEnd);
            if (to > from) out.push_back(SSpan{s, 1, from, to - from});
        }
        return;
    }
    long long const from = targetAt(first);
    long long const to = targetAt(last);
    // A run that covers no target pixel is left out; drawScaledClipped draws nothing when an axis
    // ends up empty.
    if (last > first && to > from) out.push_back(SSpan{first, last - first, from, to - from});
}

} // namespace

// ---------------------------------------------------------------- frames

CImageFrame::CImageFrame(int index, gui::IImage* image, int time)
    : image(image), index(index), time(time), useMap("") {}

CImageFrame::~CImageFrame() {
    useMap = String();
    image = nullptr;
}

PT<gui::IImage> CImageFrame::getImage() const {
    return PT<gui::IImage>(image.get());
}

void CImageFrame::setImage(gui::IImage* value) {
    P<gui::IImage> keep(value);
    image = keep;
}

// ---------------------------------------------------------------- images

CHTMLImage::CHTMLImage(CHTMLControl* control, String const& src, int askedWidth, int askedHeight, int horzAlign,
                       int vertAlign, int anchor, String const& linkURL, String const& linkTarget)
    : CHTMLElement(control), src(src), askedWidth(askedWidth), askedHeight(askedHeight), useMap(""), imageWidth(0),
      imageHeight(0) {
    // A negative asked size means none was given; it counts as 0 until a picture brings its own
    // size.
    width = askedWidth < 0 ? 0 : askedWidth;
    height = askedHeight < 0 ? 0 : askedHeight;
    // The gap that keeps the flow away from an anchored picture is part of the element's width, so
    // code that draws or hit-tests has to take it off again. The sum is made in 64 bits and
    // clamped, as the asked width may be near the int limit.
    if (anchor != 0) width = clampToInt(static_cast<long long>(width) + AnchorGap);
    baseLineAscent = height;
    baseLineDescent = 0;
    setHorzAlign(horzAlign);
    setVertAlign(vertAlign);
    setAnchor(anchor);
    setLinkURL(linkURL, linkTarget);
}

CHTMLImage::~CHTMLImage() {
    emptyImage = nullptr;
    image = nullptr;
}

// Each side is decided on its own, without keeping proportions: a 400 by 300 picture with asked
// width 200 and no asked height gets 200 by 300. Without a picture, 50 by 50 stands in for the
// natural size.
void CHTMLImage::setImage(gui::IImage* value) {
    P<gui::IImage> keep(value);
    image = keep;
    if (image) {
        CSize const size = image->getSize();
        imageWidth = size.width;
        imageHeight = size.height;
    } else {
        imageWidth = 50;
        imageHeight = 50;
    }
    width = askedWidth < 0 ? imageWidth : askedWidth;
    height = askedHeight < 0 ? imageHeight : askedHeight;
    if (anchor != 0) width = clampToInt(static_cast<long long>(width) + AnchorGap);
    baseLineAscent = height;
}

PT<gui::IImage> CHTMLImage::getImage() const {
    return PT<gui::IImage>(image.get());
}

void CHTMLImage::setEmptyImage(gui::IImage* value) {
    P<gui::IImage> keep(value);
    emptyImage = keep;
    // A box that already has a width or a height keeps it.
    if (!emptyImage || width != 0 || height != 0) return;
    CSize const size = emptyImage->getSize();
    // The extra 4 leaves room for the frame: a 16 by 16 placeholder gets a box of 20 by 20, and
    // paintImage puts it 2 pixels in from the left and top.
    width = clampToInt(static_cast<long long>(size.width) + 4);
    height = clampToInt(static_cast<long long>(size.height) + 4);
    baseLineAscent = height;
}

PT<gui::IImage> CHTMLImage::getEmptyImage() const {
    return PT<gui::IImage>(emptyImage.get());
}

void CHTMLImage::deliverImage(CHTMLElement*, String const& url, gui::IImage* picture, IBase*, bool& relayout) {
    // A missing picture changes nothing, so the box stays as laid out and the frame goes on being
    // drawn.
    if (!picture) return;
    // Answers for an address other than this element's source are ignored; upper and lower case
    // count as equal.
    if (url->isNull() || !url->equalsNoCase(*src, 0, -1)) return;
    setImage(picture);
    relayout = true;
}

void CHTMLImage::paint(gui::IDraw& draw) {
    if (width > 0 && height > 0) paintImage(draw, image.get());
}

// The picture is a parameter because an animation passes its current frame here. Positions are
// kept in 64 bits, since left plus width can exceed an int, and are clamped just before drawing.
void CHTMLImage::paintImage(gui::IDraw& draw, gui::IImage* picture) {
    long long left = x;
    long long const top = y;
    long long w = width;
    long long const h = height;
    // Takes the gap back out of the width. It lies right of the picture at the left edge and left
    // of it at the right edge, so in the second case the start moves as well.
    if (anchor == 1) {
        w -= AnchorGap;
    } else if (anchor == 2) {
        left += AnchorGap;
        w -= AnchorGap;
    }
    if (picture) {
        if (w > 0 && h > 0) {
            drawScaledClipped(draw, CRect(clampToInt(left), clampToInt(top), clampToInt(w), clampToInt(h)), *picture);
        }
        return;
    }
    CPoint const topLeft(clampToInt(left), clampToInt(top));
    CPoint const bottomRight(clampToInt(left + w), clampToInt(top + h));
    // Without a picture a frame is drawn, darker at the top and left and lighter at the bottom and
    // right, which makes the box look sunken.
    draw.setColor(gui::CColor(172, 168, 153));
    draw.drawLine(topLeft, CPoint(bottomRight.x, topLeft.y));
    draw.drawLine(topLeft, CPoint(topLeft.x, bottomRight.y));
    draw.setColor(gui::CColor(241, 239, 226));
    draw.drawLine(bottomRight, CPoint(bottomRight.x, topLeft.y));
    draw.drawLine(bottomRight, CPoint(topLeft.x, bottomRight.y));
    if (!emptyImage) return;
    CSize const size = emptyImage->getSize();
    // The placeholder has to be smaller than the box in both directions, or it would cover the
    // frame.
    if (w <= size.width || h <= size.height) return;
    long long const px = left + (w / 2 - size.width / 2);
    long long const py = top + (h / 2 - size.height / 2);
    draw.drawImage(CPoint(clampToInt(px), clampToInt(py)), *emptyImage);
}

void CHTMLImage::drawScaledClipped(gui::IDraw& draw, CRect const& target, gui::IImage const& picture) {
    CSize const size = picture.getSize();
    if (target.width <= 0 || target.height <= 0 || size.width <= 0 || size.height <= 0) return;
    CRect const clip = draw.getClipRect();
    long long const boxLeft = target.x, boxTop = target.y;
    long long const boxRight = boxLeft + target.width, boxBottom = boxTop + target.height;
    // The visible part is where box and clip rectangle overlap. The sums are made in 64 bits
    // because an edge can lie beyond the int range.
    long long const left = std::max<long long>(boxLeft, clip.x);
    long long const top = std::max<long long>(boxTop, clip.y);
    long long const right = std::min<long long>(boxRight, static_cast<long long>(clip.x) + clip.width);
    long long const bottom = std::min<long long>(boxBottom, static_cast<long long>(clip.y) + clip.height);
    if (left >= right || top >= bottom) return;
    // A box that is wholly visible needs no cutting and is drawn in one call.
    if (left == boxLeft && top == boxTop && right == boxRight && bottom == boxBottom) {
        draw.drawImageScaled(target, picture);
        return;
    }
    std::vector<SSpan> columns, rows;
    axisSpans(boxLeft, target.width, size.width, left, right, columns);
    axisSpans(boxTop, target.height, size.height, top, bottom, rows);
    if (columns.empty() || rows.empty()) return;
    CRect const visible(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top));
    // Runs from axisSpans may start before the visible part or end after it, so the clip is
    // narrowed to cut them off.
    draw.pushClipRect(visible);
    try {
        // Each row span is paired with each column span. Usually there is one of each and so a
        // single call; a strongly enlarged picture takes one call for each visible pair.
        for (SSpan const& row : rows) {
            for (SSpan const& column : columns) {
                CRect const part(static_cast<int>(column.source), static_cast<int>(row.source),
                                 static_cast<int>(column.sourceLength), static_cast<int>(row.sourceLength));
                draw.drawImageScaled(CRect(clampToInt(column.target), clampToInt(row.target),
                                           clampToInt(column.targetLength), clampToInt(row.targetLength)),
                                     picture, &part);
            }
        }
    } catch (...) {
        // The clip has to be popped on this way out too, or later drawing would stay cut to this
        // picture.
        draw.popClipRect();
        throw;
    }
    draw.popClipRect();
}

// Gives an area only if it has a link of its own; for an area without one the result is null, and
// the callers go on to the next candidate.
PT<CHTMLMapArea> CHTMLImage::findLinkedArea(String const& mapName, int px, int py) const {
    if (mapName->isNull() || mapName->isEmpty() || !control) return nullptr;
    P<CHTMLMap> map = control->findMap(mapName);
    if (!map) return nullptr;
    // Measured from the picture: the gap of a right-anchored image lies left of it.
    long long const left = static_cast<long long>(x) + (anchor == 2 ? AnchorGap : 0);
    // The area is looked up in pixels from the picture's top left corner, with no scaling by the
    // picture's natural size.
    P<CHTMLMapArea> area = map->findAreaAtPosition(clampToInt(px - left), clampToInt(static_cast<long long>(py) - y));
    if (!area || area->getLinkURL()->isNull() || area->getLinkURL()->isEmpty()) return nullptr;
    return PT<CHTMLMapArea>(area.get());
}

bool CHTMLImage::updateMouseCursor(gui::IWindow* window, int px, int py) {
    if (findLinkedArea(useMap, px, py)) {
        showLinkCursor(window);
        return true;
    }
    return CHTMLElement::updateMouseCursor(window, px, py);
}

void CHTMLImage::handleMouseClick(int button, int px, int py) {
    // The counted reference keeps the area and its strings alive while the click is handled, even
    // if that clears the page and its maps. The element itself may go too, so no member is used
    // after the call.
    P<CHTMLMapArea> area = findLinkedArea(useMap, px, py);
    if (area) {
        if (control) control->onLinkClicked(area->getLinkURL(), area->getLinkTargetWindow());
        return;
    }
    CHTMLElement::handleMouseClick(button, px, py);
}

// ---------------------------------------------------------------- animations

CHTMLImageAnimation::CHTMLImageAnimation(CHTMLControl* control, String const& src, int width, int height,
                                         int horzAlign, int vertAlign, int anchor, String const& linkURL,
                                         String const& linkTarget)
    : CHTMLImage(control, src, width, height, horzAlign, vertAlign, anchor, linkURL, linkTarget), fps(8),
      loop(true), currentFrame(-1) {
    // The timer has to exist from here on: apart from the destructor, the methods use it without a
    // null test.
    timer = ITimerManager::getGlobalInstance()->createTimer();
    // Held weakly: the animation owns the timer.
    timer->handlers().add(TDelegate1V<ITimer*>(this, &CHTMLImageAnimation::onTimer, false));
}

CHTMLImageAnimation::~CHTMLImageAnimation() {
    if (timer) {
        // The handler does not keep the animation alive, so it has to be removed here; a later
        // tick would otherwise call into a destroyed object.
        timer->stop();
        timer->handlers().remove(this, &CHTMLImageAnimation::onTimer);
        timer = nullptr;
    }
    for (P<CImageFrame>& frame : frames) frame = nullptr;
    frames.clear();
}

void CHTMLImageAnimation::setFPS(int value) {
    // play divides by fps, so zero and negative values are ignored and the old rate stays.
    if (value > 0) fps = value;
}

void CHTMLImageAnimation::addFrame(CImageFrame* frame) {
    frames.push_back(P<CImageFrame>(frame));
}

PT<CImageFrame> CHTMLImageAnimation::getCurrentFrame() const {
    // currentFrame is -1 until the first step, so the result is null before the animation has
    // started; paint then shows the plain picture.
    if (currentFrame < 0 || currentFrame >= getFrameCount()) return nullptr;
    return PT<CImageFrame>(frames[static_cast<size_t>(currentFrame)].get());
}

PT<ITimer> CHTMLImageAnimation::getTimer() const {
    return PT<ITimer>(timer.get());
}

bool CHTMLImageAnimation::isRunning() const {
    return timer->isRunning();
}

void CHTMLImageAnimation::play() {
    P<ITimer> held = timer;
    // The default rate of 8 gives a delay of 125. It holds until the first tick, after which
    // onTimer sets the time of the frame being shown.
    held->setDelay(1000 / fps);
    held->start();
}

void CHTMLImageAnimation::stop() {
    P<ITimer> held = timer;
    held->stop();
}

// Moves one frame on and returns whether it did. Three loaded frames run -1, 0, 1, 2 and then 0
// again; without loop the timer stops after 2 and that frame stays on show.
bool CHTMLImageAnimation::nextFrame() {
    int const count = getFrameCount();
    if (count == 0) {
        // Nothing to show: no frame becomes current.
        timer->stop();
        return false;
    }
    int const next = currentFrame + 1;
    if (next < count) {
        // A frame that is still empty is waited for: the current one stays, the timer runs on and
        // the next tick tries again. Frame 0 is exempt, as paint can fall back to the plain
        // picture.
        if (next > 0 && frames[static_cast<size_t>(next)]->isEmpty()) return false;
        currentFrame = next;
    } else if (loop) {
        currentFrame = 0;
    } else {
        timer->stop();
        return false;
    }
    if (control) control->repaintContent(nullptr);
    return true;
}

void CHTMLImageAnimation::onTimer(ITimer*) {
    // Held because the repaint in nextFrame could drop the last other reference while members are
    // still needed below.
    P<CHTMLImageAnimation> keep(this);
    nextFrame();
    P<CImageFrame> frame = getCurrentFrame();
    if (frame) timer->setDelay(frame->getTime());
}

void CHTMLImageAnimation::deliverImage(CHTMLElement* element, String const& url, gui::IImage* picture,
                                       IBase* userData, bool& relayout) {
    // Without user data the answer is for the element's plain picture; otherwise the user data is
    // the frame the picture was requested for.
    if (!userData) {
        CHTMLImage::deliverImage(element, url, picture, userData, relayout);
        return;
    }
    CImageFrame* frame = cast<CImageFrame>(userData);
    frame->setImage(picture);
    if (!timer->isRunning()) {
        int const count = getFrameCount();
        // Half a second's worth of frames must be ready, or the whole animation if it is shorter:
        // at 8 per second that is 4, with three frames 3. At a rate of 1 it is 0, and the first
        // delivery starts playback.
        int const threshold = std::min(fps / 2, count);
        // Counts loaded frames from the start up to the first gap: with 0, 1 and 3 delivered it
        // gives 2, since playback would have to wait at frame 2.
        int loaded = 0;
        while (loaded < count && !frames[static_cast<size_t>(loaded)]->isEmpty()) ++loaded;
        if (loaded >= threshold) play();
    }
    // Frames are scaled into the existing box, so their arrival never changes the layout.
    relayout = false;
}

void CHTMLImageAnimation::paint(gui::IDraw& draw) {
    // The frame and its picture are both held while drawing. If either is missing, the base class
    // draws the plain picture or the empty frame.
    P<CImageFrame> frame = getCurrentFrame();
    P<gui::IImage> picture = frame ? frame->getImage() : PT<gui::IImage>();
    if (picture) {
        paintImage(draw, picture.get());
        return;
    }
    CHTMLImage::paint(draw);
}

// Each frame can name its own map, so the area found depends on the frame on show. The image's own
// map and link come after it.
PT<CHTMLMapArea> CHTMLImageAnimation::findFrameArea(int px, int py) const {
    P<CImageFrame> frame = getCurrentFrame();
    if (!frame) return nullptr;
    return findLinkedArea(frame->getUseMap(), px, py);
}

bool CHTMLImageAnimation::updateMouseCursor(gui::IWindow* window, int px, int py) {
    if (findFrameArea(px, py)) {
        showLinkCursor(window);
        return true;
    }
    return CHTMLImage::updateMouseCursor(window, px, py);
}

void CHTMLImageAnimation::handleMouseClick(int button, int px, int py) {
    P<CHTMLMapArea> area = findFrameArea(px, py);
    if (area) {
        if (control) control->onLinkClicked(area->getLinkURL(), area->getLinkTargetWindow());
        return;
    }
    CHTMLImage::handleMouseClick(button, px, py);
}

void CHTMLImageAnimation::detachControl(CHTMLControl* from) {
    CHTMLImage::detachControl(from);
    // The base clears the control only if it is the one being left. An animation without a page
    // has nothing to repaint, so its timer stops.
    if (!control) timer->stop();
}

} // namespace minihtml
