// The parser's images, image animations and image maps.
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "minihtml/HTMLImage.h"
#include "minihtml/HTMLMap.h"
#include "minihtml/Parser.h"
#include "minihtml/ParserTools.h"
#include "zuvo/text/StringFormat.h"

namespace minihtml {

using namespace zuvo;
using namespace parser_tools;

namespace {

// Whether every field of a frame pattern keeps its width and precision within
// the bound; the pattern itself is checked by the string formatter.
bool patternFieldsBounded(char const* pattern, int bound) {
    // Each round takes one field: flags, then width, then precision. With a bound of 64, "%05d"
    // passes with a width of 5 and "%100d" fails.
    for (char const* p = std::strchr(pattern, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        // Both signs of "%%" are passed over, or the second would be taken for the start of a
        // field.
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+0 #", *p)) ++p;
        for (int part = 0; part < 2; ++part) {
            long long number = 0;
            while (*p >= '0' && *p <= '9') {
                // Digits stop adding up once the number is over the bound, so a long run of them
                // cannot overflow: with a bound of 64, "99999" stays at 99.
                if (number <= bound) number = number * 10 + (*p - '0');
                ++p;
            }
            if (number > bound) return false;
            if (part == 0 && *p == '*') ++p;
            if (part == 0) {
                if (*p != '.') break;
                ++p;
            }
        }
    }
    return true;
}

// Reads "n,n,...": numbers as "%d" reads them, each comma right after its
// number. True when all count numbers were read.
bool scanNumbers(char const* text, long long* numbers, int count) {
    // Text after the last number is not looked at, so "1,2,3,4,5" read with a count of 4 succeeds.
    // On false, the numbers read before the failure are already written.
    char const* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ',') return false;
            ++p;
        }
        char const* end = nullptr;
        if (!readLeadingInt(p, numbers[i], &end)) return false;
        // Held within the range of int, so that the callers' casts to int keep the value.
        numbers[i] = clampInt(numbers[i], -2147483647LL - 1, 2147483647LL);
        p = end;
    }
    return true;
}

// Gives -1 for a size that is missing, unreadable, negative or above the bound; 0 and the bound
// itself pass. With MaxImageSize, 16384 is kept and 16385 becomes -1.
int sizeAttribute(TiXmlElement* element, char const* name, int bound) {
    long long value = 0;
    if (!queryInt(element, name, value) || value < 0 || value > bound) return -1;
    return static_cast<int>(value);
}

} // namespace

// Without a src nothing is added. An animation child decides which class is made; both take the
// horizontal alignment and the link from the current state.
void CParser::parseElement_img(TiXmlElement* element) {
    TiXmlElement* animationElement = element->FirstChildElement("animation");
    char const* src = element->Attribute("src");
    char const* align = element->Attribute("align");
    char const* useMap = element->Attribute("usemap");
    if (!src) return;
    int const width = sizeAttribute(element, "width", MaxImageSize);
    int const height = sizeAttribute(element, "height", MaxImageSize);
    int vertAlign = VertAlignBaseline;
    int anchor = 0;
    if (align) {
        if (isName(align, "top")) {
            vertAlign = VertAlignTop;
        } else if (isName(align, "middle")) {
            vertAlign = VertAlignMiddle;
        } else if (isName(align, "bottom")) {
            // Unlike in parseVertAlign, "bottom" means the baseline here, the same as no align at
            // all.
            vertAlign = VertAlignBaseline;
        } else if (isName(align, "left")) {
            anchor = 1;
        } else if (isName(align, "right")) {
            anchor = 2;
        }
    }
    String const source = decodeText(src);
    P<CHTMLImage> image;
    P<CHTMLImageAnimation> animation;
    if (animationElement) {
        animation = newObj<CHTMLImageAnimation>(control.get(), source, width, height, state->horzAlign, vertAlign,
                                                anchor, state->linkURL, state->linkTarget);
        image = animation;
    } else {
        image = newObj<CHTMLImage>(control.get(), source, width, height, state->horzAlign, vertAlign, anchor,
                                   state->linkURL, state->linkTarget);
    }
    if (useMap) image->setUseMap(decodeText(useMap));
    // An image dropped at the element bound goes no further: no picture is requested and no frames
    // are read for it.
    if (!addElement(image.get())) return;
    P<CHTMLControl::IImageManager> manager = control->getImageManager();
    if (manager) manager->requestImage(control.get(), image.get(), source, nullptr);
    if (animation) parseElement_img_animation(animationElement, animation.get());
}

void CParser::parseElement_img_animation(TiXmlElement* element, CHTMLImageAnimation* animation) {
    long long value = 0;
    // The fps is set before the child elements are read, because a frame without a time takes its
    // default from it. An fps of 0 or below is ignored and the animation keeps the one it has.
    if (queryInt(element, "fps", value) && value > 0) animation->setFPS(clampInt(value, 1, 2147483647LL));
    if (queryInt(element, "loop", value)) animation->setLoop(value != 0);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (isName(child->Value(), "animframe")) {
            parseElement_img_animation_frame(child, animation);
        } else if (isName(child->Value(), "animframes")) {
            parseElement_img_animation_frames(child, animation);
        }
    }
}

int CParser::defaultFrameTime(CHTMLImageAnimation* animation) {
    int const fps = animation->getFPS();
    // Integer division drops the remainder: 30 fps gives 33.
    return fps > 0 ? 1000 / fps : 125;
}

namespace {

// The fallback is used only when no number can be read from "time"; a time of 0 is kept as
// written.
int frameTime(TiXmlElement* element, int fallback) {
    long long value = 0;
    if (!queryInt(element, "time", value)) return fallback;
    return clampInt(value, -2147483647LL - 1, 2147483647LL);
}

} // namespace

void CParser::parseElement_img_animation_frame(TiXmlElement* element, CHTMLImageAnimation* animation) {
    char const* useMap = element->Attribute("usemap");
    char const* src = element->Attribute("src");
    if (!src) return;
    int const time = frameTime(element, defaultFrameTime(animation));
    if (animation->getFrameCount() >= MaxFrames) return;
    // The frame's number is the count before it is added, so animframe and animframes share one
    // numbering in document order.
    P<CImageFrame> frame = newObj<CImageFrame>(animation->getFrameCount(), nullptr, time);
    if (useMap) frame->setUseMap(decodeText(useMap));
    animation->addFrame(frame.get());
    P<CHTMLControl::IImageManager> manager = control->getImageManager();
    if (manager) manager->requestImage(control.get(), animation, decodeText(src), frame.get());
}

// Makes one frame for each number from first to last, both included: "a%02d.png" with 1 and 3
// requests a01.png, a02.png and a03.png. The frames share one time and one image map.
void CParser::parseElement_img_animation_frames(TiXmlElement* element, CHTMLImageAnimation* animation) {
    char const* useMap = element->Attribute("usemap");
    char const* src = element->Attribute("src");
    long long first = 0;
    long long last = 0;
    if (!src || !queryInt(element, "first", first) || !queryInt(element, "last", last)) return;
    first = clampInt(first, -2147483647LL - 1, 2147483647LL);
    last = clampInt(last, -2147483647LL - 1, 2147483647LL);
    int const time = frameTime(element, defaultFrameTime(animation));
    if (first > last) return;
    // Checked before any formatting, since the pattern is expanded once per frame and its length
    // and field widths decide how long each URL gets.
    if (std::strlen(src) > MaxFramePattern || !patternFieldsBounded(src, MaxPatternField)) return;
    String const pattern = decodeText(src);
    String const map = useMap ? decodeText(useMap) : String();
    P<CHTMLControl::IImageManager> manager = control->getImageManager();
    // The bound holds for the whole animation: with 990 frames present, a range of 1 to 50 adds
    // only 10. The counter is wider than int, so stepping past a last of 2147483647 does not
    // overflow.
    for (long long n = first; n <= last && animation->getFrameCount() < MaxFrames; ++n) {
        CStringFormat format(pattern);
        format.doInt(n, true);
        String const url = format.toString();
        P<CImageFrame> frame = newObj<CImageFrame>(animation->getFrameCount(), nullptr, time);
        if (useMap) frame->setUseMap(map);
        animation->addFrame(frame.get());
        if (manager) manager->requestImage(control.get(), animation, url, frame.get());
    }
}

void CParser::parseElement_map(TiXmlElement* element) {
    P<CHTMLMap> map = newObj<CHTMLMap>();
    if (char const* name = element->Attribute("name")) map->setName(decodeText(name));
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (isName(child->Value(), "area")) parseElement_map_area(child, map.get());
    }
    // The map is handed over once its areas are in, even when it has no name or no usable area.
    control->addMap(map.get());
}

// An area joins the map only at the end, after its shape, coords and href have all been accepted.
// One that fails is left out, and the caller goes on with the next.
void CParser::parseElement_map_area(TiXmlElement* element, CHTMLMap* map) {
    char const* shape = element->Attribute("shape");
    int kind = -1;
    if (isName(shape, "rect")) {
        kind = CHTMLMapArea::ShapeRect;
    } else if (isName(shape, "circle")) {
        kind = CHTMLMapArea::ShapeCircle;
    } else {
        return;
    }
    char const* coords = element->Attribute("coords");
    char const* href = element->Attribute("href");
    char const* target = element->Attribute("target");
    if (!coords || !href) return;
    long long numbers[4] = {0, 0, 0, 0};
    P<CHTMLMapArea> area = newObj<CHTMLMapArea>();
    if (kind == CHTMLMapArea::ShapeRect) {
        if (!scanNumbers(coords, numbers, 4)) return;
        area->setShape(CHTMLMapArea::ShapeRect);
        area->setCorners(numbers[0], numbers[1], numbers[2], numbers[3]);
    } else {
        // A circle needs three numbers: "10,20,5" is the centre (10, 20) and a radius of 5.
        if (!scanNumbers(coords, numbers, 3)) return;
        area->setShape(CHTMLMapArea::ShapeCircle);
        area->setCenter(CPoint(static_cast<int>(numbers[0]), static_cast<int>(numbers[1])));
        area->setRadius(static_cast<int>(numbers[2]));
    }
    area->setLinkURL(decodeText(href), target ? decodeText(target) : String(""));
    map->addArea(area.get());
}

} // namespace minihtml
