#include "minihtml/HTMLImage.h"

#include "zuvo/gui/Image.h"

namespace minihtml {

using namespace zuvo;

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

CHTMLImage::CHTMLImage(CHTMLControl* control, String const& src, int askedWidth, int askedHeight, int horzAlign,
                       int vertAlign, int anchor, String const& linkURL, String const& linkTarget)
    : CHTMLElement(control), src(src), askedWidth(askedWidth), askedHeight(askedHeight), useMap("") {
    setHorzAlign(horzAlign);
    setVertAlign(vertAlign);
    setAnchor(anchor);
    setLinkURL(linkURL, linkTarget);
    width = askedWidth < 0 ? 0 : askedWidth;
    height = askedHeight < 0 ? 0 : askedHeight;
    if (anchor != 0) width += 5;
    baseLineAscent = height;
    baseLineDescent = 0;
}

CHTMLImage::~CHTMLImage() {}

CHTMLImageAnimation::CHTMLImageAnimation(CHTMLControl* control, String const& src, int width, int height,
                                         int horzAlign, int vertAlign, int anchor, String const& linkURL,
                                         String const& linkTarget)
    : CHTMLImage(control, src, width, height, horzAlign, vertAlign, anchor, linkURL, linkTarget), fps(8),
      loop(true) {}

CHTMLImageAnimation::~CHTMLImageAnimation() {
    for (P<CImageFrame>& frame : frames) frame = nullptr;
    frames.clear();
}

void CHTMLImageAnimation::addFrame(CImageFrame* frame) {
    frames.push_back(P<CImageFrame>(frame));
}

} // namespace minihtml
