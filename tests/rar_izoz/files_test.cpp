// Path texts, folders, copying with cancel and progress, downloads of files
// and message boxes.
#include <atomic>
#include <chrono>
#include <thread>

#include "rar_izoz/core/Files.h"
#include "rar_izoz/support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/net/http/HTTPInStream.h"
#include "zuvo/services/WorkerManager.h"

namespace {

using httptest::CRecordingOutStream;
using httptest::CScriptInStream;
using izoztest::CScratch;
using izoztest::CStepWatch;
using izoztest::str;
using izoztest::utf8;
using zuvo::P;
using zuvo::String;

// ---------------------------------------------------------------- path texts

TEST(PathTexts, Table) {
    struct SCase {
        char const* path;
        bool ends;
        char const* ensured;
        char const* cut;
    };
    SCase const cases[] = {
        {"", false, "\\", ""},
        {"abc", false, "abc\\", "abc"},
        {"abc/", true, "abc/", "abc"},
        {"abc\\", true, "abc\\", "abc"},
        {"abc//", true, "abc//", "abc/"},
        {"/", true, "/", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.ends, rar_izoz::endsWithPathSeparator(String(c.path)));
        EXPECT_EQ(c.ensured, utf8(rar_izoz::ensureEndsWithPathSeparator(String(c.path))));
        EXPECT_EQ(c.cut, utf8(rar_izoz::cutOffPathSeparator(String(c.path))));
    }
}

TEST(PathTexts, Joins) {
    struct SCase {
        char const* first;
        char const* second;
        char const* path;
        char const* key;
    };
    SCase const cases[] = {
        {"", "b", "b", "\\b"},
        {"a", "", "a", "a"},
        {"a/", "/b", "a//b", "a/\\/b"},
        {"a", "b", "a\\b", "a\\b"},
        {"a\\", "b", "a\\b", "a\\\\b"},
        {"", "", "", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        EXPECT_EQ(c.path, utf8(rar_izoz::pathJoin(String(c.first), String(c.second))));
        EXPECT_EQ(c.key, utf8(rar_izoz::joinRegKeys(String(c.first), String(c.second))));
    }
}

TEST(Folders, CreateDirectoryReportsFailureAsFalse) {
    CScratch scratch;
    // The platform's system service offers no folder creation.
    EXPECT_FALSE(rar_izoz::CreateDirectoryU(str(scratch.path("made"))));
    EXPECT_FALSE(izoztest::fileExists(scratch.path("made")));
}

// ---------------------------------------------------------------- copying

class CCounter : public zuvo::CObject {
public:
    void tick() { ++ticks; }
    std::atomic<int> ticks{0};
};

TEST(CopyData, PassesReadsWritesProgressAndSteps) {
    struct SCase {
        size_t size;
        std::vector<int> writes;
        int progress;
        int steps;
    };
    SCase const cases[] = {
        {0, {}, 0, 0},
        {16384, {16384}, 1, 0},
        {20000, {16384, 3616}, 2, 1},
        {40000, {16384, 16384, 7232}, 3, 1},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.size);
        std::string data(c.size, '\0');
        for (size_t i = 0; i < c.size; ++i) data[i] = static_cast<char>(i * 7 + 3);
        P<CScriptInStream> in = zuvo::newObj<CScriptInStream>(data);
        P<CRecordingOutStream> out = zuvo::newObj<CRecordingOutStream>();
        P<CCounter> counter = zuvo::newObj<CCounter>();
        zuvo::TDelegate0V progress(counter.get(), &CCounter::tick, false);
        CStepWatch watch;
        EXPECT_TRUE(rar_izoz::copyData(*in, *out, nullptr, &progress));
        EXPECT_EQ(static_cast<int>(c.writes.size()), in->reads);
        EXPECT_EQ(c.writes, out->calls);
        EXPECT_EQ(data, out->written);
        EXPECT_EQ(c.progress, counter->ticks.load());
        EXPECT_EQ(c.steps, watch.counter->steps.load());
    }
}

TEST(CopyData, OffTheGUIThreadNoWorkerStep) {
    std::string const data(20000, 'x');
    P<CScriptInStream> in = zuvo::newObj<CScriptInStream>(data);
    P<CRecordingOutStream> out = zuvo::newObj<CRecordingOutStream>();
    CStepWatch watch;
    bool complete = false;
    std::thread worker([&] { complete = rar_izoz::copyData(*in, *out, nullptr, nullptr); });
    worker.join();
    EXPECT_TRUE(complete);
    EXPECT_EQ(data, out->written);
    EXPECT_EQ(0, watch.counter->steps.load());
}

TEST(CopyData, CancelStopsBeforeTheFirstRead) {
    P<zuvo::ISignal> cancel = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    cancel->set();
    P<CScriptInStream> in = zuvo::newObj<CScriptInStream>(std::string(100, 'a'));
    P<CRecordingOutStream> out = zuvo::newObj<CRecordingOutStream>();
    P<CCounter> counter = zuvo::newObj<CCounter>();
    zuvo::TDelegate0V progress(counter.get(), &CCounter::tick, false);
    EXPECT_FALSE(rar_izoz::copyData(*in, *out, cancel, &progress));
    EXPECT_EQ(0, in->reads);
    EXPECT_TRUE(out->calls.empty());
    EXPECT_EQ(0, counter->ticks.load());

    // An input at its end is complete whatever the signal says.
    P<CScriptInStream> empty = zuvo::newObj<CScriptInStream>(std::string());
    EXPECT_TRUE(rar_izoz::copyData(*empty, *out, cancel, nullptr));
}

TEST(CopyData, WaitingInputOffTheGUIThreadDoesNotSpin) {
    // Nothing has arrived yet; the data come after 300 ms.
    P<CScriptInStream> in = zuvo::newObj<CScriptInStream>(std::string(10, 'z'), false);
    in->arrived = 0;
    P<CRecordingOutStream> out = zuvo::newObj<CRecordingOutStream>();
    P<zuvo::ISignal> cancel = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    P<CCounter> counter = zuvo::newObj<CCounter>();
    zuvo::TDelegate0V progress(counter.get(), &CCounter::tick, false);
    bool complete = true;
    auto const start = std::chrono::steady_clock::now();
    std::thread worker([&] { complete = rar_izoz::copyData(*in, *out, cancel, &progress); });
    // A few passes, however busy the machine is.
    while (counter->ticks < 5 && std::chrono::steady_clock::now() < start + std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    cancel->set();
    worker.join();
    auto const millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(complete);
    // About one pass per 10 ms, not thousands.
    EXPECT_GE(counter->ticks.load(), 5);
    EXPECT_LE(counter->ticks.load(), 10 + millis / 5) << millis << " ms";
}

// ---------------------------------------------------------------- streams and file downloads

TEST(Streams, SchemeChoosesTheStream) {
    P<zuvo::IInStream> http = rar_izoz::createInStream(zuvo::CURI(String("HTTP://127.0.0.1:9/x")));
    EXPECT_NE(nullptr, zuvo::tryCast<zuvo::net::CHTTPInStream>(http.get()));
    P<zuvo::IInStream> https = rar_izoz::createInStream(zuvo::CURI(String("Https://127.0.0.1:9/x")));
    EXPECT_NE(nullptr, zuvo::tryCast<zuvo::net::CHTTPInStream>(https.get()));
    EXPECT_THROW(rar_izoz::createInStream(zuvo::CURI(String("ftp://127.0.0.1/x"))), zuvo::CFileNotFoundError);
}

std::vector<unsigned char> someBytes(size_t size) {
    std::vector<unsigned char> bytes(size);
    uint32_t x = 2463534242u;
    for (unsigned char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x);
    }
    return bytes;
}

std::string readAll(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Downloads, FileToFileAndToMemory) {
    CScratch scratch;
    std::vector<unsigned char> const bytes = someBytes(50000);
    std::string const content(bytes.begin(), bytes.end());
    izoztest::writeText(scratch.path("source.bin"), content);
    izoztest::writeText(scratch.path("target.bin"), std::string(80000, 'o'));

    P<zuvo::IURI> source = izoztest::fileURI(scratch.path("source.bin"));
    P<zuvo::IURI> target = izoztest::fileURI(scratch.path("target.bin"));
    EXPECT_TRUE(rar_izoz::downloadFile(*source, *target, nullptr, nullptr));
    // An existing target is emptied first.
    EXPECT_EQ(content, readAll(scratch.path("target.bin")));

    P<zuvo::IMemoryBlock> block = rar_izoz::downloadFile(*source, nullptr, nullptr);
    ASSERT_FALSE(block.isNull());
    ASSERT_EQ(static_cast<int>(content.size()), block->getSize());
    EXPECT_EQ(content, std::string(static_cast<char const*>(block->getData()), content.size()));

    // A limit below the size refuses the file.
    EXPECT_THROW(rar_izoz::downloadFile(*source, nullptr, nullptr, 49999), zuvo::CStreamError);
    P<zuvo::IMemoryBlock> exact = rar_izoz::downloadFile(*source, nullptr, nullptr, 50000);
    EXPECT_EQ(50000, exact->getSize());

    P<zuvo::IURI> missing = izoztest::fileURI(scratch.path("missing.bin"));
    EXPECT_THROW(rar_izoz::downloadFile(*missing, nullptr, nullptr), zuvo::CFileNotFoundError);
}

TEST(Downloads, CancelledBeforehand) {
    CScratch scratch;
    izoztest::writeText(scratch.path("source.bin"), std::string(1000, 's'));
    P<zuvo::IURI> source = izoztest::fileURI(scratch.path("source.bin"));
    P<zuvo::IURI> target = izoztest::fileURI(scratch.path("target.bin"));
    P<zuvo::ISignal> cancel = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    cancel->set();
    EXPECT_TRUE(rar_izoz::downloadFile(*source, cancel, nullptr).isNull());
    EXPECT_FALSE(rar_izoz::downloadFile(*source, *target, cancel, nullptr));
    EXPECT_EQ("", readAll(scratch.path("target.bin")));
}

// ---------------------------------------------------------------- message boxes

TEST(MessageBoxes, GoThroughTheFactoryCaptionFirst) {
    izoztest::CRecordingMessageBoxFactory& factory = izoztest::recordingFactory();
    factory.calls.clear();
    factory.answer = 2;
    EXPECT_EQ(2, rar_izoz::messageBox(nullptr, String("The text"), String("The caption"),
                                      zuvo::gui::IMessageBox::BoxTypeError, 0));
    // A window the factory only passes on.
    int marker = 0;
    zuvo::gui::IWindow* parent = reinterpret_cast<zuvo::gui::IWindow*>(&marker);
    factory.answer = 3;
    EXPECT_EQ(3, rar_izoz::messageBox(parent, String("Question"), String("Title"),
                                      zuvo::gui::IMessageBox::BoxTypeQuestion, 2));
    ASSERT_EQ(2u, factory.calls.size());
    EXPECT_FALSE(factory.calls[0].hasOwner);
    EXPECT_EQ("The caption", factory.calls[0].caption);
    EXPECT_EQ("The text", factory.calls[0].text);
    EXPECT_EQ(3, factory.calls[0].type);
    EXPECT_EQ(0, factory.calls[0].buttons);
    EXPECT_TRUE(factory.calls[1].hasOwner);
    EXPECT_EQ(parent, factory.calls[1].owner);
    EXPECT_EQ("Title", factory.calls[1].caption);
    EXPECT_EQ(1, factory.calls[1].type);
    EXPECT_EQ(2, factory.calls[1].buttons);
}

} // namespace
