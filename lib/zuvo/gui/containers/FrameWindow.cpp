#include "zuvo/gui/containers/FrameWindow.h"

#include <limits>

#include "zuvo/services/Action.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/services/RectTests.h"
#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/imaging/WindowShapeMask.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

String const ICoreFrameWindowFactory::SysType(L"zuvo.gui.CoreFrameWindowFactory");

namespace {

// Layout passes a fitting lets a layout ask for before it finishes anyway.
int const MaxFitPasses = 100;

void warnUnsettledLayout() noexcept {
    try {
        ILogManager::getGlobalInstance()->logWarning(
            String("zuvo.gui.CFrameWindow"),
            String("The frame's layout did not settle within 100 passes; fitting it as it stands."));
    } catch (...) {
        // A warning that cannot be logged is dropped.
    }
}

// Rounds a computed size half up into the pixel range; NaN gives 0.
int toPixels(double value) {
    double rounded = value + 0.5;
    if (!(rounded >= 0.0)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int>(rounded);
}

} // namespace

// ---------------------------------------------------------------- life cycle

CFrameWindow::CFrameWindow(int32_t style, String const& title, TOptArg<IAction> closeAction,
                           TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CFrameWindow(options, windowSystem) {
    construct(style, title, closeAction);
}

CFrameWindow::CFrameWindow(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem),
      m_style(0),
      m_nativeHandle(nullptr),
      m_normalRect(0, 0, 0, 0),
      m_maximized(false),
      m_resizable(true),
      m_stickOnTop(false),
      m_opacity(1.0) {}

CFrameWindow::~CFrameWindow() {
    try {
        destruct();
    } catch (...) {
    }
    // The members go in reverse order: shape mask, owner, frame core, the
    // listener list, the close action; the core window goes with CWindow.
}

void CFrameWindow::construct(int32_t style, String const& title, TOptArg<IAction> closeAction) {
    m_style = style;
    m_opacity = 1.0;
    m_nativeHandle = nullptr;
    // Hidden whatever the options said. Nobody can listen yet and there is no
    // core, so nothing hears of it.
    CWindow::setVisible(false);
    m_resizable = true;
    m_stickOnTop = false;
    m_maximized = false;
    setText(title);
    if (closeAction.get()) setCloseAction(closeAction.get());
    initDisplayLink();
}

// ---------------------------------------------------------------- linking and the core

void CFrameWindow::initDisplayLink() {
    if (getCoreWindow()) return;
    P<IWindowSystem> system = getOverrideWindowSystem();
    if (!system) system = IWindowSystem::getGlobalInstance();
    setCurrentWindowSystem(system);
    P<IWindowSystem> forChildren = getOverrideDefaultChildWindowSystem();
    setCurrentDefaultChildWindowSystem(forChildren ? forChildren.get() : system.get());
    createCoreWindow();
    if (!getCoreWindow()) return;
    onEstablishedDisplayLink();
}

void CFrameWindow::createCoreWindow() {
    P<ICoreFrameWindowFactory> factory = getCoreFactory<ICoreFrameWindowFactory>(*getCurrentWindowSystem());
    P<ICoreFrameWindow> core;
    if (m_nativeHandle) {
        core = factory->createCoreFrameWindowHandle(this, m_nativeHandle);
    } else {
        core = factory->createCoreFrameWindow(this, getCreationOptions());
    }
    setCoreFrameWindow(core);
    setCoreWindow(core);
}

void CFrameWindow::destroyCoreWindow() {
    if (getCoreWindow()) fetchRectFromCoreWindow();
    CWindow::destroyCoreWindow();
    m_frameCore = nullptr;
}

void CFrameWindow::setCoreFrameWindow(ICoreFrameWindow* core) {
    m_frameCore = core;
}

void CFrameWindow::fetchRectFromCoreWindow() const {
    if (!m_frameCore) return;
    P<ICoreFrameWindow> core = m_frameCore;
    CRect rect = core->getRect();
    CRect normal = core->getNormalRect();
    bool maximized = core->isMaximized();
    // The window's copy of its rectangle follows the native frame, also when
    // read through a const operation.
    const_cast<CFrameWindow*>(this)->CLayoutGroup::setRect(rect);
    // A core that does not know the normal rectangle would otherwise empty the
    // frame when it is restored later.
    if (!isEmptyRect(normal)) m_normalRect = normal;
    m_maximized = maximized;
}

// ---------------------------------------------------------------- geometry hooks

bool CFrameWindow::leaveMaximizedUnlinked() {
    if (getCoreWindow() || !m_maximized) return false;
    CLayoutGroup::setRect(m_normalRect);
    m_maximized = false;
    return true;
}

void CFrameWindow::setPositionImpl(CPoint const& position) {
    bool restored = leaveMaximizedUnlinked();
    CWindow::setPositionImpl(position);
    if (restored) notifyWindowRectListeners();
}

void CFrameWindow::setSizeImpl(CSize const& size) {
    bool restored = leaveMaximizedUnlinked();
    CWindow::setSizeImpl(size);
    if (restored) notifyWindowRectListeners();
}

void CFrameWindow::setRectImpl(CRect const& rect) {
    bool restored = leaveMaximizedUnlinked();
    CWindow::setRectImpl(rect);
    if (restored) notifyWindowRectListeners();
}

CPoint CFrameWindow::getPositionImpl() const {
    fetchRectFromCoreWindow();
    return CWindow::getPositionImpl();
}

CSize CFrameWindow::getSizeImpl() const {
    fetchRectFromCoreWindow();
    return CWindow::getSizeImpl();
}

CRect CFrameWindow::getRectImpl() const {
    fetchRectFromCoreWindow();
    return CWindow::getRectImpl();
}

void CFrameWindow::layoutFinishImpl(CPoint const& position) {
    CRect rect = getRect();
    CLayoutSize current = getCurrentLayoutSize();
    bool unchanged = position.x == rect.x && position.y == rect.y && current.width == rect.width &&
                     current.height == rect.height;
    if (!unchanged && leaveMaximizedUnlinked()) {
        CWindow::layoutFinishImpl(position);
        notifyWindowRectListeners();
        return;
    }
    CWindow::layoutFinishImpl(position);
}

// ---------------------------------------------------------------- frame settings

void CFrameWindow::setResizable(bool resizable) {
    if (m_frameCore) m_frameCore->setResizable(resizable);
    m_resizable = resizable;
}

bool CFrameWindow::isResizable() const {
    return m_resizable;
}

void CFrameWindow::setShapeMask(IWindowShapeMask* mask) {
    P<IWindowShapeMask> keep(mask);
    if (m_frameCore) m_frameCore->setShapeMask(mask);
    m_shapeMask = mask;
    if (mask) setSize(mask->getSize());
}

PT<IWindowShapeMask> CFrameWindow::getShapeMask() const {
    return PT<IWindowShapeMask>(m_shapeMask.get());
}

void CFrameWindow::setOpacity(double opacity) {
    if (opacity == m_opacity) return;
    if (m_frameCore) m_frameCore->setOpacity(opacity);
    m_opacity = opacity;
}

double CFrameWindow::getOpacity() const {
    return m_opacity;
}

void CFrameWindow::setStickOnTop(bool onTop) {
    if (m_frameCore) m_frameCore->setStickOnTop(onTop);
    m_stickOnTop = onTop;
}

bool CFrameWindow::getStickOnTop() const {
    return m_stickOnTop;
}

int32_t CFrameWindow::getStyle() const {
    return m_style;
}

void CFrameWindow::setMaximized(bool maximized) {
    fetchRectFromCoreWindow();
    if (maximized == m_maximized) return;
    m_maximized = maximized;
    if (getCoreWindow()) {
        if (!m_frameCore) return;
        P<ICoreFrameWindow> core = m_frameCore;
        core->setMaximized(maximized);
        return;
    }
    if (maximized) {
        // No screen to fill: the rectangle stays and is kept as the normal one.
        m_normalRect = CLayoutGroup::getRect();
        notifyWindowRectListeners();
        return;
    }
    CRect normal = m_normalRect;
    setRect(normal);
    notifyWindowRectListeners();
}

bool CFrameWindow::isMaximized() const {
    fetchRectFromCoreWindow();
    return m_maximized;
}

CRect CFrameWindow::getNormalRect() const {
    if (m_frameCore) {
        CRect normal = m_frameCore->getNormalRect();
        if (!isEmptyRect(normal)) return normal;
    }
    return m_normalRect;
}

// ---------------------------------------------------------------- owner, native handle, close action

void CFrameWindow::setOwnerWindow(IWindow* owner) {
    P<IWindow> keep(owner);
    deinitDisplayLink();
    m_ownerWindow = owner;
    initDisplayLink();
}

void CFrameWindow::setNativeHandle(void* handle) {
    deinitDisplayLink();
    m_nativeHandle = handle;
    initDisplayLink();
}

PT<IWindow> CFrameWindow::getOwnerWindow() {
    return PT<IWindow>(m_ownerWindow.get());
}

PCT<IWindow> CFrameWindow::getOwnerWindow() const {
    return PCT<IWindow>(m_ownerWindow.get());
}

void CFrameWindow::setCloseAction(IAction* action) {
    m_closeAction = action;
    if (m_frameCore) m_frameCore->setCloseAction(action);
}

PT<IAction> CFrameWindow::getCloseAction() const {
    return PT<IAction>(m_closeAction.get());
}

// ---------------------------------------------------------------- listeners

void CFrameWindow::addFrameWindowListenerWeak(IFrameWindowListener* listener) {
    if (!listener) return;
    if (m_frameCore) m_frameCore->addFrameWindowListenerWeak(listener);
    m_frameWindowListeners.addWeak(listener);
}

void CFrameWindow::addFrameWindowListenerStrong(IFrameWindowListener* listener) {
    if (!listener) return;
    if (m_frameCore) m_frameCore->addFrameWindowListenerStrong(listener);
    m_frameWindowListeners.addStrong(listener);
}

bool CFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    if (!listener) return false;
    if (m_frameCore) m_frameCore->removeFrameWindowListener(listener);
    return m_frameWindowListeners.remove(listener);
}

PT<IFrailEnum> CFrameWindow::getFrailFrameWindowListenerEnum() {
    return m_frameWindowListeners.getFrailEnum();
}

// ---------------------------------------------------------------- fitting and centring

void CFrameWindow::fitToContentSize(int sizeType, TConstOptArg<CLayoutSize> initialSize) {
    CLayoutSize current(getSize(), false, false);
    layoutBegin();
    if (CLayoutSize const* initial = initialSize.get()) {
        if (initial->width != 0) {
            current.width = initial->width;
            current.widthFinal = initial->widthFinal;
        }
        if (initial->height != 0) {
            current.height = initial->height;
            current.heightFinal = initial->heightFinal;
        }
    }
    setCurrentLayoutSize(current);
    layoutContinue(true);
    for (int pass = 1;; ++pass) {
        CLayoutSize desired = layoutGetDesiredSize(sizeType);
        if (!current.widthFinal) {
            current.width = desired.width;
            current.widthFinal = desired.widthFinal;
        }
        if (!current.heightFinal) {
            current.height = desired.height;
            current.heightFinal = desired.heightFinal;
        }
        setCurrentLayoutSize(current);
        if (!layoutContinue(false)) break;
        if (pass == MaxFitPasses) {
            warnUnsettledLayout();
            break;
        }
    }
    layoutFinish(getPosition());
}

void CFrameWindow::fitToContentSize(int sizeType, double aspectRatio) {
    CLayoutSize current(0, 0, false, false);
    int minWidth = 0;
    int minHeight = 0;
    layoutBegin();
    setCurrentLayoutSize(current);
    for (int attemptsLeft = 9; attemptsLeft > 0; --attemptsLeft) {
        layoutContinue(true);
        for (int pass = 1;; ++pass) {
            CLayoutSize desired = layoutGetDesiredSize(sizeType);
            current.width = desired.width > minWidth ? desired.width : minWidth;
            current.height = desired.height > minHeight ? desired.height : minHeight;
            setCurrentLayoutSize(current);
            if (!layoutContinue(true)) break;
            if (pass == MaxFitPasses) {
                warnUnsettledLayout();
                break;
            }
        }
        double ratio = current.height == 0 ? 100000.0
                                           : static_cast<double>(current.width) / static_cast<double>(current.height);
        double share = ratio / aspectRatio;
        if (share >= 0.95 && share <= 1.05) break;
        double target = (aspectRatio + ratio) * 0.5;
        if (target > ratio) {
            // Too narrow: widen, and let the content set the height.
            double width = target * current.height;
            minWidth = toPixels(width);
            current.width = minWidth;
            current.height = toPixels(width / aspectRatio);
            minHeight = 0;
        } else {
            // Too wide: heighten, and let the content set the width.
            double height = current.width / target;
            minHeight = toPixels(height);
            current.height = minHeight;
            current.width = toPixels(height * aspectRatio);
            minWidth = 0;
        }
        setCurrentLayoutSize(current);
    }
    current.widthFinal = true;
    current.heightFinal = true;
    setCurrentLayoutSize(current);
    layoutContinue(false);
    layoutFinish(getPosition());
}

void CFrameWindow::centerRelativeTo(IWindow* window) {
    if (!window) {
        if (m_frameCore) {
            P<ICoreFrameWindow> core = m_frameCore;
            core->centerOnDesktop();
        }
        return;
    }
    CSize size = getSize();
    P<IWindow> walk(window);
    CRect rect = walk->getRect();
    // Into the coordinates of the first frame among the window and its
    // ancestors: a frame's are the screen's.
    while (!tryCast<IFrameWindow>(static_cast<IBase const*>(walk.get()))) {
        P<IWindow> parent = walk->getParentWindow();
        if (!parent) break;
        CPoint position = parent->getPosition();
        rect.x += position.x;
        rect.y += position.y;
        walk = parent;
    }
    setPosition(CPoint(rect.x + (rect.width - size.width) / 2, rect.y + (rect.height - size.height) / 2));
}

void CFrameWindow::center() {
    P<IWindow> owner = getOwnerWindow();
    centerRelativeTo(owner.get());
}

} // namespace gui
} // namespace zuvo
