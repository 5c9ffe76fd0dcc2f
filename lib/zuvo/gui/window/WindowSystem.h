// Window systems: the toolkit's link to one native back-end. A window system
// keeps, by name, the objects the platform-free windows need from its back-end
// (the core window factories above all), answers screen, mouse, font and cursor
// questions, and runs workers as a worker manager.
#ifndef ZUVO_GUI_WINDOWSYSTEM_H
#define ZUVO_GUI_WINDOWSYSTEM_H

#include "zuvo/core/Global.h"
#include "zuvo/services/Math.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/services/WorkerManager.h"

namespace zuvo {

class IEnum;
class IMultiFormatData;
class IPartitionedBucket;

namespace gui {

class IFont;
class IImageDraw;
class IMouseCursor;

// An interface whose object a window system provides carries a static String
// SysType, "zuvo.gui." and the interface's name without its leading "I"; the
// window system keeps the object under that name.
class ZUVO_API IWindowSystem : public virtual IWorkerManager {
public:
    // Appends the object to the list under the name and keeps it; an object may
    // stand more than once, and under several names.
    virtual void addSubSystem(String const& name, IBase* object) = 0;
    // Removes the first entry of the object under the name; false when it is not
    // there. The null name removes it from every list.
    virtual bool removeSubSystem(String const& name, IBase* object) = 0;
    // The earliest added object still under the name. Throws CNoSuchObjectError
    // "No core window factory of type <name> was found." when there is none.
    virtual PT<IBase> getSubSystem(String const& name) const = 0;
    // The same, null instead of the error; the null name gives the first object
    // of any list.
    virtual PT<IBase> getSubSystemLax(String const& name) const = 0;
    // Every object under the name, in the order they were added (all names for
    // the null name); empty for a name without objects.
    virtual PT<IEnum> getSubSystemEnum(String const& name) const = 0;

    // The back-end's standard mouse cursor of a kind.
    virtual PT<IMouseCursor> getDefaultMouseCursor(int kind) = 0;
    // The default font of window texts.
    virtual PT<IFont> getDefaultFont() = 0;
    // Starts a drag of the data; no back-end of this system offers it.
    virtual PT<IBase> createDragDropOperation(IMultiFormatData* data, int actions, int defaultAction) = 0;
    // In screen pixels.
    virtual CSize getScreenSize() = 0;
    virtual CPoint getMousePosition() = 0;
    // The part of the screen that windows may use.
    virtual CRect getDesktopArea() = 0;
    // An off-screen drawing surface of the size.
    virtual PT<IImageDraw> createImageDraw(CSize const& size) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IWindowSystem)
};

// The process-wide window system: the back-end's window system with its
// default factories, also put into the registry as "default".
ZUVO_API PT<IWindowSystem> createGlobalWindowSystem();

// The object that the process-wide window system of kind W keeps under I's
// SysType, as an I: null when that object is no I. Throws as getSubSystem when
// the name holds no object.
template <class W, class I> PT<I> subSystemObj() {
    P<W> system = W::getGlobalInstance();
    P<IBase> object = system->getSubSystem(I::SysType);
    return PT<I>(dynamic_cast<I*>(object.get()));
}

// The sub-system store and the worker part of every window system, both under
// one re-entrant mutex. A step walks the workers under the mutex and gives it
// up while each worker runs. A back-end supplies the platform operations.
class ZUVO_API CWindowSystemBase : public CWorkerManager, public virtual IWindowSystem {
public:
    CWindowSystemBase();
    ~CWindowSystemBase() override;
    CWindowSystemBase(CWindowSystemBase const&) = delete;
    CWindowSystemBase& operator=(CWindowSystemBase const&) = delete;

    void addWorkerWeak(IWorker* worker) override;
    void addWorkerStrong(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateWorker(IWorker* worker) override;
    void work() override;
    int getPreferredWorkInterval() const override;
    long long getLastWorkTime() const override;
    void onAddedToWorkerManager(IWorkerManager* manager) override;
    void onRemovingFromWorkerManager(IWorkerManager* manager) override;

    void addSubSystem(String const& name, IBase* object) override;
    bool removeSubSystem(String const& name, IBase* object) override;
    PT<IBase> getSubSystem(String const& name) const override;
    PT<IBase> getSubSystemLax(String const& name) const override;
    // A snapshot: later changes do not show through it.
    PT<IEnum> getSubSystemEnum(String const& name) const override;

protected:
    // Runs the worker without the mutex.
    void callWorker(IWorker* worker) override;
    // The mutex that guards the store and the workers; a back-end takes it
    // around its own additions to the worker operations.
    IMutex* getMutex() const { return m_mutex.get(); }

private:
    P<IPartitionedBucket> m_subSystems;
    P<IMutex> m_mutex;
};

// The window systems of the process by id ("default", "skin"). The table has no
// lock of its own: it is filled by the creation functions of global instances,
// which run under the global mutex, and read on the GUI thread.
class ZUVO_API CWindowSystemRegistry : public CObject {
public:
    CWindowSystemRegistry();
    ~CWindowSystemRegistry() override;
    CWindowSystemRegistry(CWindowSystemRegistry const&) = delete;
    CWindowSystemRegistry& operator=(CWindowSystemRegistry const&) = delete;

    // One entry per id, ids compared with case; putting an id again replaces
    // its window system.
    TSimpleHashTable<String, P<IWindowSystem> > windowSystems;

    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CWindowSystemRegistry)
};

} // namespace gui
} // namespace zuvo

#endif
