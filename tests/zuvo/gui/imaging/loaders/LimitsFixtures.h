// Builders of the loader limit tests: PNG, MNG and JNG chunks, a load run
// in a child whose peak memory is measured, and a stop flag that counts how
// often a loader looks at it.
#ifndef TESTS_ZUVO_GUI_LOADERS_LIMITSFIXTURES_H
#define TESTS_ZUVO_GUI_LOADERS_LIMITSFIXTURES_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocator interface (g++ ships no header for it).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*)(void const volatile*, size_t), void (*)(void const volatile*));
}
#endif

#include "support.h"
#include "zuvo/core/Signal.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/format/mng/MNGAnimation.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"
#include "zuvo/gui/imaging/format/mng/MNGLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

namespace limitstest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIMITS_SANITIZER_HEAP 1
#endif

#ifdef LIMITS_SANITIZER_HEAP
// The sanitizer's allocator knows the bytes in use; the peak is taken at each
// allocation. Resident memory would also count its quarantine and the pages a
// child touches again after fork.
inline size_t heapPeak = 0;

inline void onMalloc(void const volatile*, size_t) {
    heapPeak = std::max(heapPeak, __sanitizer_get_current_allocated_bytes());
}

inline void onFree(void const volatile*) {}

inline size_t heapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}

inline void startHeapPeak() {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    heapPeak = heapInUse();
}
#else
inline size_t heapPeak = 0;

inline size_t heapInUse() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

inline void startHeapPeak() {}
#endif

inline size_t peakSince(size_t before) {
#ifdef LIMITS_SANITIZER_HEAP
    return heapPeak - before;
#else
    return heapInUse() - before;
#endif
}

// The processor time a child may take (generous: a refusal takes
// milliseconds, a loader that spins never ends).
constexpr rlim_t ProcessorSeconds = 120;

// Runs the load in a child process: it must give true within the processor
// limit and raise the child's peak memory by less than the bytes. A first run
// here, unless told otherwise, makes what is made once per process (global
// services, the libraries' tables).
inline void expectCheaply(std::function<bool()> const& load, size_t bytes, bool firstHere = true) {
    if (firstHere) {
        EXPECT_TRUE(load());
    }
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A load that spins is ended by the processor limit.
        rlimit const cpu{ProcessorSeconds, ProcessorSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        startHeapPeak();
        size_t const before = heapInUse();
        bool ok = false;
        try {
            ok = load();
        } catch (...) {
            _exit(3);
        }
        size_t const grown = peakSince(before);
        _exit(!ok ? 1 : grown >= bytes ? 2 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: not as expected, 2: memory grew by " << bytes << " bytes or more, 3: threw";
}

// The load must refuse (true) and raise the peak memory by less than 10 MiB.
inline void expectRefusedCheaply(std::function<bool()> const& refused) {
    expectCheaply(refused, 10u * 1024 * 1024);
}

inline Bytes be16(unsigned v) {
    return Bytes{static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline Bytes chunk(std::string const& type, Bytes const& data = Bytes()) {
    Bytes const body = type + data;
    return be32(static_cast<uint32_t>(data.size())) + body + be32(chunkCrc(body));
}

// The data as a zlib stream of stored (uncompressed) blocks.
inline Bytes zlibStored(Bytes const& data) {
    Bytes out("\x78\x01", 2);
    size_t at = 0;
    do {
        size_t const n = std::min<size_t>(65535, data.size() - at);
        bool const last = at + n == data.size();
        out += static_cast<char>(last ? 1 : 0);
        out += Bytes{static_cast<char>(n & 0xff), static_cast<char>(n >> 8), static_cast<char>(~n & 0xff),
                     static_cast<char>((~n >> 8) & 0xff)};
        out += data.substr(at, n);
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (char ch : data) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return out + be32((b << 16) | a);
}

inline Bytes const PngSignature("\x89PNG\r\n\x1a\n", 8);
inline Bytes const MngSignature("\x8aMNG\r\n\x1a\n", 8);
inline Bytes const JngSignature("\x8bJNG\r\n\x1a\n", 8);

inline Bytes mhdr(uint32_t width, uint32_t height) {
    return chunk("MHDR", be32(width) + be32(height) + be32(1000) + be32(0) + be32(0) + be32(0) + be32(0));
}

inline Bytes ihdr(uint32_t width, uint32_t height, int depth = 8, int colour = 6) {
    return chunk("IHDR", be32(width) + be32(height) +
                             Bytes{static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0});
}

using zuvo::gui::format::mng::DecodeFit;

inline DecodeFit fitOf(Bytes const& file) {
    return zuvo::gui::format::mng::checkDecodeLimits(reinterpret_cast<unsigned char const*>(file.data()), file.size());
}

// The error of the first display handle over the file, or -1 when it made one.
inline int contextError(Bytes const& file, std::string* text = nullptr) {
    P<IMemoryBlock> data = newObj<CMemoryBlock>(static_cast<int>(file.size()), file.data());
    try {
        newObj<format::mng::CMNGAnimationContext>(data.get());
    } catch (format::mng::CMNGError const& error) {
        if (text) *text = utf8(error.getText());
        return error.getErrorCode();
    }
    return -1;
}

inline int const ImageTooLarge = 4097;

// The picture of the bytes as the image manager gives it to the HTML view
// (web pages, news pages) and the GUI builder.
inline P<IImage> managedPicture(Bytes const& file) {
    P<CImageManager> images = newObj<CImageManager>();
    images->addImageLoader(newObj<format::mng::CMNGLoader>());
    return images->loadImage(*memoryStream(file, "picture.png"));
}

// Whether both the image manager and the animation loader (at the latest
// with the first state) refuse the file with an error of the framework.
inline bool refusedAsPictureAndAnimation(Bytes const& file) {
    try {
        managedPicture(file);
        return false;
    } catch (CException const&) {
    }
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "picture.mng"));
    if (!animation) return true;
    try {
        animation->createState();
    } catch (format::mng::CMNGError const&) {
        return true;
    }
    return false;
}

inline Bytes magn(unsigned first, unsigned last, int methodX, unsigned mx, unsigned my, unsigned ml, unsigned mr,
                  unsigned mt, unsigned mb, int methodY) {
    return chunk("MAGN", be16(first) + be16(last) + Bytes(1, static_cast<char>(methodX)) + be16(mx) + be16(my) +
                             be16(ml) + be16(mr) + be16(mt) + be16(mb) + Bytes(1, static_cast<char>(methodY)));
}

// A grey picture of the size, all zero.
inline Bytes grey(uint32_t width, uint32_t height) {
    return ihdr(width, height, 8, 0) + chunk("IDAT", zlibStored(Bytes((1 + size_t(width)) * height, '\0'))) +
           chunk("IEND");
}

inline Bytes loop(uint32_t iterations, int level = 0) {
    return chunk("LOOP", Bytes(1, static_cast<char>(level)) + be32(iterations));
}

inline Bytes const endl = chunk("ENDL", Bytes(1, '\0'));
inline Bytes const mend = chunk("MEND");
// A FRAM that makes every later frame follow without delay.
inline Bytes const noDelay = chunk("FRAM", Bytes("\x01\0\x02\0\0\0", 6) + be32(0));
inline int const TooComplex = 1060;

// An MNG header with the ticks per second.
inline Bytes mhdrTicks(uint32_t width, uint32_t height, uint32_t ticks) {
    return chunk("MHDR", be32(width) + be32(height) + be32(ticks) + be32(0) + be32(0) + be32(0) + be32(0));
}

// The stop of a loader: counts how often it is looked at.
class CStopFlag : public CObject, public virtual ISignal {
public:
    void set() override { m_set = true; }
    void reset() override { m_set = false; }
    bool isSet() const override {
        ++m_looks;
        return m_set;
    }
    bool wait(long long) const override { return isSet(); }
    int looks() const { return m_looks; }

private:
    std::atomic<bool> m_set{false};
    mutable std::atomic<int> m_looks{0};
};

} // namespace limitstest

#endif
