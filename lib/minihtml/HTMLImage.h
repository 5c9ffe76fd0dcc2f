// Image elements of the HTML renderer: still images and image animations with
// their frames.
#ifndef MINIHTML_HTMLIMAGE_H
#define MINIHTML_HTMLIMAGE_H

#include <cstddef>
#include <vector>

#include "minihtml/HTMLElement.h"

namespace minihtml {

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

class ZUVO_API CHTMLImage : public CHTMLElement {
public:
    // A width or height of -1 takes the picture's.
    CHTMLImage(CHTMLControl* control, zuvo::String const& src, int width, int height, int horzAlign, int vertAlign,
               int anchor, zuvo::String const& linkURL, zuvo::String const& linkTarget);
    ~CHTMLImage() override;

    int getType() const override { return TypeImage; }

    zuvo::String getSrc() const { return src; }
    int getAskedWidth() const { return askedWidth; }
    int getAskedHeight() const { return askedHeight; }
    void setUseMap(zuvo::String const& value) { useMap = value; }
    zuvo::String getUseMap() const { return useMap; }

protected:
    zuvo::String src;
    int askedWidth;
    int askedHeight;
    zuvo::String useMap;
};

class ZUVO_API CHTMLImageAnimation : public CHTMLImage {
public:
    // 8 frames per second, looping, no frames.
    CHTMLImageAnimation(CHTMLControl* control, zuvo::String const& src, int width, int height, int horzAlign,
                        int vertAlign, int anchor, zuvo::String const& linkURL, zuvo::String const& linkTarget);
    ~CHTMLImageAnimation() override;

    void setFPS(int value) { fps = value; }
    int getFPS() const { return fps; }
    void setLoop(bool value) { loop = value; }
    bool getLoop() const { return loop; }
    void addFrame(CImageFrame* frame);
    int getFrameCount() const { return static_cast<int>(frames.size()); }
    CImageFrame* getFrame(int index) const { return frames[static_cast<size_t>(index)].get(); }

private:
    int fps;
    bool loop;
    std::vector<zuvo::P<CImageFrame> > frames;
};

} // namespace minihtml

#endif
