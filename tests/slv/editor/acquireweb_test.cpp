// The web sources of the image acquisition dialog against a loopback server:
// addresses that load or fail, hostile downloads, abort while a download
// stalls, the copy's pieces and progress, and the 64 MiB limit.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sys/resource.h>

#include "AcquireFixtures.h"
#include "EditorFixtures.h"
#include "slv/StatusFrame.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/imagesources/EnterURLDialog.h"
#include "support/child_run.h"
#include "support/http_server.h"
#include "support/picture_files.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/URI.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"

using editortest::CDialogAnswers;
using slv::CAcquireImageDialog;
using acquiretest::Plain;
using acquiretest::Scratch;

namespace {

// The loopback server of the web sources: the scratch folder's files, and
// answers that announce more than they send (counted once sent).
class CServer {
public:
    CServer() : m_server(Routes()), port(m_server.port() > 0 ? m_server.port() : 0) {}
    wxString Url(char const* path) const { return wxString::Format("http://127.0.0.1:%d/%s", port, path); }
    // The answers that have sent what they send and fell silent; those of them
    // whose client has gone.
    int Stalls() const { return m_held->stalls; }
    int Closed() const { return m_held->closed; }

private:
    // The stalled answers hold their connection, sending nothing more, until
    // the client closes it (or the server ends).
    struct SHeld {
        std::atomic<int> stalls{0};
        std::atomic<int> closed{0};
    };

    std::map<std::string, testsupport::THTTPHandler> Routes() const {
        namespace http = testsupport::http;
        std::string const folder = editortest::ScratchFolder();
        std::shared_ptr<SHeld> const held = m_held;
        auto hold = [held](testsupport::CHTTPExchange& exchange) {
            ++held->stalls;
            exchange.waitForClose();
            ++held->closed;
        };
        auto announced = [hold](long long length, char fill) {
            std::string const sent = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" +
                                     std::string(100, fill);
            return [hold, sent](testsupport::CHTTPExchange& exchange) {
                if (exchange.send(sent)) hold(exchange);
            };
        };
        return {
            {"/empty", http::raw(http::response("200 OK", ""))},
            {"/big", [](testsupport::CHTTPExchange& exchange) {
                 std::string const block(1 << 20, 'y');
                 if (!exchange.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(65 << 20) + "\r\n\r\n")) return;
                 for (int i = 0; i < 65 && exchange.send(block); ++i) {
                 }
             }},
            // Not even the headers come.
            {"/silent", hold},
            {"/huge", announced(3LL << 30, 'x')},
            {"/slow", announced(100000, 'x')},
            {"*", [folder](testsupport::CHTTPExchange& exchange) {
                 http::file(folder + exchange.request().path())(exchange);
             }},
        };
    }

    std::shared_ptr<SHeld> const m_held = std::make_shared<SHeld>();
    testsupport::CHTTPServer m_server;

public:
    int const port;
};

// Answers the address dialog with the address, every other dialog with OK.
void AnswerAddress(CDialogAnswers& answers, wxString const& address) {
    answers.answer = [address](wxDialog* d) {
        if (auto* ask = dynamic_cast<slv::CEnterURLDialog*>(d)) ask->GetUrlTextCtrl()->SetValue(address);
        return wxID_OK;
    };
}

} // namespace

TEST(Sources, WebAddressesLoadFailLoudlyOrQuietly) {
    Plain(12, 7, *wxBLUE).SaveFile(wxString::FromUTF8(editortest::ScratchFolder() + "/blue.png"), wxBITMAP_TYPE_PNG);
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));

    AnswerAddress(answers, server.Url("blue.png"));
    dialog->GetEventHandler()->ProcessEvent(click);
    ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(12, 7));
    EXPECT_EQ(answers.titles.size(), 1u);
    wxBitmap* kept = dialog->GetAcquiredBitmap();

    for (wxString const& address : {server.Url("missing.png"), wxString("http://127.0.0.1:1/x.png")}) {
        answers.titles.clear();
        answers.messages.clear();
        AnswerAddress(answers, address);
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog->GetAcquiredBitmap(), kept) << address;
        ASSERT_EQ(answers.messages.size(), 2u) << address;
        EXPECT_EQ(answers.messages[1], "Image could not be loaded from the given location.");
    }
    // An empty body: nothing, no message.
    answers.titles.clear();
    AnswerAddress(answers, server.Url("empty"));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    EXPECT_EQ(answers.titles.size(), 1u);
    dialog->Destroy();
}


TEST(Sources, ADownloadedPngWithAChunkPastItsBytesIsNotDecoded) {
    wxMemoryOutputStream out;
    ASSERT_TRUE(Plain(12, 7, *wxBLUE).ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string png(out.GetLength(), '\0');
    out.CopyTo(&png[0], png.size());
    // libpng's own test file: after the header a chunk declaring 1 GiB with
    // four bytes of it, then IEND.
    std::string const huge = png.substr(0, 33) + std::string("\x40\0\0\0tEXt\0\0\0\0", 12) +
                             std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    auto block = [](std::string const& bytes) {
        return zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
    };
    wxImage const decoded = CAcquireImageDialog::DecodeDownloaded(*block(png)).image;
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(wxSize(12, 7), decoded.GetSize());
    // In a child: not decoded, and its peak memory grows by less than 10 MiB.
    childtest::SChildRun const run =
        childtest::RunInChild([&] { return CAcquireImageDialog::DecodeDownloaded(*block(huge)).image.IsOk() ? 1 : 0; });
    EXPECT_EQ(0, run.status) << "1: decoded";
    EXPECT_LT(run.growthKiB, 10 * 1024);
    // Through the web source the current picture stays.
    std::ofstream(editortest::ScratchFolder() + "/huge.png", std::ios::binary) << huge;
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    CDialogAnswers answers;
    AnswerAddress(answers, server.Url("huge.png"));
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    dialog->Destroy();
}

TEST(Sources, DownloadedHostilePicturesAreRefusedInLittleMemoryAndSaySo) {
    picturetest::InstallHandlers();
    struct {
        char const* name;
        std::string bytes;
        wxString message;
    } const downloads[] = {
        {"tga-header.png", picturetest::NonPictures()[0].bytes, "Image could not be loaded from the given location."},
        {"claims.jpg", picturetest::JpegClaiming(20000, 20000), graphics::PictureTooLargeText(20000, 20000)},
        {"claims.gif", picturetest::GifClaiming(16384, 16384), graphics::PictureTooLargeText(16384, 16384)},
    };
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    for (auto const& download : downloads) {
        SCOPED_TRACE(download.name);
        // Decoded in a child: refused, and its peak memory grows by less than
        // 32 MiB.
        zuvo::P<zuvo::CMemoryBlock> block =
            zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(download.bytes.size()), download.bytes.data());
        childtest::SChildRun const run = childtest::RunInChild(
            [&] { return CAcquireImageDialog::DecodeDownloaded(*block).image.IsOk() ? 1 : 0; });
        ASSERT_EQ(0, run.status) << "-1: ended by a signal, 1: decoded";
        EXPECT_LT(run.growthKiB, 32 * 1024);
        // Through the web source: the current picture stays and the user is
        // told after the address dialog.
        ASSERT_TRUE(picturetest::WriteFile(Scratch(download.name), download.bytes));
        CDialogAnswers answers;
        AnswerAddress(answers, server.Url(download.name));
        wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
        ASSERT_EQ(answers.messages.size(), 2u);
        EXPECT_EQ(answers.messages[1], download.message);
    }
    dialog->Destroy();
}

namespace {

// The calling thread's processor time.
long long CpuMillis() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

slv::CStatusFrame* ShownStatus() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* status = dynamic_cast<slv::CStatusFrame*>(window)) return status;
    return nullptr;
}

} // namespace

TEST(Sources, AbortEndsAStalledDownloadPromptlyQuietlyWhileEventsFlow) {
    // Two answers send headers and 100 bytes, then nothing; one sends nothing.
    // Each then holds its connection, sending nothing more, until the client
    // closes it: the download can only end by the abort, or by the client's
    // own limit for a silent server (60 s), which ends it with an error.
    struct SCase {
        char const* path;
        bool pulses;
    } const cases[] = {{"slow", false}, {"huge", true}, {"silent", true}};
    CServer server;
    ASSERT_NE(server.port, 0);
    for (SCase const& c : cases) {
        auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
        CDialogAnswers answers;
        AnswerAddress(answers, server.Url(c.path));
        int ticks = 0, stallTick = -1, abortTick = -1, paints = 0, range = -1, value = -1;
        bool pulsing = false, bound = false;
        std::chrono::steady_clock::time_point stalled, aborted;
        long long stallCpu = -1, stallWall = -1;
        int const stallsBefore = server.Stalls();
        int const closedBefore = server.Closed();
        int heldAtAbort = -1;
        wxTimer timer;
        // Every 50 ms. Once the answer has fallen silent (and, with a length
        // the bar counts, its 100 bytes show), five more ticks come, then the
        // user presses Abort.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            slv::CStatusFrame* status = ShownStatus();
            if (status == nullptr) return;
            if (!bound) {
                bound = true;
                status->Bind(wxEVT_PAINT, [&](wxPaintEvent& paint) {
                    ++paints;
                    paint.Skip();
                });
            }
            status->Refresh();
            ++ticks;
            if (abortTick >= 0) return;
            pulsing = status->IsPulsing();
            if (auto* gauge = dynamic_cast<wxGauge*>(status->FindWindow(XRCID("ProgressBar")))) {
                range = gauge->GetRange();
                value = gauge->GetValue();
            }
            if (stallTick < 0) {
                if (server.Stalls() == stallsBefore || (!c.pulses && value != 100)) return;
                stallTick = ticks;
                stalled = std::chrono::steady_clock::now();
                stallCpu = CpuMillis();
                return;
            }
            if (ticks < stallTick + 5) return;
            abortTick = ticks;
            aborted = std::chrono::steady_clock::now();
            stallCpu = CpuMillis() - stallCpu;
            stallWall = std::chrono::duration_cast<std::chrono::milliseconds>(aborted - stalled).count();
            // The server still holds the connection the client keeps open.
            heldAtAbort = server.Stalls() - stallsBefore - (server.Closed() - closedBefore);
            wxCommandEvent abort(wxEVT_BUTTON, XRCID("AbortButton"));
            status->GetEventHandler()->ProcessEvent(abort);
        });
        long long afterAbort = -1;
        wxTheApp->CallAfter([&] {
            timer.Start(50);
            wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
            dialog->GetEventHandler()->ProcessEvent(click);
            timer.Stop();
            afterAbort = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                               aborted)
                             .count();
            wxCommandEvent cancel(wxEVT_BUTTON, XRCID("CancelButton"));
            dialog->GetEventHandler()->ProcessEvent(cancel);
        });
        EXPECT_EQ(dialog->DoModal(), nullptr);
        // Events flowed while the download waited: five ticks of the timer
        // after it fell silent, and the status window painted.
        ASSERT_GE(abortTick, 6) << c.path << ": the answer never fell silent";
        EXPECT_GE(paints, 1) << c.path;
        // The abort ended the download: the server held its connection when
        // it came and sends nothing before the client goes, and no limit of
        // the client's ended it (that would have told the user of an error).
        EXPECT_EQ(heldAtAbort, 1) << c.path;
        EXPECT_EQ(answers.titles.size(), 1u) << c.path << ": a message besides the address dialog";
        // The client closed the connection it held.
        EXPECT_TRUE(editortest::SpinUntil([&] { return server.Closed() == closedBefore + 1; }, 60000)) << c.path;
        RecordProperty(std::string(c.path) + "AfterAbortMs", static_cast<int>(afterAbort));
        RecordProperty(std::string(c.path) + "TicksAfterAbort", ticks - abortTick);
        // Waiting for the silent server does not keep a processor busy: the
        // thread's processor time while it waited is well below the time it
        // waited (a busy wait would take all it was given).
        RecordProperty(std::string(c.path) + "StallCpuMs", static_cast<int>(stallCpu));
        RecordProperty(std::string(c.path) + "StallWallMs", static_cast<int>(stallWall));
        EXPECT_LT(stallCpu, stallWall * 6 / 10) << c.path;
        EXPECT_EQ(pulsing, c.pulses) << c.path;
        if (!c.pulses) {
            EXPECT_EQ(range, 100000) << c.path;
            EXPECT_EQ(value, 100) << c.path;
        }
        // No image, the window gone.
        EXPECT_EQ(dialog->GetAcquiredBitmap(), nullptr) << c.path;
        EXPECT_EQ(ShownStatus(), nullptr) << c.path;
        dialog->Destroy();
    }
}

TEST(Sources, AbortIsSeenOutsideARunningLoopToo) {
    // The answer holds its connection after 100 bytes until the client goes:
    // only the abort, which a timer gives through the loop the copy makes
    // active, ends the download before the client's 60 s limit for a silent
    // server, which would end it with an error.
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    auto* status = new slv::CStatusFrame(dialog, true, true);
    status->Show();
    zuvo::P<zuvo::ISignal> abort = status->GetSignal();
    int heldAtAbort = -1;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (server.Stalls() == 0) return;
        heldAtAbort = server.Stalls() - server.Closed();
        timer.Stop();
        abort->set();
    });
    timer.Start(50);
    wxString const address = server.Url("slow");
    zuvo::CURI uri(zuvo::toStringObject(address.wc_str(), static_cast<int>(address.length())));
    CDialogAnswers answers;
    zuvo::P<zuvo::IMemoryBlock> block = dialog->DownloadFile(uri, status);
    timer.Stop();
    EXPECT_FALSE(block);
    EXPECT_EQ(heldAtAbort, 1) << "the abort came while the server held the connection";
    EXPECT_TRUE(answers.titles.empty());
    EXPECT_TRUE(editortest::SpinUntil([&] { return server.Closed() == 1; }, 60000));
    delete status;
    dialog->Destroy();
}

namespace {

// Gives `size` bytes (endless for -1) in pieces of what is asked, noting each
// asked count; announces `length`.
class CPieces : public zuvo::CObject, public virtual zuvo::IInStream {
public:
    CPieces(long long size, long long length) : m_size(size), m_length(length) {}
    long long getPosition() const override { return given; }
    long long getLength() const override { return m_length; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return zuvo::PCT<zuvo::IURI>(); }
    int readAvailable(void* buffer, int count) override {
        asked.push_back(count);
        long long const left = m_size < 0 ? count : m_size - given;
        int const n = static_cast<int>(std::min<long long>(count, left));
        std::memset(buffer, 'z', static_cast<size_t>(n));
        given += n;
        return n;
    }
    int read(void* buffer, int count) override { return readAvailable(buffer, count); }
    int readLax(void* buffer, int count) override { return readAvailable(buffer, count); }
    int skip(int) override { return 0; }
    int skipLax(int) override { return 0; }
    int skipAvailable(int) override { return 0; }
    bool isEndOfStream() const override { return m_size >= 0 && given >= m_size; }

    std::vector<int> asked;
    long long given = 0;

private:
    long long m_size;
    long long m_length;
};

} // namespace

TEST(Sources, CopyReadsPiecesOf16384AndCountsProgressInBytes) {
    struct SCase {
        long long size;
        size_t reads;
    } const cases[] = {{0, 0}, {16384, 1}, {40000, 3}};
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    for (SCase const& c : cases) {
        for (bool withStatus : {false, true}) {
            CPieces in(c.size, c.size);
            zuvo::P<zuvo::CMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>();
            zuvo::P<zuvo::CMemoryIOStream> out = zuvo::newObj<zuvo::CMemoryIOStream>(block.get());
            slv::CStatusFrame* status = withStatus ? new slv::CStatusFrame(dialog, true, true) : nullptr;
            EXPECT_TRUE(dialog->CopyData(in, *out, status)) << c.size;
            EXPECT_EQ(block->getSize(), c.size);
            EXPECT_EQ(in.asked, std::vector<int>(c.reads, 16384)) << c.size;
            if (status != nullptr) {
                auto* gauge = dynamic_cast<wxGauge*>(status->FindWindow(XRCID("ProgressBar")));
                ASSERT_NE(gauge, nullptr);
                EXPECT_FALSE(status->IsPulsing());
                EXPECT_EQ(gauge->GetRange(), c.size);
                EXPECT_EQ(gauge->GetValue(), c.size);
                delete status;
            }
        }
    }
    dialog->Destroy();
}

TEST(Sources, DownloadsStopAt64MiB) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    // An endless stream: exactly 64 MiB are taken, then the copy fails.
    CPieces endless(-1, -1);
    zuvo::P<zuvo::CMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>();
    zuvo::P<zuvo::CMemoryIOStream> out = zuvo::newObj<zuvo::CMemoryIOStream>(block.get());
    EXPECT_THROW(dialog->CopyData(endless, *out, nullptr), zuvo::CStreamError);
    EXPECT_EQ(block->getSize(), CAcquireImageDialog::MaxDownloadBytes);
    EXPECT_EQ(CAcquireImageDialog::MaxDownloadBytes, 64LL * 1024 * 1024);
    block = nullptr;
    out = nullptr;

    // 65 MiB from a server: the message, no image.
    CServer server;
    ASSERT_NE(server.port, 0);
    CDialogAnswers answers;
    AnswerAddress(answers, server.Url("big"));
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->GetAcquiredBitmap(), nullptr);
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[1], "Image could not be loaded from the given location.");
    dialog->Destroy();
}

