// What the tests of the text, progress and scroll cores share: a recording wx
// window system holding their factories, a shown frame with a parent window
// (a plain window core over a panel that fills the frame), parents whose
// content window is of no back-end, and screen pixels.
#ifndef TESTS_ZUVO_GUI_WX_CORES_CONTROLS_SUPPORT_H
#define TESTS_ZUVO_GUI_WX_CORES_CONTROLS_SUPPORT_H

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "zuvo/gui/wx/wx_support.h"

namespace controlstest {

using namespace wxtest;

// The alignment bits of a label's style.
long const AlignBits = wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL;

// One factory of each kind in the window system's store.
void registerControlFactories(CRecordingWXWindowSystem* system);

// A recording window system with the factories, a frame of 400 x 300 at
// (0, 0) shown on the screen, and a parent window over a panel that fills it.
struct SControlStage {
    SControlStage();
    ~SControlStage();
    SControlStage(SControlStage const&) = delete;
    SControlStage& operator=(SControlStage const&) = delete;

    IWindowSystem* windowSystem() const;
    IWXWindowSystem* wxSystem() const;
    wxWindow* parentNative() const { return parent->native(); }
    // The factory registered under the interface's name.
    template <class F> P<F> factory() const {
        P<IBase> object = windowSystem()->getSubSystem(F::SysType);
        return P<F>(cast<F>(object.get()));
    }

    SStage stage;
    P<CWXTestWindow> parent;
    bool shown = false;
};

// The core behind a linked facade, as its class, or null.
template <class Core> Core* coreOf(IWindow* window) {
    P<IBase> native = window->getNativeWindow();
    return dynamic_cast<Core*>(native.get());
}

// An object of no back-end.
class CForeignObject : public CObject {};

// A window that never links and answers a content window of no back-end.
class CForeignParent : public CFacade {
public:
    CForeignParent() : CFacade("foreign"), m_content(newObj<CForeignObject>()) {}
    PT<IBase> getNativeContentWindow() override { return PT<IBase>(m_content.get()); }
    PCT<IBase> getNativeContentWindow() const override { return PCT<IBase>(m_content.get()); }

private:
    P<CForeignObject> m_content;
};

// A linked window over a panel under the parent that answers a content window
// of no back-end to its children.
class CForeignLinkedParent : public CWXTestWindow {
public:
    explicit CForeignLinkedParent(IWindow* parent);
    ~CForeignLinkedParent() override;
    PT<IBase> getNativeContentWindow() override { return PT<IBase>(m_content.get()); }
    PCT<IBase> getNativeContentWindow() const override { return PCT<IBase>(m_content.get()); }

private:
    P<CForeignObject> m_content;
};

// The screen's pixels in the rectangle.
wxImage grabScreen(wxRect const& rect);
// The first and last columns of the image that hold a pixel darker than the
// threshold (sum of the channels); both -1 for none.
void darkColumns(wxImage const& image, int& first, int& last, int threshold = 300);

} // namespace controlstest

#endif
