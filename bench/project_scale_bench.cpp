// Projects in proportion to their content. A project designed with a shipped
// theme on every item of every target (four track tables), filled with the
// files of a data disc (500, 5,000 and 20,000), saved and opened again: the
// fill, the save and the open each measured in processor time (the machine
// may be busy), with the wall time beside it and the growth of the peak
// memory that each took. Meant: 5,000 files within 10 times the time and
// memory of 500, 20,000 within 4.5 times 5,000, and every file opens again
// with its content intact; the end of the program after the open (the
// project given back) within 2 s. Beside them the peer of the open and of
// the opened project saved again unchanged: every entry of the same file
// read and inflated with zlib (and by `unzip -p`, where it is installed);
// meant: the open and the save again within 4 times the peer. The shipped
// themes applied ten times to the jewel case's track list of such a project
// as the page editor applies them, and undone ten times: the first apply
// within the save of the same project, the first undo within the apply, the
// memory held after ten applies and ten undos within 1.1 times that after
// the first, and a close of the project within 2 s (what the tables leave
// to the idle time is measured beside it). Then the small crafted projects of
// tests/fuzz/regressions/project/ that cost minutes and gigabytes before,
// each opened and painted (or refused with the reason); meant: within 2 s of
// processor time and 512 MiB. And the padded projects of 1, 2 and 4 MB of
// tests/fuzz/make_padded.py, and those of 1, 2, 4 and 16 MB at and just past
// the rate of one document (make_padded.py --rate), one text of 4,000
// paragraphs named by 1, 3 and 50 text elements (make_padded.py --named),
// and 16 and 50 such texts each named once (--texts), beside the program's
// own projects of 8 and 20 of its densest texts (4,096 lines of one letter),
// whose peak memory a byte of the file is printed beside that of the real
// projects. And a text of as
// many characters as a text may hold painted as the editor paints it: every
// repaint within a frame's time (16 ms), the first within a small multiple
// of it.
//
// Every row runs in a program of its own (this one, started again with
// "--child"), with its own connection to the display: a child that is only
// forked would share the parent's. The ratios are printed at the end of the
// run. Needs a display (run it under xvfb-run), in a Release build. For a
// profile of one step: bench_project_scale --child fill_and_save 500 FILE,
// then --child open 500 FILE.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "cdaccess/Volume.h"
#include "check.h"
#include "child_app.h"
#include "child_measure.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/TableRowsRelease.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/View.h"
#include "slv/Content.h"
#include "slv/ContentIds.h"
#include "slv/content/ContentGridTable.h"
#include "slv/disc/MacDisc.h"
#include "slv/document/ChangeDesignOperations.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/project/GrownProject.h"
#include "support/build_paths.h"
#include "support/loop_watch.h"
#include "support/temp_folder.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

extern char** environ;

namespace {

// ------------------------------------------------------------------ child

using benchchild::CpuSeconds;
using benchchild::PeakKiB;

// What a step took: processor and wall time, and how far the peak memory
// grew; written as NAME_cpu_s, NAME_wall_s and NAME_MiB.
class CStep {
public:
    explicit CStep(std::string name)
        : m_name(std::move(name)), m_cpu(CpuSeconds()), m_wall(std::chrono::steady_clock::now()), m_peak(PeakKiB()) {}
    void Done() {
        std::printf("%s_cpu_s=%.6f\n%s_wall_s=%.6f\n%s_MiB=%.3f\n", m_name.c_str(), CpuSeconds() - m_cpu,
                    m_name.c_str(), std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(),
                    m_name.c_str(), (PeakKiB() - m_peak) / 1024.0);
    }

private:
    std::string m_name;
    double m_cpu;
    std::chrono::steady_clock::time_point m_wall;
    long m_peak;
};

// An order-independent fingerprint would hide lost rows: a running hash.
std::string Fingerprint(std::vector<std::string> const& lines) {
    unsigned long long hash = 1469598103934665603ull;
    for (std::string const& line : lines) {
        for (char c : line) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 10u) * 1099511628211ull;
    }
    return std::to_string(lines.size()) + ":" + std::to_string(hash);
}

// The XML the zip file holds, and its entries.
void PrintZipContent(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    long long bytes = 0;
    long long entries = 0;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        ++entries;
        if (entry->GetName().EndsWith(".xml")) bytes += entry->GetSize();
        delete entry;
    }
    struct stat info;
    benchCheck(stat(path.c_str(), &info) == 0, "save", "no file");
    std::printf("file_MiB=%.3f\nentries=%lld\nxml_per_file_byte=%.3f\n", static_cast<double>(info.st_size) / (1 << 20),
                entries, static_cast<double>(bytes) / static_cast<double>(info.st_size));
}

std::string ThemeFile() {
    return buildpaths::sourceDir() + "/data/themes/Classic.slvtheme";
}

// Grows the project and saves it.
void FillAndSave(int files, std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    benchCheck(project && grown::TrackTableCount(*project) == 4, "fill", "not four track tables");
    CStep fill("fill");
    grown::ImportDataDisc(*project, files);
    fill.Done();
    CStep save("save");
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
    save.Done();
    std::printf("text=%s\n", Fingerprint(grown::ContentLines(*project)).c_str());
    PrintZipContent(path);
}

uint32_t Le32(unsigned char const* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

unsigned Le16(unsigned char const* p) {
    return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
}

// The peer of the open and the save: every entry of the file read and
// inflated, its checksum taken, as `unzip -p` does, with zlib alone.
void InflateEveryEntry(std::string const& path) {
    CStep peer("peer");
    std::vector<unsigned char> file;
    {
        FILE* in = std::fopen(path.c_str(), "rbe");
        benchCheck(in != nullptr, "peer", "no file");
        unsigned char buffer[1 << 16];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) file.insert(file.end(), buffer, buffer + got);
        std::fclose(in);
    }
    size_t end = file.size() >= 22 ? file.size() - 22 : 0;
    while (end > 0 && Le32(&file[end]) != 0x06054b50u) --end;
    benchCheck(Le32(&file[end]) == 0x06054b50u, "peer", "no end record");
    unsigned long long entries = Le16(&file[end + 10]);
    size_t at = Le32(&file[end + 16]);
    if (entries == 0xFFFF && end >= 20 && Le32(&file[end - 20]) == 0x07064b50u) {
        // The zip64 end record, past 65,535 entries.
        size_t const record = Le32(&file[end - 12]);
        benchCheck(record + 56 <= file.size() && Le32(&file[record]) == 0x06064b50u, "peer", "no zip64 end");
        entries = Le32(&file[record + 32]) | static_cast<unsigned long long>(Le32(&file[record + 36])) << 32;
        at = Le32(&file[record + 48]);
    }
    z_stream stream{};
    benchCheck(inflateInit2(&stream, -MAX_WBITS) == Z_OK, "peer", "no inflater");
    std::vector<unsigned char> out;
    unsigned long long bytes = 0;
    for (unsigned long long i = 0; i < entries; ++i) {
        benchCheck(at + 46 <= file.size() && Le32(&file[at]) == 0x02014b50u, "peer", "damaged directory");
        unsigned const method = Le16(&file[at + 10]);
        uint32_t const crc = Le32(&file[at + 16]);
        size_t const packed = Le32(&file[at + 20]);
        size_t const size = Le32(&file[at + 24]);
        size_t const local = Le32(&file[at + 42]);
        at += 46 + Le16(&file[at + 28]) + Le16(&file[at + 30]) + Le16(&file[at + 32]);
        size_t const data = local + 30 + Le16(&file[local + 26]) + Le16(&file[local + 28]);
        out.resize(size + 1);
        if (method == 8) {
            inflateReset(&stream);
            stream.next_in = &file[data];
            stream.avail_in = static_cast<uInt>(packed);
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            benchCheck(inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == size, "peer",
                       "an entry does not inflate");
        } else {
            std::memcpy(out.data(), &file[data], size);
        }
        benchCheck(crc32(crc32(0L, Z_NULL, 0), out.data(), static_cast<uInt>(size)) == crc, "peer", "a checksum");
        bytes += size;
    }
    inflateEnd(&stream);
    peer.Done();
    std::printf("peer_entries=%llu\npeer_bytes=%llu\ntext=%llu entries\n", entries, bytes, entries);
}

// The entries of a zip file, each name with a hash of its bytes, in order.
std::vector<std::string> EntryHashes(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    std::vector<std::string> hashes;
    std::vector<char> bytes(1 << 16);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        unsigned long long hash = 1469598103934665603ull;
        while (zip.Read(bytes.data(), bytes.size()).LastRead() > 0) {
            for (size_t i = 0; i < zip.LastRead(); ++i)
                hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
        }
        hashes.push_back(std::string(entry->GetInternalName().utf8_str()) + ":" + std::to_string(hash));
        delete entry;
    }
    return hashes;
}

// Opens the file that FillAndSave wrote, and saves it again unchanged (its
// entries must hold the same bytes).
void Open(std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    CStep open("open");
    try {
        project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
    } catch (zuvo::CException const& error) {
        std::printf("text=refused: %s\n", std::string(wxutil::toWXString(error.getText()).utf8_str()).c_str());
        return;
    }
    open.Done();
    std::printf("text=%s\n", Fingerprint(grown::ContentLines(*project)).c_str());
    std::string const again = path + ".again.slvprj";
    CStep resave("resave");
    project->SaveToFile(wxFileName(wxString::FromUTF8(again)));
    resave.Done();
    // The texts of text elements are written as their rich texts write
    // them (without empty attributes); those of the cells as read.
    std::vector<std::string> const first = EntryHashes(path);
    std::vector<std::string> const second = EntryHashes(again);
    size_t changed = first.size() == second.size() ? 0 : std::max(first.size(), second.size());
    for (size_t i = 0; i < first.size() && i < second.size(); ++i) changed += first[i] != second[i] ? 1 : 0;
    std::printf("resaved_entries_changed=%zu\n", changed);
    unlink(again.c_str());
    // The program's end: the project given back.
    CStep quit("quit");
    project = nullptr;
    quit.Done();
    std::printf("quit_left_rows=%zu\n", graphics::CTableRowsRelease::Get().GetPendingRows());
}

// A typed folder of empty files imported as the content page imports it
// (read as a disc's top folder, into a content, into the page's rows), into
// a new project or one of a shipped theme on every item (four track
// tables); then what the program's quit does with it: the page's rows
// written into the project and its designs filled, the rows and the project
// given back.
void ImportAndQuit(std::string const& typed, bool themed, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = themed ? grown::ThemedProject(ThemeFile()) : zuvo::P<slv::CProject>(zuvo::newObj<slv::CProject>());
    benchCheck(project && grown::TrackTableCount(*project) == (themed ? 4 : 0), "import", "not the track tables");
    zuvo::String const path = zuvo::toStringObjectFromUTF8(typed.data(), static_cast<int>(typed.size()));
    std::unique_ptr<slv::CContentGridTable> rows(new slv::CContentGridTable());
    {
        CStep import("import");
        zuvo::P<cdaccess::CVolume> volume = zuvo::newObj<cdaccess::CVolume>(zuvo::String(""), path, path);
        zuvo::P<slv::CMacDisc> disc = zuvo::newObj<slv::CMacDisc>(volume.get());
        disc->LoadItems();
        zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>(disc.get());
        rows->ReadFromContent(*content);
        import.Done();
    }
    // In two steps, what the project holds written out between them.
    CStep fill("quit_fill");
    rows->WriteToContent(*project->GetContent());
    project->ReplaceFields();
    fill.Done();
    std::printf("text=%s\n", Fingerprint(grown::ContentLines(*project)).c_str());
    CStep release("quit_release");
    rows.reset();
    project = nullptr;
    release.Done();
}

// The memory the program holds now (not what it once took): what malloc
// gave out and did not get back.
double InUseMiB() {
    struct mallinfo2 const info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

std::string ShippedTheme(char const* name) {
    return buildpaths::sourceDir() + "/data/themes/" + name + ".slvtheme";
}

// The item of the jewel case whose page holds a track table.
zuvo::P<slv::CItem> TrackListItem(slv::CProject& project) {
    zuvo::P<slv::CDocument> document = project.GetDocument(slv::TargetTypeJewelCase);
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<slv::CItem> item = document->GetItem(i);
        zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
        for (int e = 0; e < page->GetItemCount(); ++e)
            if (dynamic_cast<slv::CGraphicTableContent*>(page->GetItem(e).get()) != nullptr) return item;
    }
    return nullptr;
}

// The shipped themes applied to the jewel case's track list as the page
// editor applies them (one undoable operation each, in its history): the
// first apply and the first undo measured, the memory held after the first
// apply and after ten applies and ten undos; then the project closed as a
// new project starts (the history given back too).
void ApplyAndUndo(int files, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    benchCheck(project && grown::TrackTableCount(*project) == 4, "apply", "not four track tables");
    grown::ImportDataDisc(*project, files);
    zuvo::P<slv::CItem> item = TrackListItem(*project);
    benchCheck(item, "apply", "no track list on the jewel case");
    std::vector<zuvo::P<slv::CTheme>> themes;
    for (char const* name : {"Ocean", "Midnight", "Sunset", "Classic"}) {
        zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
        benchCheck(theme->LoadFromFile(wxFileName(wxString::FromUTF8(ShippedTheme(name))), nullptr, false), "apply",
                   "a shipped theme did not load");
        themes.push_back(theme);
    }
    zuvo::P<graphics::components::COperationHistory> history =
        zuvo::newObj<graphics::components::COperationHistory>();
    auto apply = [&](int k) {
        zuvo::P<slv::COperationChangeTheme> operation =
            zuvo::newObj<slv::COperationChangeTheme>(item->GetGraphicDocument().get(), "Change theme");
        operation->SetItem(item.get());
        operation->SetTheme(themes[static_cast<size_t>(k) % themes.size()].get());
        operation->SetContent(project->GetContent().get());
        benchCheck(history->Do(operation.get()), "apply", "the theme was not applied");
    };
    double const before = InUseMiB();
    CStep first("apply");
    apply(0);
    first.Done();
    // The page drawn as the editor draws it after the apply.
    {
        wxBitmap canvas(900, 900);
        wxMemoryDC dc(canvas);
        graphics::SViewContext context(&dc, nullptr);
        context.matrix = graphics::Scale(3, 3);
        context.viewTarget = graphics::ViewTargetEditor;
        CStep paint("apply_paint");
        item->GetGraphicDocument()->PaintTo(context);
        paint.Done();
    }
    graphics::CTableRowsRelease::Get().ReleaseAll();
    double const afterFirst = InUseMiB() - before;
    for (int k = 1; k < 10; ++k) apply(k);
    CStep undo("undo");
    benchCheck(history->Undo(), "undo", "nothing undone");
    undo.Done();
    for (int k = 1; k < 10; ++k) benchCheck(history->Undo(), "undo", "nothing undone");
    // What the program gives back while it is idle, given back now.
    graphics::CTableRowsRelease::Get().ReleaseAll();
    malloc_trim(0);
    double const afterAll = InUseMiB() - before;
    std::printf("first_apply_held_MiB=%.3f\nten_applies_undone_held_MiB=%.3f\n", afterFirst, afterAll);
    std::printf("text=%s\n", Fingerprint(grown::ContentLines(*project)).c_str());
    CStep close("close");
    history->Clear();
    project->NewProject();
    close.Done();
    // Then given back while the program is idle.
    CStep idle("close_idle");
    graphics::CTableRowsRelease::Get().ReleaseAll();
    idle.Done();
}

// Every design of the project painted once, at about the size the editor
// shows a page.
void PaintDesigns(slv::CProject& project) {
    wxBitmap canvas(900, 900);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(3, 3);
    for (int target = 0; target < slv::CProject::TargetCount; ++target) {
        zuvo::P<slv::CDocument> document = project.GetDocument(static_cast<slv::TargetType>(target));
        if (!document->GetDesign()) continue;
        for (int item = 0; item < document->GetItemCount(); ++item)
            document->GetItem(item)->GetGraphicDocument()->PaintTo(context);
    }
}

// A project of the shipped theme whose disc label holds `texts` texts of as
// many lines of one letter as a text may hold, the densest texts the program
// makes, saved.
void DenseTexts(int texts, std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    benchCheck(bool(project), "dense_texts", "no project");
    wxString lines;
    for (size_t i = 1; i < graphics::MaxRichTextParagraphs; ++i) lines += "a\n";
    lines += "a";
    zuvo::P<graphics::CGraphicDocument> label =
        project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 0; i < texts; ++i) {
        zuvo::P<graphics::CGraphicText> element = zuvo::newObj<graphics::CGraphicText>();
        element->SetRawText(lines, false);
        element->SetSize(graphics::SSize(100, 100));
        element->SetCenter(graphics::SPoint(60, 60));
        label->Add(element.get());
    }
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
    PrintZipContent(path);
}

// A crafted project opened and painted, or refused.
void Crafted(std::string const& path) {
    CStep step("crafted");
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    std::string text;
    try {
        project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
        PaintDesigns(*project);
        text = "opened and painted";
    } catch (zuvo::CException const& error) {
        text = "refused: " + std::string(wxutil::toWXString(error.getText()).utf8_str());
    }
    step.Done();
    std::printf("text=%s\n", text.c_str());
}

// A text of as many characters as a text may hold (words of six letters, or
// one word) on a page of 200 x 280 mm, painted as the editor paints it at
// about the size it shows a page: the first paint lays it out, a repaint
// only draws. The repaints' processor time; the slowest of them too.
void PageOfText(bool words) {
    wxString text;
    for (size_t i = 0; i < graphics::MaxRichTextCharacters; ++i)
        text += words && i % 7 == 6 ? wxUniChar(' ') : wxUniChar('a' + i % 26);
    zuvo::P<graphics::CGraphicText> element = zuvo::newObj<graphics::CGraphicText>();
    element->SetRawText(text, false);
    element->SetSize(graphics::SSize(200, 280));
    element->SetCenter(graphics::SPoint(105, 148));
    wxBitmap canvas(800, 1100);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(3.7, 3.7);
    context.viewTarget = graphics::ViewTargetEditor;
    double start = CpuSeconds();
    element->PaintTo(context);
    std::printf("first_ms=%.3f\n", (CpuSeconds() - start) * 1000);
    double slowest = 0;
    double all = 0;
    int const repaints = 20;
    for (int i = 0; i < repaints; ++i) {
        start = CpuSeconds();
        element->PaintTo(context);
        double const took = CpuSeconds() - start;
        slowest = std::max(slowest, took);
        all += took;
    }
    std::printf("repaint_ms=%.3f\nslowest_repaint_ms=%.3f\n", all / repaints * 1000, slowest * 1000);
    std::printf("text=%s\n", element->GetOverflow() ? "cut at its frame" : "fits its frame");
}

// The loop turned as the main loop turns it, until the condition holds (ten
// minutes at most).
void TurnUntil(std::function<bool()> const& done) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    benchCheck(done(), "loop", "not done within ten minutes");
}

// The longest the window's loop did not turn while the step ran as an event
// handler runs (the loop waits for it) and the loop turned until `done`;
// written as NAME_held_ms.
void Held(std::string const& name, std::function<void()> const& step, std::function<bool()> const& done) {
    testsupport::CLoopWatch watch(std::chrono::milliseconds(5));
    TurnUntil([&watch] { return watch.Answers() >= 2; });
    step();
    int const after = watch.Answers();
    TurnUntil([&] { return done() && watch.Answers() > after; });
    watch.Stop();
    std::printf("%s_held_ms=%lld\n", name.c_str(), static_cast<long long>(watch.Longest().count()));
}

// A letter added to the title of the project (a data disc on every item's
// theme) just opened, as the content page leaves it: "titles" fills what
// shows the titles, as the program does now, "all" every element again, as
// it did; then the designs painted as the editor shows them.
void Refill(std::string const& how, std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
    benchCheck(grown::TrackTableCount(*project) == 4, "refill", "not four track tables");
    // The open's peak lies above what the project holds: what the steps add
    // is given in use as well.
    double const inUse = InUseMiB();
    std::printf("before_refill_MiB=%.3f\nbefore_refill_in_use_MiB=%.3f\n", PeakKiB() / 1024.0, inUse);
    CStep refill("refill");
    Held("refill",
         [&] {
             zuvo::P<slv::CContent> content = project->GetContent();
             content->SetTitle(content->GetTitle() + "s");
             if (how == "all") project->ReplaceFields();
             else project->ReplaceFieldsReading({slv::ContentTitle, slv::ContentSubtitle});
         },
         [] { return true; });
    refill.Done();
    std::printf("refill_in_use_MiB=%.3f\n", InUseMiB() - inUse);
    CStep paint("refill_paint");
    PaintDesigns(*project);
    paint.Done();
    std::printf("refill_paint_in_use_MiB=%.3f\n", InUseMiB() - inUse);
    std::printf("text=%s\n", Fingerprint(grown::ContentLines(*project)).c_str());
}

// The disc label of the file in a view of 1200 x 900 on a window, as the
// editor page shows it: drawn in full at zoom 1, then each zoom step while
// the window's loop is watched, until drawn in full again.
void ZoomWindow(std::string const& path) {
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    CStep open("zoom_open");
    project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
    open.Done();
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    benchCheck(disc->GetItemCount() > 0, "zoom", "no disc label");
    zuvo::P<graphics::CGraphicDocument> page = disc->GetItem(0)->GetGraphicDocument();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "zoom", wxPoint(0, 0), wxSize(1200, 900));
    auto* view = new graphics::components::CView(frame, wxID_ANY, wxPoint(0, 0), wxSize(1200, 900));
    view->SetUnits(graphics::GraphicUnitsMillimetres);
    int paints = 0;
    view->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    frame->Show();
    view->SetGraphicDocument(page.get());
    auto drawn = [&paints, view](int after) { return [&paints, view, after] { return paints > after && !view->IsDrawnInPart(); }; };
    CStep first("zoom_first");
    Held("zoom_first", [view] { view->Refresh(false); }, drawn(0));
    first.Done();
    std::printf("zoom_first_paints=%d\n", paints);
    for (int zoom : {2, 3, 1}) {
        std::string const name = "zoom" + std::to_string(zoom);
        int const before = paints;
        CStep step(name);
        Held(name, [view, zoom] { view->SetZoom(zoom); }, drawn(before));
        step.Done();
        std::printf("%s_paints=%d\n", name.c_str(), paints - before);
    }
    view->SetGraphicDocument(nullptr);
    frame->Destroy();
}

int RunChild(int argc, char** argv) {
    // --child KIND ARG [FILE FOLDER]
    if (argc < 4) return 2;
    std::string const kind = argv[2];
    std::string const arg = argv[3];
    std::string const file = argc > 4 ? argv[4] : std::string();
    std::string const folder = argc > 5 ? argv[5] : std::string();
    return benchchild::RunInChildApp("ProjectScaleBench", argv, [&] {
        if (kind == "fill_and_save") FillAndSave(std::stoi(arg), file, folder);
        else if (kind == "open") Open(file, folder);
        else if (kind == "peer") InflateEveryEntry(file);
        else if (kind == "apply") ApplyAndUndo(std::stoi(arg), folder);
        else if (kind == "import_quit") ImportAndQuit(file, arg == "themed", folder);
        else if (kind == "crafted") Crafted(arg);
        else if (kind == "dense_texts") DenseTexts(std::stoi(arg), file, folder);
        else if (kind == "page_of_text") PageOfText(arg == "words");
        else if (kind == "refill") Refill(arg, file, folder);
        else if (kind == "zoom_window") ZoomWindow(file);
        else return 2;
        return 0;
    });
}

// ------------------------------------------------------------------ parent

std::string const& Scratch() {
    static testsupport::CTempFolder const folder("ziri-project-bench");
    return folder.path();
}

using benchchild::InChild;
using benchchild::SMeasured;

std::string FileOf(int files) {
    return Scratch() + "/files-" + std::to_string(files) + ".slvprj";
}

// The results of the rows, for the ratios at the end.
std::map<std::string, SMeasured>& Results() {
    static std::map<std::string, SMeasured> results;
    return results;
}

void Count(benchmark::State& state, SMeasured const& measured, std::vector<std::string> const& names) {
    for (std::string const& name : names) state.counters[name] = measured.Number(name);
}

// Grows the project and saves it; the save's processor time is the row's.
void BM_FillAndSave(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild({"fill_and_save", std::to_string(files), FileOf(files), Scratch()});
        benchCheck(measured.Number("save_cpu_s") >= 0, "save", "nothing measured");
        state.SetIterationTime(measured.Number("save_cpu_s"));
        Results()["save/" + std::to_string(files)] = measured;
        Count(state, measured,
              {"fill_cpu_s", "fill_wall_s", "fill_MiB", "save_wall_s", "save_MiB", "file_MiB", "entries",
               "xml_per_file_byte"});
    }
}

// Opens the file that BM_FillAndSave wrote; its content must be the one
// saved. The open's processor time is the row's.
void BM_Open(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild({"open", std::to_string(files), FileOf(files), Scratch()});
        benchCheck(measured.Number("open_cpu_s") >= 0, "open", measured.text.c_str());
        benchCheck(measured.text == Results()["save/" + std::to_string(files)].text, "open",
                   "the content read back is not the content saved");
        state.SetIterationTime(measured.Number("open_cpu_s"));
        benchCheck(measured.Number("resaved_entries_changed") >= 0, "open", "not saved again");
        Results()["open/" + std::to_string(files)] = measured;
        Count(state, measured,
              {"open_wall_s", "open_MiB", "resave_cpu_s", "resave_wall_s", "resave_MiB", "resaved_entries_changed",
               "quit_cpu_s", "quit_wall_s"});
    }
}

// Every entry of the file that BM_FillAndSave wrote read and inflated with
// zlib, as `unzip -p` reads them: the peer of the open and the save again.
void BM_Peer(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild({"peer", std::to_string(files), FileOf(files), Scratch()});
        benchCheck(measured.Number("peer_cpu_s") >= 0, "peer", measured.text.c_str());
        state.SetIterationTime(measured.Number("peer_cpu_s"));
        Results()["peer/" + std::to_string(files)] = measured;
        Count(state, measured, {"peer_wall_s", "peer_MiB", "peer_entries", "peer_bytes"});
    }
}

// A typed folder of that many empty files (made once in the scratch
// folder) imported and the program quit; the quit's processor time is the
// row's.
void BM_ImportAndQuit(benchmark::State& state, std::string const& project) {
    int const files = static_cast<int>(state.range(0));
    std::string const typed = Scratch() + "/typed-" + std::to_string(files);
    struct stat info;
    if (stat(typed.c_str(), &info) != 0) {
        benchCheck(mkdir(typed.c_str(), 0700) == 0, "import", "no folder");
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/%07d", i);
            FILE* file = std::fopen((typed + name).c_str(), "we");
            benchCheck(file != nullptr, "import", "a file not made");
            std::fclose(file);
        }
    }
    for (auto _ : state) {
        SMeasured measured = InChild({"import_quit", project, typed, Scratch()});
        benchCheck(measured.Number("quit_release_cpu_s") >= 0, "import", measured.text.c_str());
        for (char const* kind : {"cpu_s", "wall_s"})
            measured.numbers[std::string("quit_") + kind] =
                measured.Number(std::string("quit_fill_") + kind) + measured.Number(std::string("quit_release_") + kind);
        state.SetIterationTime(measured.Number("quit_cpu_s"));
        Results()["import_quit/" + project + "/" + std::to_string(files)] = measured;
        Count(state, measured,
              {"import_cpu_s", "import_wall_s", "quit_wall_s", "quit_fill_wall_s", "quit_release_wall_s"});
        state.SetLabel(measured.text);
    }
}

// The shipped themes applied to the track list and undone; the first
// apply's processor time is the row's.
void BM_ApplyAndUndo(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild({"apply", std::to_string(files), "-", Scratch()});
        benchCheck(measured.Number("apply_cpu_s") >= 0, "apply", "nothing measured");
        state.SetIterationTime(measured.Number("apply_cpu_s"));
        Results()["apply/" + std::to_string(files)] = measured;
        Count(state, measured,
              {"apply_wall_s", "apply_MiB", "apply_paint_cpu_s", "undo_cpu_s", "undo_wall_s", "first_apply_held_MiB",
               "ten_applies_undone_held_MiB", "close_cpu_s", "close_wall_s", "close_idle_cpu_s"});
    }
}

// A crafted project opened and painted, or refused: the processor time and
// the peak memory growth of its child.
void BM_Crafted(benchmark::State& state, std::string const& name) {
    std::string const file = buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + name;
    for (auto _ : state) {
        SMeasured const measured = InChild({"crafted", file});
        double const cpu = measured.Number("crafted_cpu_s");
        double const peak = measured.Number("crafted_MiB");
        state.SetIterationTime(cpu);
        state.counters["peak_MiB"] = peak;
        state.counters["within_2s_512MiB"] = cpu >= 0 && cpu <= 2.0 && peak <= 512 ? 1 : 0;
        Results()["crafted/" + name] = measured;
    }
}

// A padded project of tests/fuzz/make_padded.py (stored random padding
// beside a deflated "project.xml" of sixteen times as many bytes of "<a/>"),
// or one at or just past the rate (the padding in an ".xml" entry that
// nothing reads, beside as many "<a/>" as the bytes of the ".xml" entries
// buy for one document, and one more), made in the scratch folder, opened and
// painted or refused: the peak memory growth of its child, and that growth
// per byte of the file. Or a text of 4,000 paragraphs named by N text
// elements beside 2 MB of such padding (make_padded.py --named N), or N such
// texts each named once beside 2 MB of zeros (--texts N).
void BM_Padded(benchmark::State& state, std::string const& kind, std::string const& megabytes) {
    std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_padded.py";
    std::string const file = Scratch() + "/" + kind + "-" + megabytes + "MB.slvprj";
    std::string const option = kind == "padded"                 ? ""
                               : kind.compare(0, 6, "named-") == 0 ? "--named " + kind.substr(6) + " "
                               : kind.compare(0, 6, "texts-") == 0 ? "--texts " + kind.substr(6) + " "
                                                                   : "--rate ";
    benchCheck(std::system(("python3 '" + script + "' " + option + "'" + Scratch() + "' " + megabytes).c_str()) == 0,
               "padded", "make_padded.py failed");
    struct stat info;
    benchCheck(stat(file.c_str(), &info) == 0, "padded", "no file");
    for (auto _ : state) {
        SMeasured measured = InChild({"crafted", file});
        double const cpu = measured.Number("crafted_cpu_s");
        double const peak = measured.Number("crafted_MiB");
        state.SetIterationTime(cpu);
        state.counters["peak_MiB"] = peak;
        state.counters["peak_per_file_byte"] = peak * (1 << 20) / static_cast<double>(info.st_size);
        measured.numbers["peak_per_file_byte"] = state.counters["peak_per_file_byte"];
        Results()["padded/" + kind + "/" + megabytes] = measured;
    }
    if (kind == "at-the-rate" || kind == "past-the-rate")
        unlink((Scratch() + "/" + (kind == "at-the-rate" ? "past" : "at") + "-the-rate-" + megabytes + "MB.slvprj")
                   .c_str());
    unlink(file.c_str());
}

// A project of the program's densest texts (DenseTexts) saved in a child and
// opened and painted in another: the peak memory growth of the opening, and
// that growth per byte of the file.
void BM_DenseTexts(benchmark::State& state, int texts) {
    std::string const file = Scratch() + "/dense-" + std::to_string(texts) + ".slvprj";
    SMeasured const saved = InChild({"dense_texts", std::to_string(texts), file, Scratch()});
    benchCheck(saved.Number("file_MiB") > 0, "dense_texts", saved.text.c_str());
    struct stat info;
    benchCheck(stat(file.c_str(), &info) == 0, "dense_texts", "no file");
    for (auto _ : state) {
        SMeasured measured = InChild({"crafted", file});
        state.SetIterationTime(measured.Number("crafted_cpu_s"));
        state.counters["peak_MiB"] = measured.Number("crafted_MiB");
        state.counters["peak_per_file_byte"] =
            measured.Number("crafted_MiB") * (1 << 20) / static_cast<double>(info.st_size);
        state.SetLabel(measured.text);
    }
    unlink(file.c_str());
}

// The page of text: the row's time is a repaint's processor time.
void BM_PageOfText(benchmark::State& state, std::string const& kind) {
    for (auto _ : state) {
        SMeasured const measured = InChild({"page_of_text", kind});
        benchCheck(measured.Number("repaint_ms") >= 0, "page of text", "nothing measured");
        state.SetIterationTime(measured.Number("repaint_ms") / 1000);
        Count(state, measured, {"first_ms", "slowest_repaint_ms"});
        Results()["page/" + kind] = measured;
    }
}

// `unzip -p` of the same file, where it is installed, its output thrown
// away: its processor time (user and system) from its own usage.
void BM_PeerUnzip(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    if (std::system("command -v unzip > /dev/null 2>&1") != 0) {
        state.SkipWithError("unzip is not installed");
        return;
    }
    for (auto _ : state) {
        std::string const file = FileOf(files);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char unzip[] = "unzip";
        char dash[] = "-p";
        std::vector<char*> argv = {unzip, dash, const_cast<char*>(file.c_str()), nullptr};
        pid_t child = -1;
        benchCheck(posix_spawnp(&child, "unzip", &actions, nullptr, argv.data(), environ) == 0, "unzip", "not started");
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        benchCheck(wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0, "unzip",
                   "failed");
        double const cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        state.SetIterationTime(cpu);
        Results()["unzip/" + std::to_string(files)].numbers["unzip_cpu_s"] = cpu;
    }
}

// A project of 2,048 distinct PNGs of 362 x 362, one colour each at alpha
// 60, each shown by an image element of 16 mm spread over the disc label,
// none hiding another; made once in the scratch folder by
// tests/fuzz/make_picture_regressions.py's pieces.
std::string const& ManyPicturesFile() {
    static std::string const file = [] {
        std::string const made = Scratch() + "/pictures-2048.slvprj";
        std::string const maker = Scratch() + "/make_pictures.py";
        FILE* out = std::fopen(maker.c_str(), "we");
        benchCheck(out != nullptr, "zoom", "no script");
        std::fputs("import sys; sys.path.insert(0, sys.argv[1]); import make_picture_regressions as m\n"
                   "names = ['image%d.png' % n for n in range(2048)]\n"
                   "pictures = [m.rgba_png(362, 362, (n % 256, n // 256 * 30 % 256, 255 - n % 256, 60))\n"
                   "            for n in range(2048)]\n"
                   "elements = ''.join(m.image_element(14 + n % 64 * 1.45, 14 + n // 64 * 2.9, 16, 16, name=name)\n"
                   "                   for n, name in enumerate(names))\n"
                   "open(sys.argv[2], 'wb').write(m.zip_of(list(zip(names, pictures)) +\n"
                   "                              [('project.xml', (m.DISC % elements).encode('ascii'))]))\n",
                   out);
        std::fclose(out);
        benchCheck(std::system(("python3 '" + maker + "' '" + buildpaths::sourceDir() + "/tests/fuzz' '" + made +
                                "'")
                                   .c_str()) == 0,
                   "zoom", "the pictures' project not made");
        return made;
    }();
    return file;
}

// The zoom steps of the page of 2,048 pictures in a window, beside its first
// paint; the processor time of the step to zoom 2 is the row's.
void BM_ZoomSteps(benchmark::State& state) {
    for (auto _ : state) {
        SMeasured const measured = InChild({"zoom_window", "-", ManyPicturesFile(), Scratch()});
        benchCheck(measured.Number("zoom1_held_ms") >= 0, "zoom", "nothing measured");
        state.SetIterationTime(measured.Number("zoom2_cpu_s"));
        std::vector<std::string> names = {"zoom_open_cpu_s"};
        for (char const* step : {"zoom_first", "zoom2", "zoom3", "zoom1"})
            for (char const* figure : {"_cpu_s", "_wall_s", "_held_ms", "_paints", "_MiB"})
                names.push_back(std::string(step) + figure);
        Count(state, measured, names);
    }
}

// One letter added to the title of the data disc of 5,000 files (the file
// of project_fill_and_save/5000, made here when that row did not run), the
// designs filled again and painted; the refill's processor time is the
// row's. Both ways fill the same content.
void BM_TitleRefill(benchmark::State& state, std::string const& how) {
    struct stat info;
    if (stat(FileOf(5000).c_str(), &info) != 0) InChild({"fill_and_save", "5000", FileOf(5000), Scratch()});
    for (auto _ : state) {
        SMeasured const measured = InChild({"refill", how, FileOf(5000), Scratch()});
        benchCheck(measured.Number("refill_held_ms") >= 0, "refill", "nothing measured");
        Results()["refill/" + how] = measured;
        auto const other = Results().find(how == "all" ? "refill/titles" : "refill/all");
        if (other != Results().end())
            benchCheck(other->second.text == measured.text, "refill", "the two ways filled other content");
        state.SetIterationTime(measured.Number("refill_cpu_s"));
        Count(state, measured,
              {"before_refill_MiB", "before_refill_in_use_MiB", "refill_wall_s", "refill_held_ms", "refill_MiB",
               "refill_in_use_MiB", "refill_paint_cpu_s", "refill_paint_MiB", "refill_paint_in_use_MiB"});
    }
}

void PrintRatios() {
    auto number = [](std::string const& row, std::string const& name) {
        auto found = Results().find(row);
        return found == Results().end() ? -1.0 : found->second.Number(name);
    };
    std::printf("\nRatios (meant: 5,000 within 10 x 500, 20,000 within 4.5 x 5,000):\n");
    struct SPair {
        char const* row;
        char const* name;
    } const pairs[] = {{"save", "fill_cpu_s"}, {"save", "fill_MiB"}, {"save", "save_cpu_s"}, {"save", "save_wall_s"},
                       {"save", "save_MiB"},   {"open", "open_cpu_s"}, {"open", "open_wall_s"}, {"open", "open_MiB"}};
    for (SPair const& pair : pairs) {
        double const small = number(std::string(pair.row) + "/500", pair.name);
        double const middle = number(std::string(pair.row) + "/5000", pair.name);
        double const large = number(std::string(pair.row) + "/20000", pair.name);
        if (small <= 0 || middle <= 0) continue;
        std::printf("  %-12s %9.3f %9.3f %9.3f   5000/500 = %6.2f %-9s", pair.name, small, middle, large,
                    middle / small, middle / small <= 10 ? "(met)" : "(NOT met)");
        if (large > 0)
            std::printf("   20000/5000 = %5.2f %s", large / middle, large / middle <= 4.5 ? "(met)" : "(NOT met)");
        std::printf("\n");
    }
    std::printf("\nBeside the peer, every entry read and inflated (meant: the open and the save again of the "
                "opened project within 4 x):\n");
    for (int files : {500, 5000, 20000}) {
        std::string const size = std::to_string(files);
        double const peer = number("peer/" + size, "peer_cpu_s");
        double const open = number("open/" + size, "open_cpu_s");
        double const resave = number("open/" + size, "resave_cpu_s");
        if (peer <= 0 || open < 0) continue;
        double const unzip = number("unzip/" + size, "unzip_cpu_s");
        std::printf("  %6d peer %6.2f s  open %6.2f s (wall %6.2f, %7.1f MiB) %5.2f x %-9s  save again %6.2f s "
                    "(wall %6.2f) %5.2f x %s\n",
                    files, peer, open, number("open/" + size, "open_wall_s"), number("open/" + size, "open_MiB"),
                    open / peer, open / peer <= 4 ? "(met)" : "(NOT met)", resave,
                    number("open/" + size, "resave_wall_s"), resave / peer, resave / peer <= 4 ? "(met)" : "(NOT met)");
        if (unzip > 0)
            std::printf("  %6s unzip -p %6.2f s: open %5.2f x %-9s  save again %5.2f x %s\n", "", unzip, open / unzip,
                        open / unzip <= 4 ? "(met)" : "(NOT met)", resave / unzip,
                        resave / unzip <= 4 ? "(met)" : "(NOT met)");
    }
    std::printf("\nThemes on the track list (meant: an apply within the save, an undo within the apply, "
                "the memory held after ten applies and ten undos within 1.1 x that after the first, a close "
                "and a quit within 2 s):\n");
    for (int files : {500, 5000, 20000}) {
        std::string const size = std::to_string(files);
        double const apply = number("apply/" + size, "apply_cpu_s");
        double const applyWall = number("apply/" + size, "apply_wall_s");
        if (apply < 0) continue;
        double const save = number("save/" + size, "save_cpu_s");
        double const saveWall = number("save/" + size, "save_wall_s");
        double const undo = number("apply/" + size, "undo_cpu_s");
        double const first = number("apply/" + size, "first_apply_held_MiB");
        double const after = number("apply/" + size, "ten_applies_undone_held_MiB");
        double const close = number("apply/" + size, "close_wall_s");
        double const quit = number("open/" + size, "quit_wall_s");
        std::printf("  %6d apply %7.2f s (wall %7.2f) save %7.2f s (wall %7.2f) %-9s undo %7.2f s %-9s", files, apply,
                    applyWall, save, saveWall, save >= 0 && apply <= save ? "(met)" : "(NOT met)", undo,
                    undo <= apply ? "(met)" : "(NOT met)");
        std::printf(" held %8.1f / %8.1f MiB %-9s close %5.2f s quit %5.2f s %s\n", first, after,
                    after <= first * 1.1 ? "(met)" : "(NOT met)", close, quit,
                    close <= 2 && quit <= 2 ? "(met)" : "(NOT met)");
    }
    std::printf("\nQuit after importing a typed folder (meant: within 2 s):\n");
    for (auto const& entry : Results()) {
        if (entry.first.compare(0, 12, "import_quit/") != 0) continue;
        double const quit = entry.second.Number("quit_wall_s");
        std::printf("  %-16s import %6.2f s (wall %6.2f)  quit %5.2f s (wall %5.2f) %s\n", entry.first.c_str() + 12,
                    entry.second.Number("import_cpu_s"), entry.second.Number("import_wall_s"),
                    entry.second.Number("quit_cpu_s"), quit, quit >= 0 && quit <= 2 ? "(met)" : "(NOT met)");
    }
    std::printf("\nCrafted projects (meant: within 2 s of processor time and 512 MiB):\n");
    for (auto const& entry : Results()) {
        if (entry.first.compare(0, 8, "crafted/") != 0) continue;
        double const cpu = entry.second.Number("crafted_cpu_s");
        double const peak = entry.second.Number("crafted_MiB");
        std::printf("  %-40s %6.2f s %7.1f MiB %s  %s\n", entry.first.c_str() + 8, cpu, peak,
                    cpu >= 0 && cpu <= 2 && peak <= 512 ? "(met)" : "(NOT met)", entry.second.text.c_str());
    }
    std::printf("\nPeak memory per byte of the file (meant: the padded projects within what the largest real\n"
                "project takes, and within 512 MiB under 1 MB):\n");
    for (auto const& entry : Results()) {
        if (entry.first.compare(0, 5, "open/") != 0) continue;
        double const file = number("save/" + entry.first.substr(5), "file_MiB");
        if (file > 0)
            std::printf("  real project of %-6s files %8.1f MiB peak %6.1f bytes a byte\n", entry.first.c_str() + 5,
                        entry.second.Number("open_MiB"), entry.second.Number("open_MiB") / file);
    }
    for (auto const& entry : Results()) {
        if (entry.first.compare(0, 7, "padded/") != 0) continue;
        std::printf("  %-22s MB %8.1f MiB peak %6.1f bytes a byte  %s\n", entry.first.c_str() + 7,
                    entry.second.Number("crafted_MiB"), entry.second.Number("peak_per_file_byte"),
                    entry.second.text.c_str());
    }
    std::printf("\nA page of text (meant: a repaint within 16 ms, the first within a small multiple):\n");
    for (auto const& entry : Results()) {
        if (entry.first.compare(0, 5, "page/") != 0) continue;
        std::printf("  %-10s first %7.1f ms, repaint %6.2f ms, slowest repaint %6.2f ms %s  %s\n",
                    entry.first.c_str() + 5, entry.second.Number("first_ms"), entry.second.Number("repaint_ms"),
                    entry.second.Number("slowest_repaint_ms"),
                    entry.second.Number("slowest_repaint_ms") <= 16 ? "(met)" : "(NOT met)", entry.second.text.c_str());
    }
}

char const* const CraftedProjects[] = {
    "paragraph-of-1Mi-letters.slvprj",       "paragraph-of-4Mi-letters.slvprj",
    "990000-empty-elements.slvprj",          "attribute-of-63MiB.slvprj",
    "text-of-63MiB-named-four-times.slvprj", "four-texts-of-63MiB.slvprj",
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    benchCheck(!Scratch().empty(), "main", "no scratch folder");
    benchmark::Initialize(&argc, argv);
    for (int files : {500, 5000, 20000}) {
        benchmark::RegisterBenchmark("project_fill_and_save", BM_FillAndSave)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("project_peer_inflate_entries", BM_Peer)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("project_peer_unzip", BM_PeerUnzip)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("project_open", BM_Open)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("theme_apply_and_undo", BM_ApplyAndUndo)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* project : {"plain", "themed"}) {
        benchmark::RegisterBenchmark((std::string("typed_folder_import_and_quit/") + project).c_str(),
                                     BM_ImportAndQuit, std::string(project))
            ->Arg(25000)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* kind : {"words", "one_word"}) {
        benchmark::RegisterBenchmark((std::string("page_of_text/") + kind).c_str(), BM_PageOfText, std::string(kind))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* name : CraftedProjects) {
        benchmark::RegisterBenchmark((std::string("crafted_open_and_paint/") + name).c_str(), BM_Crafted,
                                     std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* kind : {"padded", "at-the-rate", "past-the-rate"}) {
        for (char const* megabytes : {"1", "2", "4", "16"}) {
            if (std::string(kind) == "padded" && std::string(megabytes) == "16") continue;
            benchmark::RegisterBenchmark(
                (std::string("padded_open_and_paint/") + kind + "/" + megabytes + "MB").c_str(), BM_Padded,
                std::string(kind), std::string(megabytes))
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    // One text of 4,000 paragraphs named by 1, 3 and 50 text elements.
    for (char const* namings : {"1", "3", "50"}) {
        benchmark::RegisterBenchmark((std::string("named_open_and_paint/") + namings + "/2MB").c_str(), BM_Padded,
                                     std::string("named-") + namings, std::string("2"))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // 16 and 50 texts of those 4,000 paragraphs, each named once.
    for (char const* texts : {"16", "50"}) {
        benchmark::RegisterBenchmark((std::string("texts_open_and_paint/") + texts + "/2MB").c_str(), BM_Padded,
                                     std::string("texts-") + texts, std::string("2"))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The program's own densest texts: 8 and 20 texts of 4,096 lines.
    for (int texts : {8, 20}) {
        benchmark::RegisterBenchmark(("dense_texts_open_and_paint/" + std::to_string(texts)).c_str(), BM_DenseTexts,
                                     texts)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // A letter added to a title, the designs filled as the program does now
    // and as it did; the zoom steps of a page of 2,048 pictures.
    for (char const* how : {"titles", "all"}) {
        benchmark::RegisterBenchmark((std::string("title_letter_refill/") + how).c_str(), BM_TitleRefill,
                                     std::string(how))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("zoom_steps/2048_pictures", BM_ZoomSteps)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
