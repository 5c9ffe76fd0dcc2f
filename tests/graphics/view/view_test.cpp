// The canvas view: construction, settings, layers, the resource handler, and
// its geometry (zoom, view rectangle, matrix, scroll bars, visibility).
#include <gtest/gtest.h>

#include <wx/scrolbar.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/NotifyEvent.h"
#include "graphics/view/ViewXmlHandler.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Counts its repaint requests.
class CCountingView : public CView {
public:
    CCountingView(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
        : CView(parent, id, pos, size, style) {}
    void Refresh(bool erase = true, wxRect const* rect = nullptr) override {
        ++refreshes;
        CView::Refresh(erase, rect);
    }
    int refreshes = 0;
};

// Inverses are computed with a single-precision determinant.
void ExpectPoint(SPoint const& expected, SPoint const& actual, double tolerance = 1e-6) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

// ------------------------------------------------------------------ construction and settings

TEST(CanvasView, ANewViewHasItsDefaults) {
    CViewFrame<> holder(wxSize(300, 200));
    CView* view = holder.view;
    for (int id : {ID_VIEW_HSCROLLBAR, ID_VIEW_VSCROLLBAR}) {
        auto* bar = wxDynamicCast(wxWindow::FindWindowById(id, view), wxScrollBar);
        ASSERT_NE(nullptr, bar) << id;
        EXPECT_EQ(view, bar->GetParent());
        EXPECT_FALSE(bar->IsShown()) << id;
        EXPECT_FALSE(bar->IsEnabled()) << id;
    }
    EXPECT_TRUE(view->GetHorizontalScrollBar()->IsVertical() == false);
    EXPECT_TRUE(view->GetVerticalScrollBar()->IsVertical());
    for (SideType side : {SideTypeLeft, SideTypeTop, SideTypeRight, SideTypeBottom})
        EXPECT_EQ(4, view->GetMargin(side));
    EXPECT_EQ(1.0, view->GetZoom());
    SGradient gradient = view->GetBackgroundGradient();
    EXPECT_EQ(wxColour(218, 235, 253), gradient.start);
    EXPECT_EQ(wxColour(173, 206, 237), gradient.end);
    EXPECT_EQ(GradientTypeLinear, gradient.type);
    EXPECT_TRUE(view->GetGraphicDocument().isNull());
    EXPECT_EQ(ScrollBarsNone, view->GetScrollBars());
    EXPECT_EQ(GraphicUnitsMillimetres, view->GetUnits());
    EXPECT_EQ(ViewModeCenter, view->GetViewMode());
    EXPECT_TRUE(view->GetViewWithOverlays());
    EXPECT_FALSE(view->GetBlink());
    EXPECT_TRUE(view->GetBlinkPhase());
    EXPECT_EQ(0, view->GetCaps());
    EXPECT_EQ(0, view->GetLayerCount());
    EXPECT_TRUE(view->HasFlag(wxFULL_REPAINT_ON_RESIZE));
    EXPECT_EQ(wxBG_STYLE_PAINT, view->GetBackgroundStyle());
    EXPECT_FALSE(view->GetSizeHub().isNull());
}

TEST(CanvasView, AddingLayersReturnsTheirIndexWithoutRepainting) {
    CViewFrame<CCountingView> holder(wxSize(200, 100));
    CCountingView* view = holder.view;
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    std::vector<std::string> log;
    zuvo::P<CLogPainter> painter = zuvo::newObj<CLogPainter>(&log, "painter");
    view->refreshes = 0;
    EXPECT_EQ(0, view->AddGraphicLayer(0, document));
    EXPECT_EQ(1, view->AddControlLayer(1, controls));
    EXPECT_EQ(2, view->AddGraphicLayer(-3, document, nullptr, true));
    EXPECT_EQ(3, view->GetLayerCount());
    EXPECT_EQ(3, view->AddPainterLayer(2, painter));
    EXPECT_EQ(0, view->refreshes);

    SViewLayer layer = view->GetLayer(0);
    EXPECT_EQ(0, layer.z);
    EXPECT_EQ(document.get(), layer.container.get());
    EXPECT_EQ(document.get(), layer.document.get());
    EXPECT_TRUE(layer.controls.isNull());
    layer = view->GetLayer(1);
    EXPECT_EQ(controls.get(), layer.container.get());
    EXPECT_EQ(controls.get(), layer.controls.get());
    EXPECT_TRUE(layer.document.isNull());
    EXPECT_FALSE(layer.blink);
    EXPECT_TRUE(view->GetLayer(2).blink);
    EXPECT_EQ(-3, view->GetLayer(2).z);
    layer = view->GetLayer(3);
    EXPECT_EQ(painter.get(), layer.painter.get());
    EXPECT_TRUE(layer.container.isNull());

    view->ClearLayers();
    EXPECT_EQ(0, view->GetLayerCount());
    EXPECT_EQ(1, view->refreshes);
}

TEST(CanvasView, SettersRepaintAsTheyShould) {
    CViewFrame<CCountingView> holder(wxSize(200, 100));
    CCountingView* view = holder.view;
    struct SCase {
        char const* name;
        std::function<void()> change;
        int refreshes;
    };
    std::vector<SCase> cases = {
        {"rulers", [view] { view->SetShowRulers(true); }, 1},
        {"hint shown", [view] { view->SetShowHint(true); }, 1},
        {"hint text", [view] { view->SetHint("Move"); }, 1},
        {"same hint text", [view] { view->SetHint("Move"); }, 0},
        {"status", [view] { view->SetStatusText("status"); }, 1},
        {"status place", [view] { view->SetStatusTextPosition(StatusTextTopLeft); }, 1},
        {"overlays", [view] { view->SetViewWithOverlays(false); }, 1},
        {"margin", [view] { view->SetMargin(SideTypeRight, 7); }, 1},
        {"units", [view] { view->SetUnits(GraphicUnitsPixels); }, 1},
        {"view mode", [view] { view->SetViewMode(ViewModeTopLeft); }, 1},
        {"gradient", [view] { view->SetBackgroundGradient(SGradient(*wxRED, *wxBLUE, GradientTypeCheckerboard)); }, 1},
        {"view rectangle", [view] { view->SetViewRect(SRect(1, 2, 3, 4)); }, 0},
        {"painter", [view] { view->SetPainter(nullptr); }, 0},
    };
    for (SCase const& c : cases) {
        view->refreshes = 0;
        c.change();
        EXPECT_EQ(c.refreshes, view->refreshes) << c.name;
    }
    EXPECT_EQ(wxString("Move"), view->GetHint());
    EXPECT_EQ(wxString("status"), view->GetStatusText());
    EXPECT_EQ(7, view->GetMargin(SideTypeRight));
    EXPECT_EQ(GraphicUnitsPixels, view->GetUnits());
    EXPECT_EQ(ViewModeTopLeft, view->GetViewMode());
    EXPECT_EQ(GradientTypeCheckerboard, view->GetBackgroundGradient().type);
}

TEST(CanvasView, CapabilityBitsAreOnlyStored) {
    CViewFrame<> holder(wxSize(100, 100));
    CView* view = holder.view;
    view->AddCaps(5);
    EXPECT_EQ(5, view->GetCaps());
    EXPECT_TRUE(view->hasCaps(4));
    EXPECT_TRUE(view->hasCaps(6));
    EXPECT_FALSE(view->hasCaps(2));
    view->RemoveCaps(1);
    EXPECT_EQ(4, view->GetCaps());
    view->SetCaps(8);
    EXPECT_EQ(8, view->GetCaps());
}

TEST(CanvasView, DocumentMaskAndPainter) {
    CViewFrame<> holder(wxSize(100, 100));
    CView* view = holder.view;
    zuvo::P<CGraphicDocument> document = DocumentWithContent(SRect(0, 0, 10, 10));
    view->SetGraphicDocument(document);
    EXPECT_EQ(document.get(), view->GetGraphicDocument().get());
    view->SetLookAtRect(SRect(1, 1, 5, 5));
    view->SetGraphicDocument(nullptr);
    EXPECT_TRUE(view->GetGraphicDocument().isNull());
    // The next document is shown whole.
    view->SetGraphicDocument(document);
    SRect look = view->GetLookAtRect(false);
    EXPECT_EQ(SRect(0, 0, 10, 10), look);

    view->SetGraphicMask(SRect(2, 3, 4, 5));
    zuvo::P<CGraphicDocumentMask> mask = view->GetGraphicMask();
    ASSERT_FALSE(mask.isNull());
    ASSERT_EQ(1, mask->GetItemCount());
    EXPECT_EQ(SRect(2, 3, 4, 5), mask->GetBoundingRect());

    std::vector<std::string> log;
    zuvo::P<CLogPainter> painter = zuvo::newObj<CLogPainter>(&log, "painter");
    view->SetPainter(painter);
    view->AddGraphicLayer(1, document);
    view->ClearAll();
    EXPECT_TRUE(view->GetGraphicDocument().isNull());
    EXPECT_TRUE(view->GetGraphicMask().isNull());
    EXPECT_EQ(0, view->GetLayerCount());
    EXPECT_EQ(painter.get(), view->GetPainter().get());
}

// Hears the size hub.
class CSizeListener : public wxEvtHandler {
public:
    void OnSize(CNotifyEvent& event) {
        ++count;
        lastId = event.GetId();
        lastData = event.GetData();
        lastSubject = event.GetSubject();
    }
    int count = 0;
    int lastId = -1;
    int lastData = -1;
    CGraphicBase* lastSubject = reinterpret_cast<CGraphicBase*>(1);
};

TEST(CanvasView, ResizingTellsTheSizeHub) {
    CViewFrame<> holder(wxSize(100, 80));
    CSizeListener listener;
    holder.view->GetSizeHub()->Add(static_cast<CNotifyEventFunction>(&CSizeListener::OnSize), &listener);
    holder.view->SetSize(160, 90);
    ASSERT_TRUE(Until([&] { return listener.count > 0; }));
    EXPECT_EQ(0, listener.lastId);
    EXPECT_EQ(0, listener.lastData);
    EXPECT_EQ(nullptr, listener.lastSubject);
    int before = listener.count;
    holder.view->SizeChanged();
    EXPECT_EQ(before + 1, listener.count);
}

// ------------------------------------------------------------------ resource handler

TEST(CanvasViewResource, FullRepaintOnResizeWhateverTheStyle) {
    wxXmlResource resources;
    resources.AddHandler(new CViewXmlHandler());
    char const* text =
        "<?xml version=\"1.0\"?>"
        "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
        "<object class=\"CView\" name=\"canvas\">"
        "<style>wxSIMPLE_BORDER|wxHSCROLL|wxWANTS_CHARS</style><pos>3,4</pos><size>120,70</size>"
        "</object></resource>";
    wxStringInputStream stream(text);
    auto* document = new wxXmlDocument(stream);
    ASSERT_TRUE(document->IsOk());
    ASSERT_TRUE(resources.LoadDocument(document, "views"));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "resource");
    wxObject* object = resources.LoadObject(frame, "canvas", "CView");
    auto* view = dynamic_cast<CView*>(object);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->HasFlag(wxFULL_REPAINT_ON_RESIZE));
    EXPECT_FALSE(view->HasFlag(wxSIMPLE_BORDER));
    EXPECT_FALSE(view->HasFlag(wxHSCROLL));
    EXPECT_FALSE(view->HasFlag(wxWANTS_CHARS));
    EXPECT_EQ(wxSize(120, 70), view->GetSize());
    EXPECT_EQ(wxPoint(3, 4), view->GetPosition());
    // Nor is the resource's name.
    EXPECT_EQ(wxString(wxPanelNameStr), view->GetName());
    EXPECT_EQ(ScrollBarsNone, view->GetScrollBars());
    EXPECT_NE(nullptr, wxWindow::FindWindowById(ID_VIEW_VSCROLLBAR, view));
    delete frame;
}

TEST(CanvasViewResource, HandlerAnswersItsClassOnly) {
    wxXmlResource resources;
    auto* handler = new CViewXmlHandler();
    resources.AddHandler(handler);
    wxXmlNode view(wxXML_ELEMENT_NODE, "object");
    view.AddAttribute("class", "CView");
    EXPECT_TRUE(handler->CanHandle(&view));
    wxXmlNode other(wxXML_ELEMENT_NODE, "object");
    other.AddAttribute("class", "CPrintPreview");
    EXPECT_FALSE(handler->CanHandle(&other));
    wxObject* made = wxCreateDynamicObject("CViewXmlHandler");
    EXPECT_NE(nullptr, dynamic_cast<CViewXmlHandler*>(made));
    delete made;
}

// ------------------------------------------------------------------ zoom and matrix

TEST(CanvasViewGeometry, ZoomStepsStayWithinTheirRange) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    std::vector<double> in;
    for (int i = 0; i < 4; ++i) {
        view->ZoomPlus();
        in.push_back(view->GetZoom());
    }
    EXPECT_EQ((std::vector<double>{2.0, 3.0, 3.0, 3.0}), in);
    std::vector<double> out;
    for (int i = 0; i < 4; ++i) {
        view->ZoomMinus();
        out.push_back(view->GetZoom());
    }
    EXPECT_EQ((std::vector<double>{1.5, 0.75, 0.5, 0.5}), out);
    view->SetZoom(10);
    EXPECT_EQ(3.0, view->GetZoom());
    view->SetZoom(0.1);
    EXPECT_EQ(0.5, view->GetZoom());
    // The menu commands do the same.
    wxCommandEvent plus(wxEVT_MENU, ID_VIEW_ZOOM_PLUS);
    view->ProcessWindowEvent(plus);
    EXPECT_EQ(1.0, view->GetZoom());
    wxCommandEvent minus(wxEVT_MENU, ID_VIEW_ZOOM_MINUS);
    view->ProcessWindowEvent(minus);
    EXPECT_EQ(0.5, view->GetZoom());
    view->SetLookAtRect(SRect(10, 10, 20, 20));
    wxCommandEvent all(wxEVT_MENU, ID_VIEW_ZOOM_ALL);
    view->ProcessWindowEvent(all);
    EXPECT_EQ(1.0, view->GetZoom());
    EXPECT_EQ(SRect(0, 0, 100, 50), view->GetLookAtRect(false));
}

TEST(CanvasViewGeometry, TheContentBoxIsFittedAndCentred) {
    CViewFrame<> holder(wxSize(600, 400));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    view->SetViewRect(SRect(0, 0, 500, 300));
    view->UpdateMatrix();
    CMatrix m = view->GetMatrix();
    EXPECT_NEAR(4.98, m.GetScaleX(), 1e-9);
    EXPECT_NEAR(4.98, m.GetScaleY(), 1e-9);
    ExpectPoint(SPoint(250, 150), m * SPoint(50, 25));
    ExpectPoint(SPoint(1, 25.5), m * SPoint(0, 0));

    // Zoom 2: the middle 50 × 25, twice as large.
    view->SetZoom(2);
    m = view->GetMatrix();
    EXPECT_NEAR(9.96, m.GetScaleX(), 1e-9);
    ExpectPoint(SPoint(250, 150), m * SPoint(50, 25));
    ExpectPoint(SPoint(1, 25.5), m * SPoint(25, 12.5));
    ExpectPoint(SPoint(499, 274.5), m * SPoint(75, 37.5));
    EXPECT_EQ(SRect(25, 12.5, 50, 25), view->GetLookAtRect(true));

    // The round trip of the conversions.
    SPoint client = view->WorldToClient(SPoint(40, 20));
    ExpectPoint(SPoint(40, 20), view->ClientToWorld(client), 1e-4);
}

TEST(CanvasViewGeometry, UnitAndViewModes) {
    CViewFrame<> holder(wxSize(600, 400));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(10, 20, 100, 50)));
    view->SetViewRect(SRect(5, 6, 500, 300));
    // Pixels: one unit is zoom pixels, whatever the window.
    view->SetUnits(GraphicUnitsPixels);
    view->SetZoom(1.5);
    view->SetViewMode(ViewModeTopLeft);
    CMatrix m = view->GetMatrix();
    EXPECT_NEAR(1.5, m.GetScaleX(), 1e-9);
    ExpectPoint(SPoint(5, 6), m * SPoint(10, 20));
    view->SetViewMode(ViewModeTopLeftToo);
    ExpectPoint(SPoint(5, 6), view->GetMatrix() * SPoint(10, 20));
    // Another unit mode: one unit is one pixel, centred in mode 0.
    view->SetUnits(static_cast<GraphicUnits>(7));
    view->SetViewMode(ViewModeCenter);
    m = view->GetMatrix();
    EXPECT_NEAR(1.0, m.GetScaleX(), 1e-9);
    ExpectPoint(SPoint(5 + 250, 6 + 150), m * SPoint(60, 45));
    // No document: the matrix stays as it was.
    view->SetGraphicDocument(nullptr);
    view->SetViewRect(SRect(0, 0, 10, 10));
    view->UpdateMatrix();
    ExpectPoint(SPoint(5 + 250, 6 + 150), view->GetMatrix() * SPoint(60, 45));
}

TEST(CanvasViewGeometry, RulersMovePaintAndViewRectangle) {
    CViewFrame<> holder(wxSize(300, 200));
    CView* view = holder.view;
    wxRect client = view->GetClientRect();
    EXPECT_EQ(wxRect(1, 1, 298, 198), client);
    SRect paint = view->GetPaintRect();
    SRect inner = view->GetViewRect(true);
    view->SetShowRulers(true);
    SRect paintRulers = view->GetPaintRect();
    EXPECT_EQ(SRect(paint.x + 21, paint.y + 21, paint.width - 21, paint.height - 21), paintRulers);
    SRect innerRulers = view->GetViewRect(true);
    EXPECT_EQ(SRect(paintRulers.x + 4, paintRulers.y + 4, paintRulers.width - 8, paintRulers.height - 8),
              innerRulers);
    EXPECT_EQ(inner.x + 21, innerRulers.x);
    EXPECT_EQ(paintRulers, view->GetViewRect(false));
    // An explicit view rectangle counts only with width and height.
    view->SetViewRect(SRect(0, 0, 0, 50));
    EXPECT_EQ(innerRulers, view->GetViewRect(true));
    view->SetViewRect(SRect(0, 0, 300, 0));
    EXPECT_EQ(innerRulers, view->GetViewRect(true));
    view->SetViewRect(SRect(7, 8, 30, 40));
    EXPECT_EQ(SRect(7, 8, 30, 40), view->GetViewRect(true));
    EXPECT_EQ(SRect(7, 8, 30, 40), view->GetViewRect(false));
}

TEST(CanvasViewGeometry, NoBorderMeansNoInset) {
    CViewFrame<> holder(wxSize(300, 200), wxBORDER_NONE);
    EXPECT_EQ(wxRect(0, 0, 300, 200), holder.view->GetClientRect());
}

TEST(CanvasViewGeometry, OverlaysOffTakeRoomForHintAndStatusText) {
    CViewFrame<> holder(wxSize(600, 400));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    view->SetViewRect(SRect(0, 0, 502, 302));
    view->SetViewMode(ViewModeTopLeft);
    view->SetShowHint(true);
    view->SetHint("hint");
    view->SetStatusText("Status");
    view->SetStatusTextPosition(StatusTextTopLeft);
    ExpectPoint(SPoint(0, 0), view->GetMatrix() * SPoint(0, 0));
    view->SetViewWithOverlays(false);
    view->UpdateMatrix();
    int w = 0, h = 0;
    view->GetTextExtent("Status", &w, &h);
    CMatrix m = view->GetMatrix();
    ExpectPoint(SPoint(0, h + 2), m * SPoint(0, 0));
    EXPECT_NEAR(std::min(500.0 / 100, (302.0 - 22 - h - 2 - 2) / 50), m.GetScaleX(), 1e-9);
}

// ------------------------------------------------------------------ visibility

TEST(CanvasViewGeometry, MakeVisibleShiftsByTheOverhang) {
    CViewFrame<CCountingView> holder(wxSize(600, 400));
    CCountingView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    view->SetViewRect(SRect(0, 0, 500, 300));
    view->UpdateMatrix();
    SRect vp = view->GetViewPort();
    EXPECT_NEAR(50 - 250 / 4.98, vp.x, 1e-4);
    EXPECT_NEAR(25 - 150 / 4.98, vp.y, 1e-4);
    EXPECT_NEAR(500 / 4.98, vp.width, 1e-4);
    // The viewport's own bottom-right corner is outside it.
    EXPECT_FALSE(view->IsRectVisible(vp, true));
    EXPECT_TRUE(view->IsRectVisible(vp, false));
    EXPECT_TRUE(view->IsRectVisible(SRect(10, 10, 20, 20), true));

    view->refreshes = 0;
    view->MakeVisible(SRect(10, 10, 20, 20));
    EXPECT_EQ(0, view->refreshes);
    EXPECT_EQ(SRect(0, 0, 100, 50), view->GetLookAtRect(false));

    view->MakeVisible(SRect(-20, 10, 10, 10));
    EXPECT_EQ(1, view->refreshes);
    SRect look = view->GetLookAtRect(false);
    EXPECT_NEAR(-20 - vp.x, look.x, 1e-9);
    EXPECT_NEAR(0, look.y, 1e-9);
    EXPECT_NEAR(100, look.width, 1e-9);
    EXPECT_TRUE(view->IsRectVisible(SRect(-20, 10, 10, 10), false));

    // Overhanging both sides: the sum of both.
    view->SetLookAtRect(SRect());
    vp = view->GetViewPort();
    view->MakeVisible(SRect(vp.x - 3, 0, vp.width + 10, 10));
    EXPECT_NEAR(-3 + 7, view->GetLookAtRect(false).x, 1e-9);
}

// ------------------------------------------------------------------ scroll bars

TEST(CanvasViewGeometry, ScrollBarsFollowWhatIsShown) {
    CViewFrame<> holder(wxSize(300, 200));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    view->SetScrollBars(ScrollBarsBoth);
    // A paint takes the content rectangle over from the document.
    PaintedImage(view);
    EXPECT_EQ(SRect(0, 0, 100, 50), view->GetContentRect());
    wxScrollBar* vertical = view->GetVerticalScrollBar();
    wxScrollBar* horizontal = view->GetHorizontalScrollBar();
    EXPECT_TRUE(vertical->IsShown());
    EXPECT_TRUE(horizontal->IsShown());
    // All of it visible at zoom 1: shown, but nothing to scroll.
    EXPECT_FALSE(vertical->IsEnabled());
    EXPECT_FALSE(horizontal->IsEnabled());

    SRect paint = view->GetPaintRect();
    wxRect v = vertical->GetRect();
    wxRect h = horizontal->GetRect();
    EXPECT_EQ(int(paint.x + paint.width - v.width), v.x);
    EXPECT_EQ(int(paint.y), v.y);
    EXPECT_EQ(int(paint.height - h.height), v.height);
    EXPECT_EQ(int(paint.x), h.x);
    EXPECT_EQ(int(paint.y + paint.height - h.height), h.y);
    EXPECT_EQ(int(paint.width - v.width), h.width);
    // The view rectangle leaves them out.
    SRect outer = view->GetViewRect(false);
    EXPECT_EQ(paint.width - v.width, outer.width);
    EXPECT_EQ(paint.height - h.height, outer.height);

    view->SetZoom(2);
    EXPECT_TRUE(vertical->IsEnabled());
    EXPECT_TRUE(horizontal->IsEnabled());
    SRect vp = view->GetViewPort();
    EXPECT_EQ(int(vp.width), horizontal->GetPageSize());
    EXPECT_EQ(int(vp.x - 0), horizontal->GetThumbPosition());

    // Moving the horizontal bar moves the look-at area by as much.
    SRect before = view->GetLookAtRect(false);
    horizontal->SetThumbPosition(horizontal->GetThumbPosition() - 5);
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, ID_VIEW_HSCROLLBAR, horizontal->GetThumbPosition(),
                         wxHORIZONTAL);
    scroll.SetEventObject(horizontal);
    horizontal->ProcessWindowEvent(scroll);
    SRect after = view->GetLookAtRect(false);
    EXPECT_NEAR(before.x - 5 - (vp.x - int(vp.x)), after.x, 1e-6);
    EXPECT_NEAR(before.y, after.y, 1e-9);

    // Off: both go.
    view->SetScrollBars(ScrollBarsNone);
    EXPECT_FALSE(vertical->IsShown());
    EXPECT_FALSE(horizontal->IsShown());
    EXPECT_FALSE(vertical->IsEnabled());
    EXPECT_FALSE(horizontal->IsEnabled());
    view->SetScrollBars(ScrollBarsVertical);
    EXPECT_TRUE(vertical->IsShown());
    EXPECT_FALSE(horizontal->IsShown());
}

TEST(CanvasViewGeometry, AViewWithoutRoomGivesItsBarsNoNegativeSize) {
    // Smaller than one bar is thick: the other bar would get a negative length.
    CViewFrame<> holder(wxSize(4, 4));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    view->SetScrollBars(ScrollBarsBoth);
    for (wxScrollBar* bar : {view->GetVerticalScrollBar(), view->GetHorizontalScrollBar()}) {
        EXPECT_GE(bar->GetSize().x, 0);
        EXPECT_GE(bar->GetSize().y, 0);
    }
}

TEST(CanvasViewGeometry, WithoutADocumentBothBarsAreDisabled) {
    CViewFrame<> holder(wxSize(300, 200));
    CView* view = holder.view;
    view->SetScrollBars(ScrollBarsHorizontal);
    EXPECT_TRUE(view->GetHorizontalScrollBar()->IsShown());
    EXPECT_FALSE(view->GetVerticalScrollBar()->IsShown());
    EXPECT_FALSE(view->GetHorizontalScrollBar()->IsEnabled());
}

} // namespace
