/*
 * Drives a native top-level window for a frame: its settings, its shape, and the path of a close.
 * A close event enters at ProcessEvent, which lets handleCloseEvent ask and tell the listeners and
 * then, depending on m_closeRefused, either stops the event or passes it to wxWidgets. Shape
 * changes do not act at once: a new mask or a new size posts an event to this core, and
 * updateShape runs when that event is processed. Maximizing a hidden frame is likewise recorded
 * and carried out by setVisibleImpl. The free functions at the top work without a core, so that
 * other cores can share them.
 */
#include "zuvo/gui/wx/cores/CoreFrameWindow.h"

#include <cmath>
#include <memory>

#include <wx/frame.h>
#include <wx/region.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include "zuvo/services/Action.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/RegionCreator.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// setResizable switches these bits together, so a frame that cannot be resized also loses its
// maximize and minimize boxes.
long const ResizableBits = wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX;

// The shape update a frame core posts to itself.
wxEventType const UpdateShapeEventType = wxNewEventType();

} // namespace

// ---------------------------------------------------------------- making

void showTopLevel(wxTopLevelWindow* native, bool visible) {
    // True for a first showing. A frame that was shown, hidden and is shown again already has a
    // realized widget and goes straight to Show.
    if (visible && !native->IsShown() && !gtk_widget_get_realized(native->GetHandle())) {
        // Given by its client area, the size holds: wxWidgets then shows the
        // window at once, where it was placed, instead of realising it at a
        // pixel or two while the window manager tells its border (GTK lays the
        // children out at that size and complains, and the place is lost). A
        // border not known yet goes round the client area.
        native->SetClientSize(native->GetClientSize());
    }
    native->Show(visible);
}

long frameWindowStyle(int32_t style, bool shaped) {
    long native = style == 1 ? (wxNO_BORDER | wxCLIP_CHILDREN) : wxDEFAULT_FRAME_STYLE;
    if (shaped) native |= wxFRAME_SHAPED;
    return native;
}

void frameWindowParentAndID(IFrameWindow* frame, wxWindow*& parent, int& id) {
    parent = nullptr;
    id = wxID_ANY;
    P<IWindow> window = frame->getParentWindow();
    if (window) {
        P<IBase> content = window->getNativeContentWindow();
        // cast throws for a content window of another back-end. The call comes before the native
        // window is made, so nothing has to be undone.
        if (IWXCoreWindow* core = cast<IWXCoreWindow>(content.get())) id = core->newChildID();
    }
    P<IWindow> owner = frame->getOwnerWindow();
    if (owner) {
        P<IBase> native = owner->getNativeWindow();
        // Unlike cast above, tryCast gives null for an owner of another back-end; the native
        // window is then made without a parent instead of failing.
        if (IWXCoreWindow* core = tryCast<IWXCoreWindow>(native.get())) parent = core->getWxWindow();
    }
}

PT<CCoreFrameWindow> CCoreFrameWindow::newInstance(IFrameWindow* frame, IWXWindowSystem* windowSystem,
                                                   TConstOptArg<IValueList>) {
    // The mask is looked at this early because the shaped bit belongs to the creation style. For a
    // mask set later, updateShape adds the bit.
    P<IWindowShapeMask> mask = frame->getShapeMask();
    long const style = frameWindowStyle(frame->getStyle(), !mask.isNull());
    wxWindow* parent = nullptr;
    int id = wxID_ANY;
    frameWindowParentAndID(frame, parent, id);
    wxFrame* native = new wxFrame(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style, wxFrameNameStr);
    native->SetAutoLayout(false);
    native->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    showTopLevel(native, frame->isVisible());
    try {
        return newObj<CCoreFrameWindow>(frame, windowSystem, native);
    } catch (...) {
        // ~CCoreFrameWindow does not run when its constructor throws, so the native frame must be
        // destroyed here or it would stay behind without a core.
        native->Destroy();
        throw;
    }
}

CCoreFrameWindow::CCoreFrameWindow(IFrameWindow* frame, IWXWindowSystem* windowSystem, wxTopLevelWindow* native)
    : CCoreWindow(frame, windowSystem, native, false),
      m_frame(frame),
      m_normalRect(0, 0, 0, 0),
      m_maximized(false),
      m_maximizePending(false),
      m_opacity(1.0),
      m_closeRefused(false) {
    setResizable(frame->isResizable());
    setStickOnTop(frame->getStickOnTop());
    {
        P<IWindowShapeMask> mask = frame->getShapeMask();
        // This posts an update and does not shape the frame yet; the region is set once the event
        // loop runs.
        setShapeMask(mask.get());
    }
    // m_opacity starts at 1.0 and m_maximized at false, so for a frame with these values this call
    // and the next one return without touching the native frame.
    setOpacity(frame->getOpacity());
    setMaximized(frame->isMaximized());
    m_closeAction = frame->getCloseAction();
    copyFacadeListeners(frame->getFrailFrameWindowListenerEnum(), m_frameWindowListeners);
}

CCoreFrameWindow::~CCoreFrameWindow() {
    // Later, by wxWidgets; the core is off the frame by then, so no close
    // action runs.
    if (wxWindow* native = getWxWindow()) native->Destroy();
}

wxTopLevelWindow* CCoreFrameWindow::getTopLevelWindow() const {
    // The cast is unchecked and relies on the constructor taking a wxTopLevelWindow. The result is
    // null once the native frame is forgotten, so callers test it.
    return static_cast<wxTopLevelWindow*>(getWxWindow());
}

// ---------------------------------------------------------------- events

bool CCoreFrameWindow::ProcessEvent(wxEvent& event) {
    wxEventType const type = event.GetEventType();
    if (type == UpdateShapeEventType) {
        P<IBase> keep(static_cast<IBase*>(this));
        return handleOwnEvent("frame core shape update", [this] { updateShape(false); });
    }
    if (type != wxEVT_CLOSE_WINDOW) return CCoreWindow::ProcessEvent(event);
    P<IBase> keep(static_cast<IBase*>(this));
    // Cleared for each close; otherwise one refusal would block every later close too.
    m_closeRefused = false;
    try {
        handleCloseEvent(static_cast<wxCloseEvent&>(event));
    } catch (...) {
        // A close that could not be asked for keeps the frame.
        reportOwnEventFailure("frame core close");
        m_closeRefused = true;
    }
    // wxWidgets' own handling would close the frame whatever the veto says.
    if (m_closeRefused) return true;
    // The event goes to wxEvtHandler directly, past CCoreWindow::ProcessEvent, as the close
    // handler has already run above.
    return wxEvtHandler::ProcessEvent(event);
}

bool CCoreFrameWindow::handleCloseEvent(wxCloseEvent& event) {
    CCoreWindow::handleCloseEvent(event);
    if (!confirmFrameWindowClose()) {
        // wxWidgets allows Veto only on an event that can be vetoed, which one from Close(true)
        // cannot. The flag below is set in both cases, and it is what ProcessEvent goes by, not
        // the return value.
        if (event.CanVeto()) event.Veto();
        m_closeRefused = true;
        return true;
    }
    notifyFrameWindowClose();
    event.Skip();
    return true;
}

bool CCoreFrameWindow::confirmFrameWindowClose() {
    IFrameWindow* frame = m_frame;
    bool agreed = true;
    int const count = m_frameWindowListeners.getElementCount();
    for (int i = count - 1; i >= 0 && agreed; --i) {
        // A listener may remove entries while it is asked, so the count is read again. Example: of
        // four entries, number 3 removes itself and one other; two are left, so index 2 is passed
        // over and index 1 is asked next.
        if (i >= m_frameWindowListeners.getElementCount()) continue;
        PFrail<IFrameWindowListener> listener = m_frameWindowListeners.getAt(i);
        // An entry that yields null has no say and leaves the answer as it was. With no listeners
        // the close is agreed.
        if (listener.get()) agreed = listener->confirmFrameWindowClose(frame);
    }
    return agreed;
}

void CCoreFrameWindow::notifyFrameWindowClose() {
    IFrameWindow* frame = m_frame;
    notifyEachListener(m_frameWindowListeners,
                       [frame](IFrameWindowListener* listener) { listener->onFrameWindowClose(frame); });
}

bool CCoreFrameWindow::handleDestroyEvent(wxWindowDestroyEvent& event) {
    // The local hold keeps the action alive even if it replaces itself through setCloseAction
    // while it runs. It runs before the window core's handler, while the native frame is still
    // known here.
    P<IAction> action = getCloseAction();
    try {
        if (action) action->performAction();
    } catch (...) {
        // The window core must forget the native frame even when the action fails, or it would
        // keep a pointer to a window that is being destroyed. The exception then goes on to the
        // caller.
        CCoreWindow::handleDestroyEvent(event);
        throw;
    }
    return CCoreWindow::handleDestroyEvent(event);
}

bool CCoreFrameWindow::handleSizeEvent(wxSizeEvent& event) {
    // Each size event posts its own update. Where the mask reports no change for the frame's
    // current size, updateShape ends early, so a run of size events does not build a region each
    // time.
    postShapeUpdate();
    return CCoreWindow::handleSizeEvent(event);
}

// ---------------------------------------------------------------- shape

void CCoreFrameWindow::postShapeUpdate() {
    // QueueEvent takes ownership of the event, so it has to come from new and must not be deleted
    // here. It comes back later through ProcessEvent.
    QueueEvent(new wxCommandEvent(UpdateShapeEventType, 0));
}

void CCoreFrameWindow::setShapeMask(IWindowShapeMask* mask) {
    m_shapeMask = mask;
    postShapeUpdate();
}

void CCoreFrameWindow::updateShape(bool force) {
    P<IWindowShapeMask> mask = m_shapeMask;
    if (!mask) return;
    CSize const size = m_frame->getSize();
    // When forced, the mask is not asked to adapt at all and is used at the size it has.
    if (!force && !mask->adaptToWindowSize(size)) return;
    CSize const maskSize = mask->getSize();
    if (maskSize.width <= 0 || maskSize.height <= 0) return;
    wxTopLevelWindow* native = getTopLevelWindow();
    if (!native) return;
    long const style = native->GetWindowStyleFlag();
    // SetShape requires the wxFRAME_SHAPED style, which a frame made without a mask does not have
    // yet.
    if (!(style & wxFRAME_SHAPED)) {
        native->SetWindowStyleFlag(style | wxFRAME_SHAPED);
        native->Update();
    }
    // The region belongs to this function and is freed on leaving it. If none could be made, the
    // frame keeps its present shape.
    std::unique_ptr<wxRegion> region(CRegionCreator::createRegionFromMask(*mask));
    if (region) native->SetShape(*region);
}

// ---------------------------------------------------------------- frame settings

void CCoreFrameWindow::setResizable(bool resizable) {
    wxTopLevelWindow* native = getTopLevelWindow();
    if (!native) return;
    // The current style is read and changed bit by bit, so that the shaped and stay-on-top bits
    // set elsewhere survive.
    long const style = native->GetWindowStyleFlag();
    native->SetWindowStyleFlag(resizable ? (style | ResizableBits) : (style & ~ResizableBits));
}

void CCoreFrameWindow::setStickOnTop(bool onTop) {
    wxTopLevelWindow* native = getTopLevelWindow();
    if (!native) return;
    long const style = native->GetWindowStyleFlag();
    native->SetWindowStyleFlag(onTop ? (style | wxSTAY_ON_TOP) : (style & ~static_cast<long>(wxSTAY_ON_TOP)));
}

void CCoreFrameWindow::setOpacity(double opacity) {
    // Out of range the byte would wrap (1.5 gave 126).
    double const clamped = std::isnan(opacity) ? 1.0 : opacity < 0.0 ? 0.0 : opacity > 1.0 ? 1.0 : opacity;
    if (clamped == m_opacity) return;
    // Truncated, not rounded: 0.5 gives 127.5 and is sent as 127, while 1.0 gives 255.
    int const alpha = static_cast<int>(clamped * 255.0);
    if (wxTopLevelWindow* native = getTopLevelWindow()) native->SetTransparent(static_cast<wxByte>(alpha));
    m_opacity = clamped;
}

void CCoreFrameWindow::setCloseAction(IAction* action) {
    m_closeAction = action;
}

PT<IAction> CCoreFrameWindow::getCloseAction() const {
    return PT<IAction>(m_closeAction.get());
}

void CCoreFrameWindow::addFrameWindowListenerWeak(IFrameWindowListener* listener) {
    if (listener) m_frameWindowListeners.addWeak(listener);
}

void CCoreFrameWindow::addFrameWindowListenerStrong(IFrameWindowListener* listener) {
    if (listener) m_frameWindowListeners.addStrong(listener);
}

bool CCoreFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    return m_frameWindowListeners.remove(listener);
}

void CCoreFrameWindow::centerOnDesktop() {
    if (wxTopLevelWindow* native = getTopLevelWindow()) native->Centre(wxBOTH);
}

// ---------------------------------------------------------------- maximizing, geometry, title, visibility

void CCoreFrameWindow::setMaximized(bool maximized) {
    if (maximized == m_maximized) return;
    m_maximized = maximized;
    wxTopLevelWindow* native = getTopLevelWindow();
    if (native && isVisible()) {
        m_maximizePending = false;
        native->Maximize(maximized);
    } else {
        // Pending means that the state must be applied, not that it is maximized. Example: a
        // hidden frame set to true and then to false stays pending with m_maximized false, and its
        // next showing calls Maximize(false).
        m_maximizePending = true;
    }
}

bool CCoreFrameWindow::isMaximized() const {
    return m_maximized;
}

CRect CCoreFrameWindow::getNormalRect() const {
    return m_normalRect;
}

CRect CCoreFrameWindow::getRect() const {
    return CCoreWindow::getRect();
}

void CCoreFrameWindow::setRectImpl(CRect const& rect) {
    if (!isMaximized()) {
        CCoreWindow::setRectImpl(rect);
        return;
    }
    guardedGeometry([&] {
        // The restore comes before the rectangle, so that the rectangle is given to a frame in its
        // normal state. A hidden frame has the restore merely recorded for its next showing.
        setMaximized(false);
        CCoreWindow::setRectImpl(rect);
    });
}

void CCoreFrameWindow::setTextImpl(String const& text) {
    if (wxTopLevelWindow* native = getTopLevelWindow()) native->SetTitle(wxStringFromString(text));
}

void CCoreFrameWindow::setVisibleImpl(bool visible) {
    wxTopLevelWindow* native = getTopLevelWindow();
    if (!native) return;
    // Hiding leaves a pending state waiting; it is used up by the first showing after it was
    // recorded.
    if (visible && m_maximizePending) {
        m_maximizePending = false;
        // Before the frame is mapped: it comes up in that state.
        native->Maximize(m_maximized);
    }
    showTopLevel(native, visible);
}

void CCoreFrameWindow::bringToFrontImpl() {
    if (wxTopLevelWindow* native = getTopLevelWindow()) native->Raise();
}

// ---------------------------------------------------------------- factory

CCoreFrameWindowFactory::CCoreFrameWindowFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreFrameWindowFactory::~CCoreFrameWindowFactory() {}

PT<ICoreFrameWindow> CCoreFrameWindowFactory::createCoreFrameWindow(IFrameWindow* window,
                                                                    TConstOptArg<IValueList> options) {
    P<CCoreFrameWindow> core = CCoreFrameWindow::newInstance(window, m_windowSystem, options);
    return PT<ICoreFrameWindow>(core.get());
}

PT<ICoreFrameWindow> CCoreFrameWindowFactory::createCoreFrameWindowHandle(IFrameWindow*, void*) {
    return nullptr;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
