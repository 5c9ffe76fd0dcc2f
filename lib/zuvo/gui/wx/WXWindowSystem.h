// The window system of the wxWidgets back-end: the core factories and the
// message box factory by name, the toolkit's workers on the GUI thread, the
// screen and the mouse, default cursors and font, and the pool of paint
// buffers. For the back-end and the composition root only: it includes
// wxWidgets headers.
#ifndef ZUVO_GUI_WX_WXWINDOWSYSTEM_H
#define ZUVO_GUI_WX_WXWINDOWSYSTEM_H

#include <atomic>
#include <vector>

#include "zuvo/core/SimpleArray.h"
#include "zuvo/gui/wx/WindowSystem.h"
#include "zuvo/wx/WindowTimer.h"

namespace zuvo {

class IArray;

namespace gui {
namespace wx {

// One per process. The workers run from the window timer's ticks and from the
// platform system's worker loop, whose weak worker this is; both on the GUI
// thread. One re-entrant mutex, the base's, guards the workers, the sub-systems
// and the tracking list; no worker runs under it. The cursors, the font and
// the buffer pool belong to the GUI thread.
class ZUVO_API CWindowSystem : public CWindowSystemBase,
                               public virtual zuvo::wx::CWindowTimer::ITimerListener,
                               public virtual IWXWindowSystem {
public:
    CWindowSystem();
    ~CWindowSystem() override;
    CWindowSystem(CWindowSystem const&) = delete;
    CWindowSystem& operator=(CWindowSystem const&) = delete;

    // Registers the core factories of this back-end and the message box
    // factory under their interfaces' names; once, right after construction.
    // The factories keep a plain pointer back to this system.
    void addDefaultFactories();

    // Sub-systems and workers: the base's. Adding or removing a worker leaves
    // the timer's interval; updateWorker sets it again (called on another
    // thread, at the next pass). The parent managers (the platform system)
    // hear of a new interval after the mutex is given back: they call into
    // this system under locks of their own.
    void addWorkerWeak(IWorker* worker) override;
    void addWorkerStrong(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateWorker(IWorker* worker) override;
    void onAddedToWorkerManager(IWorkerManager* manager) override;
    void onRemovingFromWorkerManager(IWorkerManager* manager) override;
    // Under the mutex: recomputes only; the parents are told later.
    void updatePreferredWorkInterval() override;
    // One pass: every worker once, the most recently added first, each held
    // and called without the lock; the last work time is the pass's end.
    void work() override;

    // Ids 0 to 11; null for 2 (no cursor) and for any other id.
    PT<IMouseCursor> getDefaultMouseCursor(int id) override;
    // Null once wxWidgets has ended.
    PT<IFont> getDefaultFont() override;
    // A size below 1 gives a 1 by 1 draw.
    PT<IImageDraw> createImageDraw(CSize const& size) override;
    void startMouseCrossTracking(IWXCoreWindow* window) override;
    void cancelMouseCrossTracking(IWXCoreWindow* window) override;
    // Not offered by this back-end: always CMethodNotImplementedError.
    PT<IBase> createDragDropOperation(IMultiFormatData* data, int actions, int defaultAction) override;
    // Takes the oldest idle buffer at least as large as the target's clip
    // rectangle (each side raised to 1), else makes one of that size; prepared
    // for the target. The window is not consulted.
    PT<CDoubleBuffer> checkOutDoubleBuffer(wxWindow* window, IDraw& target) override;
    // Resets the buffer and keeps it as the newest idle one; at most 3 stay.
    void checkInDoubleBuffer(CDoubleBuffer* buffer) override;
    CSize getScreenSize() override;
    CPoint getMousePosition() override;
    // (0, 0) and the screen's size.
    CRect getDesktopArea() override;
    // Runs one pass, whatever the timer.
    void onWindowTimerEvent(zuvo::wx::CWindowTimer* timer) override;

    // For tests and diagnostics.
    int getWorkTimerInterval() const;
    int getTrackedCount(IWXCoreWindow* window) const;
    int getIdleBufferCount() const;
    CDoubleBuffer* getIdleBuffer(int index) const;

    // Drops the cursors, the default font and the idle buffers while wxWidgets
    // still runs; called for every window system when wxWidgets ends.
    void releaseWxResources();

private:
    // Tells the parents of a new interval, without the mutex.
    void notifyParentsOfUpdate();
    void loadDefaultMouseCursors();
    void updateWorkTimer();
    static int timerIntervalFor(int preferred);

    P<zuvo::wx::CWindowTimer> m_timer;
    TSimpleArray<IWXCoreWindow*> m_tracked;
    P<IArray> m_cursors;
    P<IFont> m_defaultFont;
    TCleaningSimpleArray<P<CDoubleBuffer> > m_bufferPool;
    // Set when a thread other than the GUI thread asked for a new interval.
    std::atomic<bool> m_timerUpdatePending;
    // The parent managers as the base keeps them, for telling them without
    // the mutex; plain pointers, each removed before its manager goes.
    std::vector<IWorkerManager*> m_parents;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
