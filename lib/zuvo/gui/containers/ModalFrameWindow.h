// Modal frame windows: the dialogs of the toolkit.
#ifndef ZUVO_GUI_MODALFRAMEWINDOW_H
#define ZUVO_GUI_MODALFRAMEWINDOW_H

#include "zuvo/gui/containers/FrameWindow.h"

namespace zuvo {
namespace gui {

// A frame that can also be run modally: doModal shows it and returns when the
// run ends, by endModal from code that runs meanwhile (a button's handler, a
// timer, a posted action) or by the user closing the window, which ends it
// with the close modal result. Result codes mean what their callers choose.
class ZUVO_API IModalFrameWindow : public virtual IFrameWindow {
public:
    // What a close by the user ends a run with; 0 until set.
    virtual void setCloseModalResult(int32_t result) = 0;
    virtual int32_t getCloseModalResult() const = 0;
    // Shows the window, runs the native loop until the run ends and returns its
    // result; the window's visibility is as before afterwards. 0 at once
    // without a core.
    virtual int32_t doModal() = 0;
    // Ends the running loop with the result; nothing without a core.
    virtual void endModal(int32_t result) = 0;
};

// The native dialog. A close by the user, all frame listeners agreeing, ends
// the run with the core's close modal result (0 until set).
class ZUVO_API ICoreModalFrameWindow : public virtual ICoreFrameWindow {
public:
    virtual void setCloseModalResult(int32_t result) = 0;
    // Shows the dialog modally and runs the native loop on the calling thread
    // until the run ends.
    virtual int32_t doModal() = 0;
    virtual void endModal(int32_t result) = 0;
};

class ZUVO_API ICoreModalFrameWindowFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreModalFrameWindowFactory"
    static String const SysType;

    virtual PT<ICoreModalFrameWindow> createCoreModalFrameWindow(IModalFrameWindow* window,
                                                                 TConstOptArg<IValueList> options) = 0;
};

// The dialog facade: a frame window whose core is a modal one. Every frame
// and window operation is CFrameWindow's; a native handle is kept but a new
// modal core is made all the same.
class ZUVO_API CModalFrameWindow : public CFrameWindow, public virtual IModalFrameWindow {
public:
    // Links the window before it returns; throws CNoSuchObjectError when the
    // window system has no modal frame core factory, and no window is made.
    CModalFrameWindow(int32_t style, String const& title, TOptArg<IAction> closeAction = nil,
                      TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CModalFrameWindow() override;
    CModalFrameWindow(CModalFrameWindow const&) = delete;
    CModalFrameWindow& operator=(CModalFrameWindow const&) = delete;

    // Kept here and handed to the core, also to a core made later.
    void setCloseModalResult(int32_t result) override;
    int32_t getCloseModalResult() const override;
    // Restores the visibility it changed also when the core throws, and lets
    // the error pass.
    int32_t doModal() override;
    // The kept close modal result stays.
    void endModal(int32_t result) override;

protected:
    void createCoreWindow() override;
    // CWindow's teardown: the rectangle is not read back before the core goes.
    void destroyCoreWindow() override;

private:
    P<ICoreModalFrameWindow> m_modalCore;
    int32_t m_closeModalResult;
};

} // namespace gui
} // namespace zuvo

#endif
