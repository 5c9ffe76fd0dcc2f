/*
 * Keeps the painter, its hold and the double-buffering flag in the facade and forwards changes
 * while there is a core. Painting is the core's work: createCoreWindow hands it the facade, from
 * which it reads these settings, so values set before linking take effect then. They also survive
 * destroyCoreWindow, ready for a later core.
 */
#include "zuvo/gui/controls/CanvasWindow.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreCanvasWindowFactory::SysType(L"zuvo.gui.CoreCanvasWindowFactory");

CCanvasWindow::CCanvasWindow(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                             TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                             TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_painter(nullptr, true), m_doubleBuffering(false) {
    init(String(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CCanvasWindow::CCanvasWindow(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_painter(nullptr, true), m_doubleBuffering(false) {}

CCanvasWindow::~CCanvasWindow() {
    try {
        // Done here because virtual calls in the base destructor would no longer reach this
        // class's destroyCoreWindow. An exception leaving the destructor would end the program.
        destruct();
    } catch (...) {
    }
}

void CCanvasWindow::setDoubleBufferingEnabled(bool enabled) {
    if (enabled == m_doubleBuffering) return;
    // Should the core throw, the field keeps its old value, so the same call made again is not
    // filtered out above.
    if (m_coreCanvasWindow) m_coreCanvasWindow->setDoubleBufferingEnabled(enabled);
    m_doubleBuffering = enabled;
}

bool CCanvasWindow::getDoubleBufferingEnabled() const {
    return m_doubleBuffering;
}

void CCanvasWindow::setPainterStrong(ICanvasWindowPainter* painter) {
    if (m_coreCanvasWindow) m_coreCanvasWindow->setPainterStrong(painter);
    // The new reference is taken before the old one goes: the same painter
    // set again stays held once.
    m_painter = PFrail<ICanvasWindowPainter>(painter, true);
}

void CCanvasWindow::setPainterWeak(ICanvasWindowPainter* painter) {
    // There is no test for an equal painter, as the same one may come back with another hold:
    // strong before, weak now.
    if (m_coreCanvasWindow) m_coreCanvasWindow->setPainterWeak(painter);
    m_painter = PFrail<ICanvasWindowPainter>(painter, false);
}

PFrail<ICanvasWindowPainter> CCanvasWindow::getPainter() const {
    return m_painter;
}

void CCanvasWindow::createCoreWindow() {
    P<ICoreCanvasWindowFactory> factory =
        getCoreFactory<ICoreCanvasWindowFactory>(*getCurrentWindowSystem());
    m_coreCanvasWindow = factory->createCoreCanvasWindow(this, getCreationOptions());
    setCoreWindow(m_coreCanvasWindow.get());
}

void CCanvasWindow::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreCanvasWindow = nullptr;
}

} // namespace gui
} // namespace zuvo
