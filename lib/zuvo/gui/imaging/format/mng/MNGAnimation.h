// PNG, JNG and MNG files decoded by libmng: the loaded file, its playing
// states and the display handles that decode it frame by frame.
#ifndef ZUVO_GUI_FORMAT_MNG_MNGANIMATION_H
#define ZUVO_GUI_FORMAT_MNG_MNGANIMATION_H

#include <cstdint>
#include <vector>

#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/Stream.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

class CMNGAnimationContext;
struct CMNGGlue;

// A whole file kept in memory; libmng reads only its header while loading.
// Frames are decoded by contexts: every state of a real animation has its
// own, all states of a still image share one. Not isOpaque, whatever the file.
class ZUVO_API CMNGAnimation : public CObject, public virtual IAnimation {
public:
    CMNGAnimation();
    ~CMNGAnimation() override;
    CMNGAnimation(CMNGAnimation const&) = delete;
    CMNGAnimation& operator=(CMNGAnimation const&) = delete;

    // Replaces the content with the file read from the stream: true when a
    // PNG, JNG or MNG header of a size other than 0 x 0 was found. The rest of
    // the stream is read up to its end. Refused (false, left empty): no header,
    // a canvas of more than 2^26 pixels or 256 MiB, a file of more than
    // 256 MiB, a file with any picture of more than 2^26 pixels, a JNG
    // picture whose JPEG streams cost libjpeg too much (jngStreamsFit).
    // Errors of the stream after the header pass through, and CMNGError when
    // the decoding of the thread was stopped (isDecodeStopped) meanwhile.
    bool load(IInStream& stream);
    // Back to empty: no data, size 0 x 0.
    void unload();

    CSize getSize() const override;
    bool isOpaque() const override;
    PT<IAnimationState> createState() const override;

    // The first call decodes the start of the file to learn whether it is a
    // still image (kept as the shared context) or an animation; throws
    // CMNGError for a file libmng cannot decode.
    PT<CMNGAnimationContext> createContext() const;
    // The file data; null when nothing is loaded.
    PT<IMemoryBlock> getData() const;

private:
    friend struct CMNGGlue;

    int m_width;
    int m_height;
    P<IInStream> m_inputStream;
    P<IMemoryBlock> m_data;
    mutable bool m_probePending;
    mutable P<CMNGAnimationContext> m_sharedContext;
    // What the probe's header callback reported.
    int64_t m_probeWidth;
    int64_t m_probeHeight;
};

// One libmng display handle over a file in memory (a PNG file is read by
// libpng instead, at once, as a still picture), drawing into an RGBA canvas
// (bytes red, green, blue, alpha; zero-filled when made) on a simulated clock
// that starts at 1000 ms and moves only when a frame is asked for. Steps of
// exactly 1 ms are merged: up to 20 for the first frame, 10 for each later one.
class ZUVO_API CMNGAnimationContext : public CObject {
public:
    // Shows the first frame; throws CMNGError when libmng fails, when the
    // data's pictures would take more than the limits allow or would make
    // libmng spin or work too long (checkDecodeLimits), or when one call of
    // libmng works through more than twice the bytes of a picture of the
    // limits (each timer callback or allocation counting too the work the
    // pre-scan expects before it), or when the decoding of the thread is
    // stopped (isDecodeStopped); and std::bad_alloc when no handle can be
    // made. A frame with a side of 0 is too large, as for a PNG file.
    explicit CMNGAnimationContext(IMemoryBlock const* data);
    ~CMNGAnimationContext() override;
    CMNGAnimationContext(CMNGAnimationContext const&) = delete;
    CMNGAnimationContext& operator=(CMNGAnimationContext const&) = delete;

    // Sets up the handle and shows the first frame: true when libmng waits for
    // a timer (more frames may follow), false when the display is complete.
    bool init(IMemoryBlock const* data);
    void deinit();
    // The next frame onto the canvas: true when one was drawn, false when the
    // display had ended before (the canvas stays as it is).
    bool nextFrame();
    // -1 when no frame is due, else the milliseconds until the next one.
    long long getFrameDelayMillis() const;
    // The canvas itself, changed in place by later frames.
    PT<IImage> getFrameImage() const;
    // Hands the canvas over; the context must not be advanced afterwards.
    PT<IImage> detachFrameImage();
    // The address of a canvas row.
    unsigned char* getLineBuffer(int row);
    // A new zero-filled canvas of the size.
    void prepareImage(int width, int height);

private:
    friend struct CMNGGlue;

    [[noreturn]] void throwError(int code);
    // After a call of libmng: raises its error, or the budget's or the stop's
    // when it waits for a timer after its work went beyond the budget or the
    // decoding was stopped.
    void endCall(int result);

    void* m_handle;
    uint32_t m_currentTime;
    uint32_t m_timerTarget;
    bool m_finished;
    int m_width;
    int m_height;
    P<IRGBAImage> m_frameImage;
    String m_lastMessage;
    // The file data, held while libmng reads them in place.
    PC<IMemoryBlock> m_data;
    // What a callback failed with, kept for the error raised afterwards.
    String m_callbackError;
    // The work of the running libmng call, and whether it went beyond the
    // budget or the decoding was stopped (isDecodeStopped): libmng is then
    // refused its next allocation, and the call fails at the latest when it
    // returns to wait for a timer.
    int64_t m_work;
    bool m_overWorked;
    bool m_stopped;
    // The steps of work the pre-scan expects before a timer callback and
    // before an allocation.
    int64_t m_timerSteps;
    int64_t m_allocationSteps;
    // The row libmng draws into once the canvas is handed over.
    std::vector<unsigned char> m_droppedRow;
};

// One playing position; keeps its animation alive.
class ZUVO_API CMNGAnimationState : public CObject, public virtual IAnimationState {
public:
    explicit CMNGAnimationState(CMNGAnimation const* animation);
    ~CMNGAnimationState() override;
    CMNGAnimationState(CMNGAnimationState const&) = delete;
    CMNGAnimationState& operator=(CMNGAnimationState const&) = delete;

    PT<IAnimation> getAnimation() const override;
    // Takes a fresh context (the shared one of a still image).
    void restart() override;
    bool nextFrame() override;
    long long getFrameDelayMillis() const override;
    // The canvas as it stands; nothing before the context made one.
    void drawFrame(IDraw& draw, CPoint const& at, TConstOptArg<CRect> source = nil) const override;
    P<IImage> getFrameImage() const override;
    PT<IImage> detachFrameImage();

private:
    P<CMNGAnimation> m_animation;
    P<CMNGAnimationContext> m_context;
};

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
