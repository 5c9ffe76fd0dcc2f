// The page editor's frames: repaints of an A4 page with 200 elements and a
// 12-megapixel photo into a window-sized buffer (meant to fit in one 16 ms
// frame), steady at zoom 1 and right after each zoom step of the program
// (the photo needs a copy of another size then), and one move-drag step with
// 500 selected elements (meant to take under 5 ms); and a text element
// holding the longest text the program accepts (65,536 letters in words, in
// one word, or 4,096 paragraphs of fifteen letters or of one) beside a short
// one, at the program's zooms, wholly on the canvas and partly: a repaint,
// the first paint after the same text is given again (as an edit does) and
// after a text never measured, and the first paint at a zoom after a step to
// it (meant: a repaint within 16 ms, a first paint within 100 ms). Needs a
// display (run it under xvfb-run).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/richtext/TextFit.h"
#include "graphics/view/DragMoveController.h"

using namespace graphics;
using namespace graphics::components;

namespace {

class CBenchApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
};

struct SPage {
    explicit SPage(int elements) {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1100, 900));
        wxPanel* panel = new wxPanel(frame);
        editor = new CEditor(panel, wxID_ANY, wxPoint(0, 0), wxSize(1024, 768));
        frame->Show();
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
        document = zuvo::newObj<CGraphicDocument>();
        document->SetContentBox(SRect(0, 0, 210, 297));
        wxImage photo(4000, 3000);
        unsigned char* data = photo.GetData();
        for (int i = 0; i < 4000 * 3000 * 3; ++i) data[i] = static_cast<unsigned char>((i * 7) % 251);
        image = zuvo::newObj<CGraphicImage>();
        image->SetBitmap(wxBitmap(photo));
        image->SetSize(SSize(180, 135));
        image->SetCenter(SPoint(105, 80));
        document->Add(image);
        for (int i = 0; i < elements; ++i) {
            double const x = 5 + (i % 20) * 10;
            double const y = 160 + (i / 20) * 6;
            zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>(
                SRect(x, y, 8, 4), wxPen(*wxBLACK, 1), wxBrush(wxColour(40 + i % 200, 120, 200)));
            rect->SetEnabled(true);
            document->Add(rect);
            rects.push_back(rect);
        }
        editor->SetGraphicDocument(document);
        editor->ZoomAll();
    }
    ~SPage() { delete frame; }

    void Paint() {
        wxSize const size = editor->GetClientSize();
        if (!buffer.IsOk() || buffer.GetWidth() != size.x || buffer.GetHeight() != size.y)
            buffer = wxBitmap(size.x, size.y);
        wxMemoryDC dc(buffer);
        editor->PaintToDc(dc);
    }

    wxFrame* frame;
    CEditor* editor;
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicImage> image;
    std::vector<zuvo::P<CGraphicRectangle>> rects;
    wxBitmap buffer;
};

void BM_SteadyRepaint(benchmark::State& state) {
    SPage page(200);
    page.Paint();
    for (auto _ : state) page.Paint();
}
BENCHMARK(BM_SteadyRepaint)->Unit(benchmark::kMillisecond);

// The program's zoom levels (zoom in and out double and halve within 0.5 to
// 3; the menu offers 1, 2 and 3), visited up and down so that every step
// changes the size the photo covers.
double const ZoomSteps[] = {1, 2, 3, 2, 1, 0.5};

// One zoom step and the repaint after it, each iteration; slowest_ms is the
// slowest of them, steady_slowest_ms the slowest second repaint at a zoom
// (not in the time), builds_per_step the photo's copies made per step and
// level_chains the chains of halved copies made in all.
void BM_RepaintAfterZoomStep(benchmark::State& state) {
    SPage page(200);
    page.Paint();
    int const buildsBefore = page.image->GetBufferBuildCount();
    double slowest = 0;
    double steadySlowest = 0;
    size_t step = 0;
    auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        page.editor->SetZoom(ZoomSteps[++step % 6]);
        page.Paint();
        slowest = std::max(slowest, since(start));
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        page.Paint();
        steadySlowest = std::max(steadySlowest, since(start));
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["steady_slowest_ms"] = steadySlowest;
    state.counters["builds_per_step"] =
        static_cast<double>(page.image->GetBufferBuildCount() - buildsBefore) / static_cast<double>(state.iterations());
    state.counters["level_chains"] = page.image->GetLevelBuildCount();
}
BENCHMARK(BM_RepaintAfterZoomStep)->Unit(benchmark::kMillisecond);

// A new 12-megapixel picture given to the element and the first repaint
// after it: what a picture costs once.
void BM_NewPictureAndFirstRepaint(benchmark::State& state) {
    SPage page(200);
    page.Paint();
    // Two pictures of the same pixels by turns: the one let go is new again.
    wxBitmap const pictures[2] = {page.image->GetWholeBitmap(),
                                  page.image->GetWholeBitmap().GetSubBitmap(wxRect(page.image->GetPictureSize()))};
    int turn = 0;
    for (auto _ : state) {
        page.image->SetBitmap(pictures[turn++ % 2]);
        page.Paint();
    }
}
BENCHMARK(BM_NewPictureAndFirstRepaint)->Unit(benchmark::kMillisecond);

void BM_MoveDragStep(benchmark::State& state) {
    SPage page(500);
    for (auto const& rect : page.rects) page.editor->AddSelection(rect.get(), false);
    page.editor->CreateHandles();
    CMatrix const matrix = page.editor->GetMatrix();
    SPoint const start = matrix * page.rects.front()->GetCenter();
    zuvo::P<CDragMoveController> controller = zuvo::newObj<CDragMoveController>(
        page.editor->GetHandle(BoxPointCenter).get(), page.editor->CreateDragInfos().get(),
        static_cast<int>(start.x), static_cast<int>(start.y), matrix);
    page.editor->BeginDrag(controller.get(), 0, 0);
    page.Paint();
    int step = 0;
    for (auto _ : state) {
        ++step;
        controller->Update(static_cast<int>(start.x) + step % 40, static_cast<int>(start.y) + step % 30, matrix);
        page.editor->UpdateHandles();
        page.Paint();
    }
    page.editor->EndDrag(true);
}
BENCHMARK(BM_MoveDragStep)->Unit(benchmark::kMillisecond);

// The texts: a few words, and the longest the program accepts in words of six
// letters, in one word, in paragraphs of fifteen letters, and in paragraphs
// of one letter. Another seed gives other letters in the same places.
wxString TextOf(std::string const& kind, uint32_t seed = 12345) {
    if (kind == "short") return "Track 01 - A short title";
    wxString text;
    size_t const letters = kind == "letters" ? 2 * MaxRichTextParagraphs - 1 : MaxRichTextCharacters;
    text.reserve(letters);
    // Letters in no repeating order, as a real text's lines are all different.
    for (size_t i = 0; i < letters; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (kind == "words" && i % 7 == 6) text += ' ';
        else if (kind == "paragraphs" && i % 16 == 15) text += '\n';
        else if (kind == "letters" && i % 2 == 1) text += '\n';
        else text += wxUniChar('a' + (seed >> 16) % 26);
    }
    return text;
}

// One text element on a page of its own in the editor: "fitted" makes the
// element as high as its text (200 mm wide) and the page its size, so that at
// zoom 1 and 0.5 the whole text is on the canvas and at 2 and 3 part of it;
// "a4" puts a 200 x 280 mm element on an A4 page, the text cut at its frame.
struct STextPage {
    STextPage(std::string const& kind, std::string const& layout) {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1100, 900));
        wxPanel* panel = new wxPanel(frame);
        editor = new CEditor(panel, wxID_ANY, wxPoint(0, 0), wxSize(1024, 768));
        frame->Show();
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
        document = zuvo::newObj<CGraphicDocument>();
        text = zuvo::newObj<CGraphicText>();
        text->SetRawText(TextOf(kind), false);
        source.reset(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(text->GetRichTextBuffer()));
        SSize size(200, 280);
        SRect page(0, 0, 210, 297);
        if (layout == "fitted") {
            size.height = MeasureTextHeight(*source, size.width) + 0.5;
            page = SRect(0, 0, 210, size.height + 10);
        }
        text->SetSize(size);
        text->SetCenter(SPoint(page.width / 2, page.height / 2));
        document->SetContentBox(page);
        document->Add(text);
        editor->SetGraphicDocument(document);
        editor->ZoomAll();
    }
    ~STextPage() { delete frame; }

    void Paint() {
        wxSize const size = editor->GetClientSize();
        if (!buffer.IsOk() || buffer.GetWidth() != size.x || buffer.GetHeight() != size.y)
            buffer = wxBitmap(size.x, size.y);
        wxMemoryDC dc(buffer);
        editor->PaintToDc(dc);
    }

    wxFrame* frame;
    CEditor* editor;
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicText> text;
    std::unique_ptr<wxRichTextBuffer> source;
    wxBitmap buffer;
};

// Repaints of the text at one zoom once it is laid out; slowest_ms is the
// slowest of them.
void BM_TextRepaint(benchmark::State& state, std::string const& kind, std::string const& layout, double zoom) {
    STextPage page(kind, layout);
    page.editor->SetZoom(zoom);
    page.Paint();
    double slowest = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        page.Paint();
        slowest = std::max(slowest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_ms"] = slowest;
}

// The text given to the element again (as an edit does; not timed) and the
// first paint after it.
void BM_TextFirstPaint(benchmark::State& state, std::string const& kind, std::string const& layout, double zoom) {
    STextPage page(kind, layout);
    page.editor->SetZoom(zoom);
    page.Paint();
    for (auto _ : state) {
        state.PauseTiming();
        page.text->SetRichTextBuffer(*page.source);
        state.ResumeTiming();
        page.Paint();
    }
}

// A text of the same kind and layout that the program has never measured
// (other letters each iteration; made and given to the element untimed) and
// the first paint after it: a text just opened or pasted.
void BM_TextNewFirstPaint(benchmark::State& state, std::string const& kind, std::string const& layout,
                          double zoom) {
    STextPage page(kind, layout);
    page.editor->SetZoom(zoom);
    page.Paint();
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        page.text->SetRawText(TextOf(kind, ++seed), false);
        state.ResumeTiming();
        page.Paint();
    }
}

// A zoom step of the program and the repaint after it, each iteration.
void BM_TextZoomStep(benchmark::State& state, std::string const& kind, std::string const& layout) {
    STextPage page(kind, layout);
    page.Paint();
    size_t step = 0;
    for (auto _ : state) {
        page.editor->SetZoom(ZoomSteps[++step % 6]);
        page.Paint();
    }
}

// The repaint after a zoom step to one zoom, the first at that zoom: each
// iteration a text never shown (other letters) painted at the zoom before it
// among the program's steps, untimed, then the step and the paint.
void BM_TextZoomStepTo(benchmark::State& state, std::string const& kind, std::string const& layout, double zoom) {
    STextPage page(kind, layout);
    size_t const at = static_cast<size_t>(std::find(std::begin(ZoomSteps), std::end(ZoomSteps), zoom) - ZoomSteps);
    double const before = ZoomSteps[(at + 5) % 6];
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        page.text->SetRawText(TextOf(kind, ++seed), false);
        page.editor->SetZoom(before);
        page.Paint();
        state.ResumeTiming();
        page.editor->SetZoom(zoom);
        page.Paint();
    }
}

void RegisterTextBenchmarks() {
    struct SView {
        char const* layout;
        double zoom;
    };
    SView const views[] = {{"fitted", 0.5}, {"fitted", 1}, {"fitted", 2}, {"fitted", 3}, {"a4", 1}, {"a4", 3}};
    for (char const* kind : {"short", "words", "word", "paragraphs", "letters"}) {
        for (SView const& view : views) {
            std::string const name =
                std::string(kind) + "/" + view.layout + "/zoom:" + wxString::FromCDouble(view.zoom).ToStdString();
            benchmark::RegisterBenchmark(("BM_TextRepaint/" + name).c_str(), BM_TextRepaint, std::string(kind),
                                         std::string(view.layout), view.zoom)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_TextFirstPaint/" + name).c_str(), BM_TextFirstPaint,
                                         std::string(kind), std::string(view.layout), view.zoom)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_TextNewFirstPaint/" + name).c_str(), BM_TextNewFirstPaint,
                                         std::string(kind), std::string(view.layout), view.zoom)
                ->Unit(benchmark::kMillisecond);
            if (std::string(view.layout) == "fitted")
                benchmark::RegisterBenchmark(("BM_TextZoomStepTo/" + name).c_str(), BM_TextZoomStepTo,
                                             std::string(kind), std::string(view.layout), view.zoom)
                    ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("BM_TextZoomStep/") + kind + "/fitted").c_str(), BM_TextZoomStep,
                                     std::string(kind), std::string("fitted"))
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new CBenchApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    RegisterTextBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
