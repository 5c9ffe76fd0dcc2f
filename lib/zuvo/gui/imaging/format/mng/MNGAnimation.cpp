#include "zuvo/gui/imaging/format/mng/MNGAnimation.h"

// libmng's headers pull in jpeglib.h, which needs FILE and size_t first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#define MNG_USE_SO
#include <libmng.h>

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/format/mng/JNGLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGCanvas.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"
#include "zuvo/gui/imaging/format/mng/MNGLimits.h"
#include "zuvo/gui/imaging/format/mng/PNGDecoder.h"
#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

// Refresh breaks of libmng's progressive display come as 1 ms steps; a frame
// merges this many of them at most.
constexpr int FirstFrameMergedSteps = 20;
constexpr int NextFrameMergedSteps = 10;
constexpr int TailReadBytes = 64 * 1024;
// The work libmng may do in one call, counted as the bytes it allocates and
// the canvas rows it asks for: twice what a picture of the limits takes.
// Every allocation counts some bytes more, so that many small ones add up,
// and every timer callback or allocation the work the pre-scan expects libmng
// to do between two of them, at this many bytes a step (2^26 steps in one
// call).
constexpr int64_t WorkBudget = 2 * MaxDecodedImageBytes;
constexpr int64_t AllocationWork = 512;
constexpr int64_t StepWork = WorkBudget >> 26;

// The context whose libmng call runs on this thread (libmng's allocation
// callback is not told its handle).
thread_local CMNGAnimationContext* t_working = nullptr;

String localized(char const* name, wchar_t const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(
        String("zuvo.gui.format.mng.CMNGAnimationContext.")->cloneAppend(name), String(defaultText));
}

String stoppedText() {
    return localized("Stopped", L"The image was not loaded: its loader was stopped.");
}

String messageOf(std::exception const& error) {
    if (CException const* own = dynamic_cast<CException const*>(&error)) return own->getText();
    return toStringObject(error.what(), -1);
}

// A PNG or a JNG: one picture, no animation to play again.
bool isSinglePicture(unsigned char const* bytes, size_t size) {
    return size >= 8 &&
           (std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0 || std::memcmp(bytes, "\x8bJNG\r\n\x1a\n", 8) == 0);
}

} // namespace

// The callbacks libmng calls. Each finds its object through the handle's user
// data; none lets an exception reach libmng: a failure is kept and reported
// with MNG_FALSE, and the glue raises the error once libmng has returned.
struct CMNGGlue {
    static mng_ptr MNG_DECL alloc(mng_size_t bytes) {
        if (t_working && !charge(t_working, static_cast<int64_t>(bytes) + stepsWork(t_working->m_allocationSteps))) {
            return MNG_NULL;
        }
        return std::calloc(1, bytes);
    }
    static void MNG_DECL free(mng_ptr block, mng_size_t) { std::free(block); }
    static mng_bool MNG_DECL trace(mng_handle, mng_int32, mng_int32, mng_pchar) { return MNG_TRUE; }
    static mng_bool MNG_DECL openStream(mng_handle) { return MNG_TRUE; }
    static mng_bool MNG_DECL closeStream(mng_handle) { return MNG_TRUE; }

    static CMNGAnimation* animation(mng_handle handle) {
        return static_cast<CMNGAnimation*>(mng_get_userdata(handle));
    }
    static CMNGAnimationContext* context(mng_handle handle) {
        return static_cast<CMNGAnimationContext*>(mng_get_userdata(handle));
    }

    static void startWork(CMNGAnimationContext* self) {
        self->m_work = 0;
        self->m_overWorked = false;
        self->m_stopped = false;
    }

    // What a callback that can stop libmng counts besides its bytes, for the
    // steps the pre-scan expects before it.
    static int64_t stepsWork(int64_t steps) {
        return AllocationWork + std::min(steps, WorkBudget / StepWork) * StepWork;
    }

    // Counts work of the running call: false once it is beyond the budget or
    // the decoding was stopped, which an allocation then refuses.
    static bool charge(CMNGAnimationContext* self, int64_t work) {
        if (isDecodeStopped()) self->m_stopped = true;
        else if (self->m_work > WorkBudget - work) self->m_overWorked = true;
        else self->m_work += work;
        return !self->m_overWorked && !self->m_stopped;
    }

    // ---------------------------------------------------------------- header probe

    static mng_bool MNG_DECL probeRead(mng_handle handle, mng_ptr buffer, mng_uint32 count, mng_uint32p read) {
        *read = 0;
        try {
            CMNGAnimation* self = animation(handle);
            if (count > static_cast<mng_uint32>(MaxImageFileBytes)) return MNG_FALSE;
            int const got = self->m_inputStream->readLax(buffer, static_cast<int>(count));
            IMemoryBlock* data = self->m_data;
            int const size = data->getSize();
            if (static_cast<int64_t>(size) + got > MaxImageFileBytes) return MNG_FALSE;
            if (size + got > data->getAllocatedBytes()) data->ensureAllocated(2 * (size + got));
            if (got > 0) std::memcpy(static_cast<unsigned char*>(data->getData()) + size, buffer, got);
            data->setSize(size + got);
            *read = static_cast<mng_uint32>(got);
            return MNG_TRUE;
        } catch (...) {
            return MNG_FALSE;
        }
    }

    // libmng asks for the time when a read stops short, even while only reading.
    static mng_uint32 MNG_DECL probeTickCount(mng_handle) { return 0; }

    static mng_bool MNG_DECL probeError(mng_handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32,
                                        mng_int32, mng_pchar) {
        return MNG_TRUE;
    }

    // Keeps the size and stops libmng: the probe needs no more.
    static mng_bool MNG_DECL probeHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
        CMNGAnimation* self = animation(handle);
        self->m_probeWidth = width;
        self->m_probeHeight = height;
        return MNG_FALSE;
    }

    // ---------------------------------------------------------------- display handle

    static void MNG_DECL releaseData(mng_ptr, mng_ptr, mng_size_t) {}

    static mng_bool MNG_DECL displayError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32,
                                          mng_int32, mng_pchar text) {
        try {
            context(handle)->m_lastMessage = toStringObject(text, -1);
        } catch (...) {
        }
        return MNG_TRUE;
    }

    // Keeps the text of the exception being handled; called inside a catch.
    static void keepError(CMNGAnimationContext* self) noexcept {
        try {
            try {
                throw;
            } catch (std::exception const& error) {
                self->m_callbackError = messageOf(error);
            } catch (...) {
                self->m_callbackError = localized("UnknownError", L"Unknown error.");
            }
        } catch (...) {
            // Without memory for the text the error keeps libmng's own.
        }
    }

    static mng_bool MNG_DECL displayHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
        CMNGAnimationContext* self = context(handle);
        try {
            if (!isDecodedImageAllowed(width, height, 4)) {
                self->m_callbackError = localized("ImageTooLarge", L"The image is too large.");
                return MNG_FALSE;
            }
            self->prepareImage(static_cast<int>(width), static_cast<int>(height));
            return MNG_TRUE;
        } catch (...) {
            keepError(self);
        }
        return MNG_FALSE;
    }

    // libmng writes the row it asks for, whatever the budget: it is counted.
    // Once the canvas is handed over, libmng still draws when its display is
    // frozen (the handle is freed): into a row of its own, dropped.
    static mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 row) {
        CMNGAnimationContext* self = context(handle);
        if (row >= static_cast<mng_uint32>(self->m_height)) return MNG_NULL;
        charge(self, static_cast<int64_t>(self->m_width) * 4);
        if (!self->m_frameImage) {
            try {
                self->m_droppedRow.resize(static_cast<size_t>(self->m_width) * 4);
            } catch (...) {
                return MNG_NULL;
            }
            return self->m_droppedRow.data();
        }
        return self->getLineBuffer(static_cast<int>(row));
    }

    // A refresh or timer is never refused: libmng may pass over the error
    // (a SHOW does) and go on without the timer. Once the timer is set the
    // call returns, and the context raises the error of the budget or stop.
    static mng_bool MNG_DECL refresh(mng_handle handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
        CMNGAnimationContext* self = context(handle);
        charge(self, stepsWork(self->m_timerSteps));
        return MNG_TRUE;
    }

    static mng_uint32 MNG_DECL tickCount(mng_handle handle) { return context(handle)->m_currentTime; }

    static mng_bool MNG_DECL setTimer(mng_handle handle, mng_uint32 millis) {
        CMNGAnimationContext* self = context(handle);
        self->m_timerTarget = self->m_currentTime + millis;
        charge(self, stepsWork(self->m_timerSteps));
        return MNG_TRUE;
    }

    // The data arrive by push.
    static mng_bool MNG_DECL displayRead(mng_handle, mng_ptr, mng_uint32, mng_uint32p read) {
        *read = 0;
        return MNG_FALSE;
    }
};

namespace {

// One libmng call of a context: its work is counted from nothing.
class CWorkScope {
public:
    explicit CWorkScope(CMNGAnimationContext* context) : m_previous(t_working) {
        t_working = context;
        CMNGGlue::startWork(context);
    }
    ~CWorkScope() { t_working = m_previous; }
    CWorkScope(CWorkScope const&) = delete;
    CWorkScope& operator=(CWorkScope const&) = delete;

private:
    CMNGAnimationContext* m_previous;
};

} // namespace

// ---------------------------------------------------------------- CMNGAnimation

CMNGAnimation::CMNGAnimation()
    : m_width(0), m_height(0), m_probePending(true), m_probeWidth(0), m_probeHeight(0) {}

CMNGAnimation::~CMNGAnimation() {}

void CMNGAnimation::unload() {
    m_data = nullptr;
    m_sharedContext = nullptr;
    m_width = 0;
    m_height = 0;
    m_probePending = true;
}

bool CMNGAnimation::load(IInStream& stream) {
    unload();
    m_probeWidth = 0;
    m_probeHeight = 0;
    m_data = newObj<CMemoryBlock>();
    mng_handle handle = mng_initialize(this, &CMNGGlue::alloc, &CMNGGlue::free, &CMNGGlue::trace);
    if (!handle) {
        unload();
        return false;
    }
    mng_setcb_openstream(handle, &CMNGGlue::openStream);
    mng_setcb_closestream(handle, &CMNGGlue::closeStream);
    mng_setcb_readdata(handle, &CMNGGlue::probeRead);
    mng_setcb_errorproc(handle, &CMNGGlue::probeError);
    mng_setcb_processheader(handle, &CMNGGlue::probeHeader);
    mng_setcb_gettickcount(handle, &CMNGGlue::probeTickCount);
    m_inputStream = &stream;
    // Ends with libmng's application error once the header callback stops it.
    mng_read(handle);
    m_inputStream = nullptr;
    mng_cleanup(&handle);

    if ((m_probeWidth == 0 && m_probeHeight == 0) || !isDecodedImageAllowed(m_probeWidth, m_probeHeight, 4)) {
        unload();
        return false;
    }

    // The rest of the file, up to the end of the stream.
    IMemoryBlock* data = m_data;
    long long const length = stream.getLength();
    long long const position = stream.getPosition();
    if (length >= 0 && position >= 0 && length > position) {
        int64_t const expected = static_cast<int64_t>(data->getSize()) + (length - position) + 1;
        if (expected <= MaxImageFileBytes + 1) data->ensureAllocated(static_cast<int>(expected));
    }
    for (;;) {
        int const size = data->getSize();
        if (size >= data->getAllocatedBytes()) {
            int64_t grown = 2 * static_cast<int64_t>(size) + TailReadBytes;
            if (grown > MaxImageFileBytes + 1) grown = MaxImageFileBytes + 1;
            data->ensureAllocated(static_cast<int>(grown));
        }
        int const room = data->getAllocatedBytes() - size;
        int const got = stream.readLax(static_cast<unsigned char*>(data->getData()) + size, room);
        if (got <= 0) break;
        data->setSize(size + got);
        if (data->getSize() > MaxImageFileBytes) {
            unload();
            return false;
        }
    }
    // Every picture the file defines, not only its first header.
    DecodeFit const fit =
        checkDecodeLimits(static_cast<unsigned char const*>(data->getData()), static_cast<size_t>(data->getSize()));
    if (fit == DecodeFit::TooManyPixels || fit == DecodeFit::Stopped) {
        unload();
        if (fit == DecodeFit::Stopped) throw CMNGError(MNG_APPMISCERROR, stoppedText());
        return false;
    }
    if (!jngStreamsFit(static_cast<unsigned char const*>(data->getData()), static_cast<size_t>(data->getSize()))) {
        unload();
        return false;
    }
    m_width = static_cast<int>(m_probeWidth);
    m_height = static_cast<int>(m_probeHeight);
    return true;
}

CSize CMNGAnimation::getSize() const {
    return CSize(m_width, m_height);
}

bool CMNGAnimation::isOpaque() const {
    return false;
}

PT<IAnimationState> CMNGAnimation::createState() const {
    return newObj<CMNGAnimationState>(this);
}

PT<CMNGAnimationContext> CMNGAnimation::createContext() const {
    if (m_probePending) {
        P<CMNGAnimationContext> probe = newObj<CMNGAnimationContext>(m_data.get());
        if (!probe->nextFrame()) m_sharedContext = probe;
        m_probePending = false;
    }
    if (m_sharedContext) return PT<CMNGAnimationContext>(m_sharedContext);
    return newObj<CMNGAnimationContext>(m_data.get());
}

PT<IMemoryBlock> CMNGAnimation::getData() const {
    return PT<IMemoryBlock>(m_data);
}

// ---------------------------------------------------------------- CMNGAnimationContext

CMNGAnimationContext::CMNGAnimationContext(IMemoryBlock const* data)
    : m_handle(nullptr), m_currentTime(1000), m_timerTarget(1000), m_finished(false), m_width(0), m_height(0),
      m_lastMessage(String()), m_callbackError(nil), m_work(0), m_overWorked(false), m_stopped(false),
      m_timerSteps(0), m_allocationSteps(0) {
    try {
        init(data);
    } catch (...) {
        deinit();
        throw;
    }
}

CMNGAnimationContext::~CMNGAnimationContext() {
    deinit();
}

void CMNGAnimationContext::throwError(int code) {
    if (m_stopped) throw CMNGError(MNG_APPMISCERROR, stoppedText());
    if (m_overWorked) {
        throw CMNGError(MNG_MNGTOOCOMPLEX, localized("TooMuchWork", L"The animation takes too much work to show."));
    }
    String text = m_callbackError->isNull() ? m_lastMessage : m_callbackError;
    throw CMNGError(code, text);
}

void CMNGAnimationContext::endCall(int result) {
    bool const failed = result != MNG_NOERROR && result != MNG_NEEDTIMERWAIT;
    if (failed || (result == MNG_NEEDTIMERWAIT && (m_overWorked || m_stopped))) throwError(result);
}

bool CMNGAnimationContext::init(IMemoryBlock const* data) {
    deinit();
    // A PNG file is one picture, read by libpng without a display handle.
    if (isPNGFile(data)) {
        m_data = data;
        m_frameImage = decodePNG(data);
        m_width = m_frameImage->getSize().width;
        m_height = m_frameImage->getSize().height;
        m_finished = true;
        return false;
    }
    mng_handle handle = mng_initialize(this, &CMNGGlue::alloc, &CMNGGlue::free, &CMNGGlue::trace);
    if (!handle) throw std::bad_alloc();
    m_handle = handle;
    m_data = data;
    mng_setcb_releasedata(handle, &CMNGGlue::releaseData);
    mng_setcb_errorproc(handle, &CMNGGlue::displayError);
    mng_setcb_processheader(handle, &CMNGGlue::displayHeader);
    mng_setcb_getcanvasline(handle, &CMNGGlue::canvasLine);
    mng_setcb_refresh(handle, &CMNGGlue::refresh);
    mng_setcb_gettickcount(handle, &CMNGGlue::tickCount);
    mng_setcb_settimer(handle, &CMNGGlue::setTimer);
    mng_setcb_openstream(handle, &CMNGGlue::openStream);
    mng_setcb_closestream(handle, &CMNGGlue::closeStream);
    mng_setcb_readdata(handle, &CMNGGlue::displayRead);
    mng_set_canvasstyle(handle, MNG_CANVAS_RGBA8);
    // Nobody sees the canvas between frames: no refresh breaks inside a picture.
    mng_set_doprogressive(handle, MNG_FALSE);

    if (!data || data->getSize() <= 0) throwError(MNG_UNEXPECTEDEOF);
    unsigned char const* bytes = static_cast<unsigned char const*>(data->getData());
    size_t const size = static_cast<size_t>(data->getSize());
    SDecodeWork work;
    DecodeFit const fit = checkDecodeLimits(bytes, size, &work);
    m_timerSteps = work.timerWork;
    m_allocationSteps = work.allocationWork;
    switch (fit) {
    case DecodeFit::Fits: break;
    case DecodeFit::Stopped:
        m_stopped = true;
        throwError(MNG_APPMISCERROR);
    case DecodeFit::TooMuchWork:
        m_callbackError = localized("TooMuchWork", L"The animation takes too much work to show.");
        throwError(MNG_MNGTOOCOMPLEX);
    case DecodeFit::BadMagnification:
        m_callbackError = localized("BadMagnification", L"The animation magnifies a picture beyond what can be shown.");
        throwError(MNG_INVALIDFIELDVAL);
    case DecodeFit::EmptyRepeat:
        m_callbackError = localized("EmptyRepeat", L"The animation repeats without showing anything.");
        throwError(MNG_MNGTOOCOMPLEX);
    default:
        m_callbackError = localized("ImageTooLarge", L"The image is too large.");
        throwError(MNG_IMAGETOOLARGE);
    }
    // Chunks whose CRCs are all right need no second check by libmng (its
    // bytewise CRC is the slowest step after inflating); any other data keep
    // its checks, warnings and errors.
    if (hasIntactChunks(bytes, static_cast<int64_t>(size))) {
        mng_set_crcmode(handle, MNG_CRC_INPUT_PRESENT | MNG_CRC_ANCILLARY_DISCARD | MNG_CRC_CRITICAL_IGNORE);
    }
    // A still picture is shown once: libmng keeps no copy of it for playback.
    if (isSinglePicture(bytes, size)) mng_set_cacheplayback(handle, MNG_FALSE);
    // Handed over without a copy; the release callback leaves the block to us.
    mng_retcode result = mng_read_pushdata(handle, const_cast<void*>(data->getData()),
                                           static_cast<mng_size_t>(data->getSize()), MNG_TRUE);
    if (result != MNG_NOERROR) throwError(result);

    {
        CWorkScope scope(this);
        result = mng_readdisplay(handle);
        endCall(result);
    }
    for (int steps = 0; result == MNG_NEEDTIMERWAIT && m_timerTarget - m_currentTime == 1 &&
                        steps < FirstFrameMergedSteps;
         ++steps) {
        m_currentTime = m_timerTarget;
        CWorkScope scope(this);
        result = mng_display_resume(handle);
        endCall(result);
    }
    m_finished = result == MNG_NOERROR;
    return result == MNG_NEEDTIMERWAIT;
}

void CMNGAnimationContext::deinit() {
    if (!m_handle) return;
    mng_handle handle = static_cast<mng_handle>(m_handle);
    mng_display_freeze(handle);
    mng_cleanup(&handle);
    m_handle = nullptr;
}

bool CMNGAnimationContext::nextFrame() {
    if (m_finished || !m_handle) return false;
    // The canvas changes in place: a native copy made for drawing is stale.
    if (m_frameImage) m_frameImage->setNativeImage(nullptr);
    for (int pass = 1;; ++pass) {
        m_currentTime = m_timerTarget;
        mng_retcode result = MNG_NOERROR;
        {
            CWorkScope scope(this);
            result = mng_display_resume(static_cast<mng_handle>(m_handle));
            endCall(result);
        }
        if (result == MNG_NOERROR) {
            m_finished = true;
            return true;
        }
        if (m_timerTarget - m_currentTime != 1 || pass == NextFrameMergedSteps) return true;
    }
}

long long CMNGAnimationContext::getFrameDelayMillis() const {
    if (m_timerTarget == m_currentTime) return -1;
    return static_cast<long long>(static_cast<uint32_t>(m_timerTarget - m_currentTime));
}

PT<IImage> CMNGAnimationContext::getFrameImage() const {
    return PT<IImage>(m_frameImage);
}

PT<IImage> CMNGAnimationContext::detachFrameImage() {
    PT<IImage> image(m_frameImage);
    m_frameImage = nullptr;
    return image;
}

unsigned char* CMNGAnimationContext::getLineBuffer(int row) {
    return m_frameImage->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(row) * m_frameImage->getLineDistance();
}

void CMNGAnimationContext::prepareImage(int width, int height) {
    P<CRGBAImage> image = newObj<CMNGCanvasImage>(CSize(width, height));
    m_width = width;
    m_height = height;
    m_frameImage = image;
}

// ---------------------------------------------------------------- CMNGAnimationState

CMNGAnimationState::CMNGAnimationState(CMNGAnimation const* animation)
    : m_animation(const_cast<CMNGAnimation*>(animation)) {
    m_context = m_animation->createContext();
}

CMNGAnimationState::~CMNGAnimationState() {}

PT<IAnimation> CMNGAnimationState::getAnimation() const {
    return PT<IAnimation>(m_animation);
}

void CMNGAnimationState::restart() {
    m_context = m_animation->createContext();
}

bool CMNGAnimationState::nextFrame() {
    return m_context->nextFrame();
}

long long CMNGAnimationState::getFrameDelayMillis() const {
    return m_context->getFrameDelayMillis();
}

void CMNGAnimationState::drawFrame(IDraw& draw, CPoint const& at, TConstOptArg<CRect> source) const {
    P<IImage> frame = getFrameImage();
    if (frame) draw.drawImage(at, *frame, source);
}

P<IImage> CMNGAnimationState::getFrameImage() const {
    return m_context->getFrameImage();
}

PT<IImage> CMNGAnimationState::detachFrameImage() {
    return m_context->detachFrameImage();
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
