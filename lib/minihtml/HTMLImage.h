// Image elements of the HTML renderer: still images with their image maps,
// and image animations with their frames.
#ifndef MINIHTML_HTMLIMAGE_H
#define MINIHTML_HTMLIMAGE_H

#include <cstddef>
#include <vector>

#include "minihtml/HTMLElement.h"
#include "zuvo/services/Math.h"

namespace zuvo {
class ITimer;
}

namespace minihtml {

class CHTMLMapArea;

// One picture of an image animation.
class ZUVO_API CImageFrame : public zuvo::CObject {
public:
    CImageFrame(int index, zuvo::gui::IImage* image, int time);
    ~CImageFrame() override;
    CImageFrame(CImageFrame const&) = delete;
    CImageFrame& operator=(CImageFrame const&) = delete;

    int getTime() const { return time; }
    int getIndex() const { return index; }
    bool isEmpty() const { return !image; }
    zuvo::PT<zuvo::gui::IImage> getImage() const;
    void setImage(zuvo::gui::IImage* value);
    zuvo::String getUseMap() const { return useMap; }
    void setUseMap(zuvo::String const& value) { useMap = value; }

private:
    zuvo::P<zuvo::gui::IImage> image;
    int index;
    int time;
    zuvo::String useMap;
};

// An image in the flow or anchored at an edge. An anchored image's box holds
// a gap of AnchorGap pixels beside the picture: to its right at the left
// edge, to its left at the right edge. Until its picture arrives it shows a
// sunken border with the host's placeholder centred in it.
class ZUVO_API CHTMLImage : public CHTMLElement {
public:
    static const int AnchorGap = 5;

    // A width or height of -1 (any below 0) takes the picture's.
    CHTMLImage(CHTMLControl* control, zuvo::String const& src, int width, int height, int horzAlign, int vertAlign,
               int anchor, zuvo::String const& linkURL, zuvo::String const& linkTarget);
    ~CHTMLImage() override;

    int getType() const override { return TypeImage; }

    zuvo::String getImageURL() const { return src; }
    zuvo::String getSrc() const { return src; }
    int getAskedWidth() const { return askedWidth; }
    int getAskedHeight() const { return askedHeight; }
    void setUseMap(zuvo::String const& value) { useMap = value; }
    zuvo::String getUseMap() const { return useMap; }

    // The picture (null allowed: sized as 50 x 50); the element takes its
    // size unless the page gave one.
    void setImage(zuvo::gui::IImage* image);
    zuvo::PT<zuvo::gui::IImage> getImage() const;
    // The placeholder; an element without any size yet takes its size plus 4.
    void setEmptyImage(zuvo::gui::IImage* image);
    zuvo::PT<zuvo::gui::IImage> getEmptyImage() const;
    // The picture's natural size; 0 until one is set.
    int getImageWidth() const { return imageWidth; }
    int getImageHeight() const { return imageHeight; }

    // Takes a picture for its own address (case ignored) and asks for a new
    // layout; a null picture or another address changes nothing.
    void deliverImage(CHTMLElement* element, zuvo::String const& url, zuvo::gui::IImage* image,
                      zuvo::IBase* userData, bool& relayout) override;
    // Paints the element when it has a width and a height.
    void paint(zuvo::gui::IDraw& draw) override;
    // The picture scaled into the box less the gap (only the part inside the
    // clip rectangle is scaled), or without one the sunken border and the
    // placeholder when it fits strictly inside.
    void paintImage(zuvo::gui::IDraw& draw, zuvo::gui::IImage* picture);
    // A linked area of the image map first, then the element's link.
    bool updateMouseCursor(zuvo::gui::IWindow* window, int x, int y) override;
    void handleMouseClick(int button, int x, int y) override;

    // Draws the picture scaled into the target as a whole, but scales only
    // the part of it inside the clip rectangle.
    static void drawScaledClipped(zuvo::gui::IDraw& draw, zuvo::CRect const& target, zuvo::gui::IImage const& picture);

protected:
    // The area with a link of the named map under the content point; map
    // points are measured from the picture's top-left corner. Null for none.
    zuvo::PT<CHTMLMapArea> findLinkedArea(zuvo::String const& map, int x, int y) const;

    zuvo::String src;
    int askedWidth;
    int askedHeight;
    zuvo::String useMap;
    zuvo::P<zuvo::gui::IImage> image;
    zuvo::P<zuvo::gui::IImage> emptyImage;
    int imageWidth;
    int imageHeight;
};

// An image whose frames follow one another on a timer. It starts by itself
// once the first frames have their pictures (half a second of them at the
// rate); every frame then stays for its own time.
class ZUVO_API CHTMLImageAnimation : public CHTMLImage {
public:
    // 8 frames per second, looping, no frames, a stopped timer of the
    // process-wide timer manager.
    CHTMLImageAnimation(CHTMLControl* control, zuvo::String const& src, int width, int height, int horzAlign,
                        int vertAlign, int anchor, zuvo::String const& linkURL, zuvo::String const& linkTarget);
    ~CHTMLImageAnimation() override;

    // A rate of 0 or below keeps the rate as it is.
    void setFPS(int value);
    int getFPS() const { return fps; }
    void setLoop(bool value) { loop = value; }
    bool getLoop() const { return loop; }
    void addFrame(CImageFrame* frame);
    int getFrameCount() const { return static_cast<int>(frames.size()); }
    CImageFrame* getFrame(int index) const { return frames[static_cast<size_t>(index)].get(); }
    // The frame shown; null before the first.
    zuvo::PT<CImageFrame> getCurrentFrame() const;
    int getCurrentFrameIndex() const { return currentFrame; }

    bool isRunning() const;
    // Starts the timer repeating, the first tick 1000 / fps ms from now; the
    // current frame stays.
    void play();
    void stop();
    // Moves to the next frame when it can; true when the shown frame changed.
    // Without frames the timer stops and no frame is current.
    bool nextFrame();
    void onTimer(zuvo::ITimer* timer);
    zuvo::PT<zuvo::ITimer> getTimer() const;

    // Without user data the image's own picture; else the user data must be
    // a frame (CCastError otherwise), which takes the picture; the relayout
    // flag comes back false.
    void deliverImage(CHTMLElement* element, zuvo::String const& url, zuvo::gui::IImage* image,
                      zuvo::IBase* userData, bool& relayout) override;
    // The current frame's picture, else the image.
    void paint(zuvo::gui::IDraw& draw) override;
    // The current frame's map first, then the image's map and link.
    bool updateMouseCursor(zuvo::gui::IWindow* window, int x, int y) override;
    void handleMouseClick(int button, int x, int y) override;
    void detachControl(CHTMLControl* from) override;

private:
    // The current frame's linked area under the point; null for none.
    zuvo::PT<CHTMLMapArea> findFrameArea(int x, int y) const;

    int fps;
    bool loop;
    int currentFrame;
    zuvo::P<zuvo::ITimer> timer;
    std::vector<zuvo::P<CImageFrame> > frames;
};

} // namespace minihtml

#endif
