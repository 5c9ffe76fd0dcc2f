// The page style of a document: a background image and how it repeats.
#ifndef MINIHTML_STYLE_H
#define MINIHTML_STYLE_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {
class IDraw;
class IImage;
} // namespace gui
} // namespace zuvo

namespace minihtml {

class ZUVO_API CStyle : public zuvo::CObject {
public:
    enum BackgroundRepeat : int { Repeat = 0, RepeatX = 1, RepeatY = 2, NoRepeat = 3 };

    CStyle();
    ~CStyle() override;
    CStyle(CStyle const&) = delete;
    CStyle& operator=(CStyle const&) = delete;

    BackgroundRepeat getBackgroundRepeat() const { return backgroundRepeat; }
    // Any value is kept; one outside the four paints nothing.
    void setBackgroundRepeat(BackgroundRepeat repeat) { backgroundRepeat = repeat; }
    zuvo::String getBackgroundImageURL() const { return backgroundImageURL; }
    void setBackgroundImageURL(zuvo::String url) { backgroundImageURL = url; }
    zuvo::PT<zuvo::gui::IImage> getBackgroundImage() const;
    void setBackgroundImage(zuvo::gui::IImage* image);

    // Takes the image (null too) when the URL is the style's, case-sensitive,
    // and then asks for a repaint.
    void deliverImage(zuvo::String const& url, zuvo::gui::IImage* image, zuvo::IBase* userData, bool& repaint);
    // Tiles the image into the rectangle by the repeat mode, under a clip of
    // the rectangle. Without an image, or with one of no area, nothing. A
    // picture narrower or lower than 16 pixels is drawn as a tile of itself
    // repeated to 64 pixels or more (same pixels, fewer draws).
    void paint(zuvo::gui::IDraw& draw, zuvo::CRect rect);

private:
    zuvo::String backgroundImageURL;
    zuvo::P<zuvo::gui::IImage> backgroundImage;
    BackgroundRepeat backgroundRepeat;
    // The image as painted: repeated into a larger tile when it is small.
    zuvo::P<zuvo::gui::IImage> backgroundTile;
    BackgroundRepeat backgroundTileRepeat = Repeat;
};

} // namespace minihtml

#endif
