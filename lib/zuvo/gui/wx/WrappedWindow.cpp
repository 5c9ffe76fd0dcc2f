#include "zuvo/gui/wx/WrappedWindow.h"

#include <wx/window.h>

#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/CoreWindow.h"
#include "zuvo/gui/wx/Font.h"

namespace zuvo {
namespace gui {
namespace wx {

CWrappedWindow::CWrappedWindow(wxWindow* window, TConstOptArg<IValueList> options,
                               TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_hostWindow(window) {
    // No host window: a window that stands for none, hidden and disabled,
    // without a core.
    if (!window) {
        setVisible(false);
        setEnabled(false);
        return;
    }
    // A new core gives the host window the toolkit window's state: the toolkit
    // window takes the host's first, so that the host stays as it is.
    setText(stringFromWxString(window->GetLabel()));
    {
        P<IFont> font = newObj<CFont>(window->GetFont(), nullptr);
        setFont(font);
    }
    setVisible(window->IsShown());
    setEnabled(window->IsEnabled());
    createCoreWindow();
    P<CCoreWindow> core(dynamic_cast<CCoreWindow*>(getCoreWindow()));
    setPosition(core->getPosition());
    setSize(core->getSize());
    setVisible(core->isVisible());
    setEnabled(core->isEnabled());
}

CWrappedWindow::~CWrappedWindow() {
    setCoreWindow(nullptr);
}

void CWrappedWindow::createCoreWindow() {
    if (!m_hostWindow) return;
    P<ICoreWindow> core = newObj<CCoreWindow>(static_cast<IWindow*>(this), nullptr, m_hostWindow, true);
    setCoreWindow(core);
}

void CWrappedWindow::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
}

} // namespace wx
} // namespace gui
} // namespace zuvo
