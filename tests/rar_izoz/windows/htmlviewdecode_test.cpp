// The HTML view's pictures being decoded: a stop or a closed page reaches the
// decoder at once, and a JPEG of more scans than pictures have is refused
// once downloaded.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HTMLViewFixtures.h"
#include "support/jpeg_files.h"
#include "support/watchdog.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/io/Stream.h"

namespace {

using namespace htmlviewtest;

// The processor time of the process (all its threads) so far.
long processorMillis() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

namespace {

// An image loader asked before the others: it counts the pictures it is
// given (each after its download ended) and, when told, waits until the stop
// of the loader that runs it reaches the decoders; then it leaves the picture
// to the others.
class CDecodeProbe : public zuvo::CObject, public virtual zuvo::gui::IImageLoader {
public:
    P<zuvo::gui::IImage> tryLoadImage(zuvo::IURI const&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        return nullptr;
    }
    P<zuvo::gui::IImage> tryLoadImage(zuvo::IInStream&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        ++began;
        if (waitForStop) {
            // On the loader thread: a wait without event steps.
            auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!zuvo::gui::isDecodeStopped() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            sawStop = zuvo::gui::isDecodeStopped();
        }
        return nullptr;
    }
    P<zuvo::gui::IImage> loadImage(zuvo::IURI const&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CFileFormatNotSupportedError();
    }
    P<zuvo::gui::IImage> loadImage(zuvo::IInStream&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CFileFormatNotSupportedError();
    }

    bool waitForStop = false;
    std::atomic<int> began{0};
    std::atomic<bool> sawStop{false};
};

// The probe asked first by the process-wide image manager while it lives.
class CProbeRegistration {
public:
    explicit CProbeRegistration(zuvo::gui::IImageLoader* probe) : m_probe(probe) {
        zuvo::gui::IImageManager::getGlobalInstance()->addImageLoader(probe);
    }
    ~CProbeRegistration() { zuvo::gui::IImageManager::getGlobalInstance()->removeImageLoader(m_probe.get()); }
    CProbeRegistration(CProbeRegistration const&) = delete;
    CProbeRegistration& operator=(CProbeRegistration const&) = delete;

private:
    P<zuvo::gui::IImageLoader> m_probe;
};

// A forward-only stream over bytes. Given a flag, it sets it when libjpeg
// asks for its second block and then waits until the stop of the loader that
// reads it reaches the decoders (a minute at most): the picture is being
// decoded meanwhile.
class CPausingStream : public zuvo::CObject, public virtual zuvo::IInStream {
public:
    CPausingStream(std::string const& bytes, std::atomic<bool>* paused)
        : m_bytes(bytes), m_paused(paused), m_uri(zuvo::newObj<zuvo::CURI>(str("http://127.0.0.1/news.jpg"))) {}

    long long getPosition() const override { return static_cast<long long>(m_position); }
    long long getLength() const override { return -1; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return zuvo::PCT<zuvo::IURI>(m_uri); }
    int readLax(void* buffer, int count) override {
        if (++reads == 2 && m_paused != nullptr) {
            *m_paused = true;
            auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!zuvo::gui::isDecodeStopped() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        size_t const n = std::min(static_cast<size_t>(count), m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<int>(n);
    }
    int read(void* buffer, int count) override { return readLax(buffer, count); }
    int readAvailable(void* buffer, int count) override { return readLax(buffer, count); }
    int skip(int count) override { return skipLax(count); }
    int skipLax(int count) override {
        size_t const n = std::min(static_cast<size_t>(count), m_bytes.size() - m_position);
        m_position += n;
        return static_cast<int>(n);
    }
    int skipAvailable(int count) override { return skipLax(count); }
    bool isEndOfStream() const override { return m_position >= m_bytes.size(); }

    int reads = 0;

private:
    std::string const m_bytes;
    size_t m_position = 0;
    std::atomic<bool>* m_paused;
    P<zuvo::IURI> m_uri;
};

// An image loader asked before the others: it decodes the picture it is
// given with the framework's JPEG loader through a pausing stream, and then
// leaves the picture to the others.
class CPausedJpegProbe : public zuvo::CObject, public virtual zuvo::gui::IImageLoader {
public:
    P<zuvo::gui::IImage> tryLoadImage(zuvo::IURI const&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        return nullptr;
    }
    P<zuvo::gui::IImage> tryLoadImage(zuvo::IInStream& stream, zuvo::TConstOptArg<zuvo::IValueList>) override {
        std::string bytes;
        char block[4096];
        for (int n; (n = stream.readLax(block, sizeof block)) > 0;) bytes.append(block, static_cast<size_t>(n));
        P<CPausingStream> pausing = zuvo::newObj<CPausingStream>(bytes, &paused);
        decoded = !zuvo::newObj<zuvo::gui::format::jpg::CJPGLoader>()->tryLoadImage(*pausing).isNull();
        reads = pausing->reads;
        finished = true;
        return nullptr;
    }
    P<zuvo::gui::IImage> loadImage(zuvo::IURI const&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CFileFormatNotSupportedError();
    }
    P<zuvo::gui::IImage> loadImage(zuvo::IInStream&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CFileFormatNotSupportedError();
    }

    std::atomic<bool> paused{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> decoded{false};
    std::atomic<int> reads{0};
};

// A picture for a news page, made by a script: an MNG file of LOOP/ENDL
// pairs, each pair of two leaving a LOOP open whose ENDLs never come (60
// bytes for two pairs).
void writeLoopPicture(std::string const& file, int pairs) {
    std::string const make =
        "python3 -c \"import struct,zlib,sys\n"
        "def c(k,d): return struct.pack('>I',len(d))+k+d+struct.pack('>I',zlib.crc32(k+d))\n"
        "g=c(b'LOOP',b'\\1\\0\\0\\0\\1')+c(b'LOOP',b'\\2\\0\\0\\0\\1')+c(b'ENDL',b'\\2')*2\n"
        "open(sys.argv[1],'wb').write(b'\\x8aMNG\\r\\n\\x1a\\n'+c(b'MHDR',struct.pack('>7I',64,64,1000,0,0,0,0))+"
        "g*" + std::to_string(pairs / 2) + "+c(b'MEND',b''))\" " + file;
    ASSERT_EQ(0, std::system(make.c_str()));
}

} // namespace

TEST_F(HTMLView, AStopReachesThePictureBeingDecoded) {
    std::string const picture = file("news.png");
    writeLoopPicture(picture, 40000);
    CHTTPServer server(Routes{{"/news.png", http::file(picture)}});
    ASSERT_TRUE(server.ok());
    P<CDecodeProbe> probe = zuvo::newObj<CDecodeProbe>();
    probe->waitForStop = true;
    CProbeRegistration registration(probe.get());
    P<CProbeView> view = makeView();
    request(view.get(), server.url("/news.png"));
    ASSERT_TRUE(wxtest::waitUntil([&] { return probe->began.load() == 1; }, 60000));
    {
        testsupport::CWatchdog watchdog(120, "stopping the image loader");
        view->cancelImageRequests(view.get());
    }
    EXPECT_FALSE(view->hasLoadThread());
    EXPECT_TRUE(probe->sawStop.load());
    // The MNG loader asked next gave the picture up at its first look.
    std::vector<std::string> const lines = trace->lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("its loader was stopped")) << lines[0];
    view->detach();
}

TEST_F(HTMLView, ClosingAPageStopsThePictureBeingDecodedAtOnce) {
    // 16.5 MB: a walk of its chunks in quadratic time took a quarter of an
    // hour, and closing the page waited for it.
    std::string const picture = file("news.png");
    writeLoopPicture(picture, 550000);
    CHTTPServer server(Routes{{"/news.png", http::file(picture)}});
    ASSERT_TRUE(server.ok());
    P<CDecodeProbe> probe = zuvo::newObj<CDecodeProbe>();
    CProbeRegistration registration(probe.get());
    P<CProbeView> view = makeView();
    host->setVisible(true);
    std::string const page = "<html><body><img src=\"" + server.url("/news.png") + "\"/></body></html>";
    view->initFromString(page.c_str());
    // Downloaded: the decoders have it.
    ASSERT_TRUE(wxtest::waitUntil([&] { return probe->began.load() == 1; }, 60000));
    {
        testsupport::CWatchdog watchdog(120, "closing the page");
        view->detach();
    }
    EXPECT_FALSE(view->hasLoadThread());
    EXPECT_EQ(1u, server.targets().size());
}

// A news page closed while libjpeg decodes its picture (100 scans over 2048 x
// 2048, a comment after each: six blocks of input): libjpeg looks at the stop
// at its next row of blocks, so closing the page waits on no decoder. Before,
// libjpeg went on to the picture's end (a JPEG of 40,000 scans froze the
// window for most of a minute).
TEST_F(HTMLView, ClosingAPageEndsTheJpegBeingDecoded) {
    std::string const picture = file("news.jpg");
    std::string const bytes = picturetest::JpegOfEmptyScans(2048, 2048, 3, true, 100, 200);
    ASSERT_GT(bytes.size(), 5u * 4096);
    std::ofstream(picture.c_str(), std::ios::binary) << bytes;
    CHTTPServer server(Routes{{"/news.jpg", http::file(picture)}});
    ASSERT_TRUE(server.ok());
    P<CPausedJpegProbe> probe = zuvo::newObj<CPausedJpegProbe>();
    CProbeRegistration registration(probe.get());
    P<CProbeView> view = makeView();
    host->setVisible(true);
    std::string const page = "<html><body><img src=\"" + server.url("/news.jpg") + "\"/></body></html>";
    view->initFromString(page.c_str());
    // libjpeg has the header and the first scans.
    ASSERT_TRUE(wxtest::waitUntil([&] { return probe->paused.load(); }, 60000));
    {
        testsupport::CWatchdog watchdog(120, "closing the page");
        view->detach();
    }
    EXPECT_FALSE(view->hasLoadThread());
    EXPECT_TRUE(probe->finished.load());
    EXPECT_FALSE(probe->decoded.load());
    EXPECT_LE(probe->reads.load(), 3) << "libjpeg went on reading after the stop";
    // Not stopped, libjpeg reads the same picture to its end.
    P<CPausingStream> whole = zuvo::newObj<CPausingStream>(bytes, nullptr);
    EXPECT_TRUE(zuvo::newObj<zuvo::gui::format::jpg::CJPGLoader>()->tryLoadImage(*whole));
    EXPECT_TRUE(whole->isEndOfStream());
}

// The picture of a news page: 40,000 scans over 4096 x 4096 in 400 KB, each
// a walk of libjpeg over every block (a minute of its time). Refused once it
// is downloaded, its element keeps the placeholder.
TEST_F(HTMLView, AJpegOfMoreScansThanPicturesHaveIsRefusedOnceDownloaded) {
    std::string const picture = file("news.jpg");
    std::ofstream(picture.c_str(), std::ios::binary) << picturetest::JpegOfEmptyScans(4096, 4096, 3, true, 40000);
    CHTTPServer server(Routes{{"/news.jpg", http::file(picture)}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    long const before = processorMillis();
    view->initFromString(("<html><body><img src=\"" + server.url("/news.jpg") + "\"/></body></html>").c_str());
    ASSERT_TRUE(wxtest::waitUntil([&] { return view->getLoadNesting() == 0; }, 120000));
    EXPECT_LT(processorMillis() - before, 5000);
    int images = 0;
    EXPECT_EQ(0, imagesWithPicture(*view, images));
    EXPECT_EQ(1, images);
    EXPECT_EQ(1, trace->count("CHTMLView: Error loading ")) << ::testing::PrintToString(trace->lines());
    view->detach();
}
} // namespace
