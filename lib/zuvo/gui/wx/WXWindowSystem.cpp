/*
 * Drives the toolkit's workers from a wxWidgets timer and supplies the default cursors and font,
 * image draws, pooled double buffers and core window factories. Each timer event calls work, which
 * runs the workers through the base class. Worker changes travel the other way, to the managers
 * listed in m_parents, and the timer's interval follows the preferred work interval. The object's
 * mutex guards m_parents and the tracked windows, while a global mutex guards the set of live
 * systems. Cursors, font and buffers are let go in the destructor, or earlier when wxWidgets ends
 * its modules.
 */
#include "zuvo/gui/wx/WXWindowSystem.h"

#include <mutex>
#include <set>
#include <utility>

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/module.h>
#include <wx/settings.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/DoubleBuffer.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/MessageBox.h"
#include "zuvo/gui/wx/MouseCursor.h"
#include "zuvo/gui/wx/cores/CoreButton.h"
#include "zuvo/gui/wx/cores/CoreCanvasWindow.h"
#include "zuvo/gui/wx/cores/CoreEditField.h"
#include "zuvo/gui/wx/cores/CoreFrameWindow.h"
#include "zuvo/gui/wx/cores/CoreModalFrameWindow.h"
#include "zuvo/gui/wx/cores/CoreProgressBar.h"
#include "zuvo/gui/wx/cores/CoreScrollContentPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollPanel.h"
#include "zuvo/gui/wx/cores/CoreScrollTopPanel.h"
#include "zuvo/gui/wx/cores/CoreTextArea.h"
#include "zuvo/gui/wx/cores/CoreTextField.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// Valid cursor ids run from 0 to CursorCount - 1. A new id needs both a higher count and a case in
// loadDefaultMouseCursors, or its slot stays null.
int const CursorCount = 12;
int const MaxIdleBuffers = 3;

// The window systems alive, so that the end of wxWidgets can reach them. Never
// destroyed: window systems may go after static destruction has begun.
std::mutex& liveMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::set<CWindowSystem*>& liveSystems() {
    static std::set<CWindowSystem*>* systems = new std::set<CWindowSystem*>;
    return *systems;
}

// Ends before wxWidgets' own modules: the window systems let go of their
// cursors, font and buffers while wxWidgets can still free them.
class CWindowSystemModule : public ::wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override {
        // The calls run on a copy, outside the lock. Code they set off that creates or destroys a
        // window system takes the same mutex, and a std::mutex must not be locked twice by one
        // thread.
        std::set<CWindowSystem*> systems;
        {
            std::lock_guard<std::mutex> lock(liveMutex());
            systems = liveSystems();
        }
        for (CWindowSystem* system : systems) system->releaseWxResources();
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CWindowSystemModule);
};

// wxWidgets finds its modules among the registered dynamic classes and creates them at start-up.
// Without this line OnExit would not be called.
wxIMPLEMENT_DYNAMIC_CLASS(CWindowSystemModule, ::wxModule);

} // namespace

CWindowSystem::CWindowSystem()
    : m_tracked(10), m_bufferPool(10), m_timerUpdatePending(false) {
    m_cursors = newObj<CArray>();
    // The clock first: the platform system's steps read it under their lock,
    // and its first request takes the global mutex.
    ITimeManager::getGlobalInstance();
    ISystem::getGlobalInstance();
    m_timer = newObj<zuvo::wx::CWindowTimer>();
    m_timer->addTimerListenerWeak(this);
    m_timer->setTimerInterval(timerIntervalFor(getPreferredWorkInterval()));
    loadDefaultMouseCursors();
    m_timer->start();
    // wxNORMAL_FONT is one of wxWidgets' stock objects, so wxWidgets must be running before a
    // window system is made.
    m_defaultFont = newObj<CFont>(*wxNORMAL_FONT, nullptr);
    {
        std::lock_guard<std::mutex> lock(liveMutex());
        liveSystems().insert(this);
    }
    // The destructor does not run for an object whose constructor throws, so the handler itself
    // takes back the entry in the live set and the timer's listener pointer.
    try {
        ISystem::getGlobalInstance()->addWorkerWeak(cast<IWorker>(static_cast<IWindowSystem*>(this)));
    } catch (...) {
        std::lock_guard<std::mutex> lock(liveMutex());
        liveSystems().erase(this);
        m_timer->removeTimerListener(this);
        throw;
    }
}

CWindowSystem::~CWindowSystem() {
    {
        // Leaving the set comes first, so that a module exit starting later no longer finds this
        // system.
        std::lock_guard<std::mutex> lock(liveMutex());
        liveSystems().erase(this);
    }
    // Out of every manager it is still in, the platform system among them. The
    // managers are taken from the list, not from the global instance: at the
    // exit the platform system may be what ends this one (its queued actions
    // held the last window), when the global instance is out of reach but the
    // system's worker list still names this one. Without the mutex: a manager
    // calls back into this system under its own lock. Plain pointers: a
    // manager in its destructor must not be held.
    std::vector<IWorkerManager*> parents;
    {
        CMutexLock lock(getMutex());
        // A removal can erase from m_parents through onRemovingFromWorkerManager, so the loop
        // below walks a copy.
        parents = m_parents;
    }
    IWorker* self = static_cast<IWindowSystem*>(this);
    for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
        // A CException from one manager is swallowed so that the others are still asked. Let out
        // of the destructor, it would end the program.
        try {
            (*it)->removeWorker(self);
        } catch (CException const&) {
        }
    }
    m_bufferPool.setCount(0);
    m_defaultFont = nullptr;
    m_cursors = nullptr;
    if (m_timer) {
        m_timer->stop();
        // The timer was given this object as a weak listener, so the pointer must be off its list
        // before the object is gone.
        m_timer->removeTimerListener(this);
    }
    m_timer = nullptr;
}

void CWindowSystem::addDefaultFactories() {
    // All made first, then registered in this order; the store keeps its own
    // references.
    IWXWindowSystem* self = this;
    // If one factory cannot be made, the exception leaves before any of them is registered.
    std::pair<String, P<IBase> > const factories[] = {
        {ICoreFrameWindowFactory::SysType, newObj<CCoreFrameWindowFactory>(self)},
        {ICoreModalFrameWindowFactory::SysType, newObj<CCoreModalFrameWindowFactory>(self)},
        {ICoreButtonFactory::SysType, newObj<CCoreButtonFactory>(self)},
        {ICoreTextFieldFactory::SysType, newObj<CCoreTextFieldFactory>(self)},
        {ICoreTextAreaFactory::SysType, newObj<CCoreTextAreaFactory>(self)},
        {ICoreEditFieldFactory::SysType, newObj<CCoreEditFieldFactory>(self)},
        {ICoreCanvasWindowFactory::SysType, newObj<CCoreCanvasWindowFactory>(self)},
        {ICoreScrollPanelFactory::SysType, newObj<CCoreScrollPanelFactory>(self)},
        {ICoreScrollContentPanelFactory::SysType, newObj<CCoreScrollContentPanelFactory>(self)},
        {ICoreScrollTopPanelFactory::SysType, newObj<CCoreScrollTopPanelFactory>(self)},
        {ICoreProgressBarFactory::SysType, newObj<CCoreProgressBarFactory>(self)},
        {IMessageBoxFactory::SysType, newObj<CMessageBoxFactory>()},
    };
    for (auto const& factory : factories) addSubSystem(factory.first, factory.second);
}

// ---------------------------------------------------------------- workers

int CWindowSystem::timerIntervalFor(int preferred) {
    // A preference of 0 gives 100, 5 gives 20 and 250 stays 250. Negative values end at 20 as
    // well.
    if (preferred == 0) return 100;
    if (preferred < 20) return 20;
    return preferred;
}

void CWindowSystem::updateWorkTimer() {
    // wxWidgets' timers belong to the GUI thread: another thread leaves the
    // change to the next pass.
    if (!wxThread::IsMain()) {
        // This store pairs with the acquiring load in work, which applies the change on a later
        // pass.
        m_timerUpdatePending.store(true, std::memory_order_release);
        return;
    }
    // Cleared before the interval is read: a request that another thread raises in between sets
    // the flag again and is served by a later pass.
    m_timerUpdatePending.store(false, std::memory_order_relaxed);
    if (m_timer) m_timer->setTimerInterval(timerIntervalFor(getPreferredWorkInterval()));
}

void CWindowSystem::addWorkerWeak(IWorker* worker) {
    CWindowSystemBase::addWorkerWeak(worker);
    // The parents are told once the base has finished, so one that looks back at this object finds
    // the change already made.
    notifyParentsOfUpdate();
}

void CWindowSystem::addWorkerStrong(IWorker* worker) {
    CWindowSystemBase::addWorkerStrong(worker);
    notifyParentsOfUpdate();
}

void CWindowSystem::removeWorker(IWorker* worker) {
    CWindowSystemBase::removeWorker(worker);
    notifyParentsOfUpdate();
}

void CWindowSystem::updateWorker(IWorker* worker) {
    {
        // One lock spans both steps, so no other holder of the mutex comes between the worker's
        // update and the timer's.
        CMutexLock lock(getMutex());
        CWindowSystemBase::updateWorker(worker);
        updateWorkTimer();
    }
    // Called after the lock has ended. A manager calls back into this object under its own lock,
    // and taking the two locks in opposite orders could deadlock.
    notifyParentsOfUpdate();
}

void CWindowSystem::updatePreferredWorkInterval() {
    CMutexLock lock(getMutex());
    recomputePreferredWorkInterval();
}

void CWindowSystem::onAddedToWorkerManager(IWorkerManager* manager) {
    CMutexLock lock(getMutex());
    CWindowSystemBase::onAddedToWorkerManager(manager);
    // A plain pointer, one entry per addition; it stays until onRemovingFromWorkerManager takes it
    // out.
    m_parents.push_back(manager);
}

void CWindowSystem::onRemovingFromWorkerManager(IWorkerManager* manager) {
    CMutexLock lock(getMutex());
    CWindowSystemBase::onRemovingFromWorkerManager(manager);
    for (auto it = m_parents.begin(); it != m_parents.end(); ++it) {
        if (*it != manager) continue;
        // Takes out a single entry, to match a single addition. The loop must stop here because
        // erase invalidates the iterator.
        m_parents.erase(it);
        break;
    }
}

void CWindowSystem::notifyParentsOfUpdate() {
    // The references are taken under the lock and keep the managers alive for the calls below,
    // which run without it.
    std::vector<P<IWorkerManager> > parents;
    {
        CMutexLock lock(getMutex());
        // The most recently added first, as the base tells them.
        for (auto it = m_parents.rbegin(); it != m_parents.rend(); ++it) parents.push_back(P<IWorkerManager>(*it));
    }
    IWorker* self = static_cast<IWindowSystem*>(this);
    for (auto& parent : parents) parent->updateWorker(self);
}

void CWindowSystem::work() {
    // A worker may drop the last reference to the window system.
    PC<IBase> self(static_cast<IBase const*>(static_cast<IWindowSystem const*>(this)));
    // The atomic flag lets a pass without a pending change skip the mutex. When work runs off the
    // GUI thread, updateWorkTimer sets the flag again and the change waits further.
    if (m_timerUpdatePending.load(std::memory_order_acquire)) {
        CMutexLock lock(getMutex());
        updateWorkTimer();
    }
    // The workers run without the mutex being held by this method, so other threads can use the
    // system meanwhile.
    CWindowSystemBase::work();
    // Read after the workers have run, so the stored time marks the end of the pass, and before
    // the lock, so the clock is not asked under it.
    long long const now = ITimeManager::getGlobalInstance()->getTimeMillis();
    CMutexLock lock(getMutex());
    setLastWorkTime(now);
}

void CWindowSystem::onWindowTimerEvent(zuvo::wx::CWindowTimer*) {
    work();
}

int CWindowSystem::getWorkTimerInterval() const {
    return m_timer ? m_timer->getTimerInterval() : 0;
}

// ---------------------------------------------------------------- cursors, font, draws

void CWindowSystem::loadDefaultMouseCursors() {
    m_cursors->setSize(CursorCount);
    // Ids 3 and 8, 4 and 9, and 5 and 10 share a shape, but each id gets a cursor object of its
    // own.
    for (int id = 0; id < CursorCount; ++id) {
        P<IMouseCursor> cursor;
        switch (id) {
        case 0: cursor = newObj<CMouseCursor>(*wxSTANDARD_CURSOR); break;
        case 1: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_WAIT)); break;
        // Id 2 has no cursor: its slot is set to null.
        case 2: break;
        case 3:
        case 8: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_SIZING)); break;
        case 4:
        case 9: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_SIZEWE)); break;
        case 5:
        case 10: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_SIZENS)); break;
        case 6: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_SIZENWSE)); break;
        case 7: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_SIZENESW)); break;
        case 11: cursor = newObj<CMouseCursor>(wxCursor(wxCURSOR_HAND)); break;
        }
        m_cursors->setAt(id, cursor);
    }
}

PT<IMouseCursor> CWindowSystem::getDefaultMouseCursor(int id) {
    // After releaseWxResources the array is empty, so the size check makes a valid id answer null
    // instead of reading past the end.
    if (id < 0 || id >= CursorCount || !m_cursors || id >= m_cursors->getSize()) return nullptr;
    return PT<IMouseCursor>(tryCast<IMouseCursor>((*m_cursors)[id], true));
}

PT<IFont> CWindowSystem::getDefaultFont() {
    // Null once releaseWxResources has run.
    return PT<IFont>(m_defaultFont.get());
}

PT<IImageDraw> CWindowSystem::createImageDraw(CSize const& size) {
    // A side below 1 is raised to 1, so a request for 0 by 40 makes a 1 by 40 draw.
    CSize const made(size.width < 1 ? 1 : size.width, size.height < 1 ? 1 : size.height);
    return newObj<CDIBDraw>(made);
}

// The module's exit calls this while the object may live on. The cursor array is emptied but kept,
// and the timer is left alone; the destructor can repeat these steps.
void CWindowSystem::releaseWxResources() {
    m_bufferPool.setCount(0);
    m_defaultFont = nullptr;
    if (m_cursors) m_cursors->setSize(0);
}

// ---------------------------------------------------------------- mouse-cross tracking

void CWindowSystem::startMouseCrossTracking(IWXCoreWindow* window) {
    // Adds an entry on every call, even for a window already listed. A window started twice has a
    // tracked count of 2 and needs two cancels.
    CMutexLock lock(getMutex());
    m_tracked.ensureAlloc(m_tracked.count + 1);
    m_tracked.setCount(m_tracked.count + 1);
    m_tracked[m_tracked.count - 1] = window;
}

void CWindowSystem::cancelMouseCrossTracking(IWXCoreWindow* window) {
    CMutexLock lock(getMutex());
    for (int i = 0; i < m_tracked.count; ++i) {
        if (m_tracked[i] != window) continue;
        // Closes the gap and keeps the order: with 4 entries and a match at index 1, the 2 entries
        // from index 2 move to index 1 and the count becomes 3. A window not in the list changes
        // nothing.
        m_tracked.moveRange(i + 1, i, m_tracked.count - i - 1);
        m_tracked.setCount(m_tracked.count - 1);
        return;
    }
}

int CWindowSystem::getTrackedCount(IWXCoreWindow* window) const {
    CMutexLock lock(getMutex());
    int found = 0;
    for (int i = 0; i < m_tracked.count; ++i) {
        if (m_tracked[i] == window) ++found;
    }
    return found;
}

// ---------------------------------------------------------------- drag and drop

PT<IBase> CWindowSystem::createDragDropOperation(IMultiFormatData*, int, int) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

// ---------------------------------------------------------------- screen and mouse

CSize CWindowSystem::getScreenSize() {
    return CSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
}

CPoint CWindowSystem::getMousePosition() {
    int x = 0;
    int y = 0;
    wxGetMousePosition(&x, &y);
    return pointFromWxPoint(wxPoint(x, y));
}

// Covers the full screen metrics from the origin, with nothing taken off for task bars or panels.
CRect CWindowSystem::getDesktopArea() {
    CSize const size = getScreenSize();
    return CRect(0, 0, size.width, size.height);
}

// ---------------------------------------------------------------- double buffers

PT<CDoubleBuffer> CWindowSystem::checkOutDoubleBuffer(wxWindow*, IDraw& target) {
    // The pool is used without the mutex, so buffers must be checked out and in on one thread.
    CRect const clip = target.getClipRect();
    CSize const wanted(clip.width < 1 ? 1 : clip.width, clip.height < 1 ? 1 : clip.height);
    P<CDoubleBuffer> buffer;
    for (int i = 0; i < m_bufferPool.getCount(); ++i) {
        CSize const has = m_bufferPool[i]->getBufferSize();
        // The first buffer large enough in both directions wins, not the best fit. For 200 by 100,
        // a 150 by 300 buffer is passed over and a 300 by 120 one is taken.
        if (has.width < wanted.width || has.height < wanted.height) continue;
        buffer = m_bufferPool[i];
        // The buffer leaves the pool so that it is not handed out twice. Moving the rest down in
        // order keeps the oldest at index 0, which checkInDoubleBuffer relies on.
        m_bufferPool.moveRange(i + 1, i, m_bufferPool.getCount() - i - 1);
        m_bufferPool.setCount(m_bufferPool.getCount() - 1);
        break;
    }
    if (!buffer) buffer = newObj<CDoubleBuffer>(wanted);
    // Passes the clip's real size, which may be smaller than the buffer or even 0, not the size
    // raised to at least 1.
    buffer->prepare(target, CSize(clip.width, clip.height));
    return PT<CDoubleBuffer>(buffer.get());
}

void CWindowSystem::checkInDoubleBuffer(CDoubleBuffer* buffer) {
    if (!buffer) throw CInvalidArgError(String("buffer"), String("checkInDoubleBuffer"), this, nullptr);
    // Reset comes before pooling, so the pool is unchanged if it throws.
    buffer->reset();
    int const count = m_bufferPool.getCount();
    m_bufferPool.ensureAlloc(count + 1);
    m_bufferPool.setCount(count + 1);
    m_bufferPool[count] = buffer;
    // With 3 idle buffers, a fourth raises the count to 4; the one at index 0 leaves and the 3
    // newest move down.
    if (m_bufferPool.getCount() > MaxIdleBuffers) {
        // This reference holds the oldest buffer until the pool is in order again, so its
        // destructor does not run in the middle of the move.
        P<CDoubleBuffer> oldest = m_bufferPool[0];
        m_bufferPool.moveRange(1, 0, m_bufferPool.getCount() - 1);
        m_bufferPool.setCount(m_bufferPool.getCount() - 1);
    }
}

int CWindowSystem::getIdleBufferCount() const {
    return m_bufferPool.getCount();
}

// The index must lie in 0 to getIdleBufferCount() - 1. The pointer is borrowed: the pool keeps its
// reference, and a later check-in may drop the buffer.
CDoubleBuffer* CWindowSystem::getIdleBuffer(int index) const {
    return m_bufferPool[index].get();
}

} // namespace wx
} // namespace gui
} // namespace zuvo
