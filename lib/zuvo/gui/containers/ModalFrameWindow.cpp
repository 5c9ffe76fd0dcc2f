#include "zuvo/gui/containers/ModalFrameWindow.h"

#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

String const ICoreModalFrameWindowFactory::SysType(L"zuvo.gui.CoreModalFrameWindowFactory");

CModalFrameWindow::CModalFrameWindow(int32_t style, String const& title, TOptArg<IAction> closeAction,
                                     TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CFrameWindow(options, windowSystem), m_closeModalResult(0) {
    construct(style, title, closeAction);
}

CModalFrameWindow::~CModalFrameWindow() {
    try {
        destruct();
    } catch (...) {
    }
    m_modalCore = nullptr;
}

void CModalFrameWindow::createCoreWindow() {
    P<ICoreModalFrameWindowFactory> factory =
        getCoreFactory<ICoreModalFrameWindowFactory>(*getCurrentWindowSystem());
    P<ICoreModalFrameWindow> core = factory->createCoreModalFrameWindow(this, getCreationOptions());
    m_modalCore = core;
    setCoreFrameWindow(core);
    setCoreWindow(core);
    // A new core starts with 0; one made after a re-link gets the kept result.
    if (core && m_closeModalResult != 0) core->setCloseModalResult(m_closeModalResult);
}

void CModalFrameWindow::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    setCoreFrameWindow(nullptr);
    m_modalCore = nullptr;
}

void CModalFrameWindow::setCloseModalResult(int32_t result) {
    if (m_modalCore) m_modalCore->setCloseModalResult(result);
    m_closeModalResult = result;
}

int32_t CModalFrameWindow::getCloseModalResult() const {
    return m_closeModalResult;
}

int32_t CModalFrameWindow::doModal() {
    // Handlers that run inside may drop the caller's reference or re-link the
    // window; both stay alive until the run is over.
    P<IModalFrameWindow> self(this);
    bool wasVisible = isVisible();
    setVisible(true);
    int32_t result = 0;
    try {
        P<ICoreModalFrameWindow> core = m_modalCore;
        if (core) result = core->doModal();
    } catch (...) {
        if (!wasVisible) {
            try {
                setVisible(false);
            } catch (...) {
                // The core's error is the one to report.
            }
        }
        throw;
    }
    if (!wasVisible) setVisible(false);
    return result;
}

void CModalFrameWindow::endModal(int32_t result) {
    P<ICoreModalFrameWindow> core = m_modalCore;
    if (core) core->endModal(result);
}

} // namespace gui
} // namespace zuvo
