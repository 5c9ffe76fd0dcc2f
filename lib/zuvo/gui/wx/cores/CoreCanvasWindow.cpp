/*
 * Gives a toolkit canvas a native window whose surface is drawn by a painter, by virtual child
 * windows or by both. A paint event becomes a drawing context in handlePaintEvent, and paint then
 * runs the passes in order: painter, extended painter beneath, children, extended painter above.
 * Key events are offered to the virtual children first and go to the window core when these do not
 * take them. m_host, which keeps the virtual children, serves both paths, and m_keyTaken carries a
 * taken key from the key handler out to ProcessEvent.
 */
#include "zuvo/gui/wx/cores/CoreCanvasWindow.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "zuvo/services/Keyboard.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/DCDraw.h"
#include "zuvo/wx/KeyboardManager.h"

namespace zuvo {
namespace gui {
namespace wx {

// ---------------------------------------------------------------- making

PT<CCoreCanvasWindow> CCoreCanvasWindow::newInstance(ICanvasWindow* canvas, IWXWindowSystem* windowSystem,
                                                     TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent = getParentContentCore(canvas);
    wxWindow* native =
        new wxWindow(parent->getWxWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxPanelNameStr);
    // The paint handler paints every pixel; nothing erases before it.
    native->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWidgets creates a child window shown, so a hidden canvas needs this before the core is
    // made over the window.
    native->Show(canvas->isVisible());
    try {
        return newObj<CCoreCanvasWindow>(canvas, windowSystem, native);
    } catch (...) {
        // The destructor of a core whose constructor threw does not run, so the native window is
        // released here before the exception goes on.
        releaseControlWindow(native);
        throw;
    }
}

CCoreCanvasWindow::CCoreCanvasWindow(ICanvasWindow* canvas, IWXWindowSystem* windowSystem, wxWindow* native)
    : CCoreWindow(canvas, windowSystem, native, true),
      m_canvas(canvas),
      m_painter(nullptr, true),
      m_painterEx(nullptr, true),
      m_doubleBuffering(false),
      m_keyTaken(false) {
    m_doubleBuffering = canvas->getDoubleBufferingEnabled();
    PFrail<ICanvasWindowPainter> painter = canvas->getPainter();
    // The painter keeps the facade's kind of hold. Passing a weak one as strong could make a
    // canvas that paints itself keep itself alive through its core.
    setPainter(painter.get(), painter.isStrong());
    // Null up to this point and again from the first line of the destructor, which is why the
    // methods that use the host test it first.
    m_host = newObj<CVirtualWindowParent>(static_cast<IWindow*>(canvas));
}

CCoreCanvasWindow::~CCoreCanvasWindow() {
    // The virtual children's host goes first and the painters next, while the native window still
    // exists; the window is given up last.
    m_host = nullptr;
    m_painterEx = PFrail<ICanvasWindowPainterEx>();
    m_painter = PFrail<ICanvasWindowPainter>();
    releaseControlWindow(getWxWindow());
}

// ---------------------------------------------------------------- settings

void CCoreCanvasWindow::setDoubleBufferingEnabled(bool enabled) {
    m_doubleBuffering = enabled;
}

void CCoreCanvasWindow::setPainterStrong(ICanvasWindowPainter* painter) {
    setPainter(painter, true);
}

void CCoreCanvasWindow::setPainterWeak(ICanvasWindowPainter* painter) {
    setPainter(painter, false);
}

void CCoreCanvasWindow::setPainter(ICanvasWindowPainter* painter, bool strong) {
    // The new references are taken before the old ones go: the painter set
    // again stays.
    PFrail<ICanvasWindowPainter> next(painter, strong);
    // Held as the painter is: a window painting itself (weakly) is not kept
    // alive by its own core.
    PFrail<ICanvasWindowPainterEx> nextEx(tryCast<ICanvasWindowPainterEx>(static_cast<IBase*>(painter)), strong);
    m_painter = next;
    m_painterEx = nextEx;
}

PFrail<ICanvasWindowPainter> CCoreCanvasWindow::getPainter() const {
    return m_painter;
}

PT<IBase> CCoreCanvasWindow::getFeatureImpl(std::type_info const& type) const {
    // The comparison is for exactly this interface; any other type gets null.
    if (type == typeid(IVirtualWindowParent) && m_host) {
        return PT<IBase>(static_cast<IBase*>(static_cast<IVirtualWindowParent*>(m_host.get())));
    }
    return nullptr;
}

// ---------------------------------------------------------------- events

bool CCoreCanvasWindow::ProcessEvent(wxEvent& event) {
    // A handler may drop the core during the event, yet m_keyTaken is read and written after the
    // call.
    P<IBase> keep(static_cast<IBase*>(this));
    // Events can nest, for example when a key handler opens a modal dialog. Each call starts with
    // the flag cleared and puts the outer value back, so a key taken in the inner event does not
    // make the outer one count as taken.
    bool const outer = m_keyTaken;
    m_keyTaken = false;
    bool const result = CCoreWindow::ProcessEvent(event);
    bool const taken = m_keyTaken;
    m_keyTaken = outer;
    // Otherwise GTK's own key navigation would move the native focus as well.
    return result || taken;
}

bool CCoreCanvasWindow::handleEraseBackgroundEvent(wxEraseEvent& event) {
    if (m_doubleBuffering) return false;
    return CCoreWindow::handleEraseBackgroundEvent(event);
}

bool CCoreCanvasWindow::handlePaintEvent(wxPaintEvent& event) {
    CCoreWindow::handlePaintEvent(event);
    wxWindow* window = getWxWindow();
    if (!window) return true;
    wxSize const client = window->GetClientSize();
    wxPaintDC dc(window);
    // Keeps a painter that draws past the edges inside the client area.
    dc.SetClippingRegion(0, 0, client.x, client.y);
    // Goes before the context.
    P<CDCDraw> draw = newObj<CDCDraw>(&dc, false);
    paint(*draw);
    return true;
}

void CCoreCanvasWindow::paint(IDraw& draw) {
    // Host and painter are held for the whole paint, so a painter that replaces itself while
    // drawing lives until its call has returned.
    P<CVirtualWindowParent> host = m_host;
    P<ICanvasWindowPainter> painter(m_painter.get());
    bool const children = host && host->hasChildren();
    CColor background;
    getBackColor(background);
    draw.setColor(background);
    // No painter also means no extended one, since setPainter takes both from the same object. The
    // plain background is then all there is to draw.
    if (!painter && !children) {
        draw.fillRect(getClientRect());
        return;
    }
    // A painter owns the whole surface.
    if (!painter) draw.fillRect(draw.getClipRect());
    // The extended painter is read anew before each pass: one replaced
    // meanwhile is not called again.
    auto pass = [this, &draw](ICanvasWindowPainterEx::PaintState state) {
        P<ICanvasWindowPainterEx> extended(m_painterEx.get());
        if (extended) extended->paintCanvasWindowEx(m_canvas, draw, state);
    };
    if (!children) {
        if (painter) painter->paintCanvasWindow(m_canvas, draw);
        pass(ICanvasWindowPainterEx::PaintWithoutChildren);
        return;
    }
    // The painter and the pass beneath the children may change the draw's state. It is put back
    // before the children are painted, so that they do not inherit those changes. Nothing is
    // restored between the children and the pass above them.
    P<IDrawState> state = draw.saveState();
    if (painter) painter->paintCanvasWindow(m_canvas, draw);
    pass(ICanvasWindowPainterEx::PaintBeneathChildren);
    if (state) draw.restoreState(*state);
    host->paintVirtualChildWindows(draw);
    pass(ICanvasWindowPainterEx::PaintAboveChildren);
}

bool CCoreCanvasWindow::handleKeyEvent(wxKeyEvent& event) {
    P<CVirtualWindowParent> host = m_host;
    if (!host || !host->hasChildren()) return CCoreWindow::handleKeyEvent(event);
    P<IKeyboardManager> manager = IKeyboardManager::getGlobalInstance();
    zuvo::wx::IWXKeyboardManager* keyboard = cast<zuvo::wx::IWXKeyboardManager>(manager.get());
    // 0 stands for no toolkit key, either because there is no keyboard manager or because the code
    // has no counterpart. Such an event skips the children and goes to the window core.
    int const key = keyboard ? keyboard->wxKeyToKey(event.GetKeyCode()) : 0;
    if (key == 0) return CCoreWindow::handleKeyEvent(event);
    bool const down = event.GetEventType() == wxEVT_KEY_DOWN;
    // The record's second value is 0 for a key down and 1 for any other key event that arrives
    // here.
    P<CKeyEvent> record = newObj<CKeyEvent>(static_cast<IBase*>(getFacade()), down ? 0 : 1, key);
    if (!host->handleKeyEvent(*record)) return CCoreWindow::handleKeyEvent(event);
    // The flag makes ProcessEvent answer true even when the window core's own dispatch returns
    // false for this event.
    m_keyTaken = true;
    return true;
}

// ---------------------------------------------------------------- factory

CCoreCanvasWindowFactory::CCoreCanvasWindowFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreCanvasWindowFactory::~CCoreCanvasWindowFactory() {}

PT<ICoreCanvasWindow> CCoreCanvasWindowFactory::createCoreCanvasWindow(ICanvasWindow* facade,
                                                                       TConstOptArg<IValueList> options) {
    // The options travel along but newInstance leaves them unread; visibility, buffering and
    // painter come from the facade.
    P<CCoreCanvasWindow> core = CCoreCanvasWindow::newInstance(facade, m_windowSystem, options);
    return PT<ICoreCanvasWindow>(core.get());
}

} // namespace wx
} // namespace gui
} // namespace zuvo
