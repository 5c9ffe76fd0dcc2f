// Packages: named units of the framework that are switched on and off as a
// whole and switch optional features (aspects) on request, and the
// process-wide registry of packages.
#ifndef ZUVO_PACKAGE_H
#define ZUVO_PACKAGE_H

#include "zuvo/containers/Array.h"
#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/FrailArray.h"
#include "zuvo/core/Global.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/core/String.h"

namespace zuvo {

class IPackage;

// Told when a package has been initialised or de-initialised.
class ZUVO_API IPackageListener : public virtual IBase {
public:
    virtual void onPackageInitialized(IPackage* package) = 0;
    virtual void onPackageDeinitialized(IPackage* package) = 0;
};

class ZUVO_API IPackage : public virtual IBase {
public:
    virtual String getName() const = 0;
    virtual void init() = 0;
    virtual void deinit() = 0;
    virtual bool isInitialized() const = 0;
    // Switches the aspect on; false when the package refuses it.
    virtual bool initAspect(String const& name) = 0;
    // Switches an aspect switched on before off; false when it was not on or
    // the package refuses.
    virtual bool deinitAspect(String const& name) = 0;
    // A null listener is ignored; a listener registered twice is told twice. A
    // weak listener must be removed before it goes.
    virtual void addPackageListenerWeak(IPackageListener* listener) = 0;
    virtual void addPackageListenerStrong(IPackageListener* listener) = 0;
    // Removes the earliest entry of the listener; false when there is none.
    virtual bool removePackageListener(IPackageListener* listener) = 0;
};

// Base of every package: the name, the state, the listeners and the record of
// aspects switched on. Derived packages do their work in the hooks.
//
// init does nothing for a package that is initialised or busy; deinit nothing
// for a busy one, and runs for a package that is not initialised as well. A
// hook that throws leaves the state as it was and nobody is told. Listeners are
// told from the one registered last to the one registered first; one removed
// meanwhile is not told any more. No lock: one thread at a time.
class ZUVO_API CPackageBase : public CObject, public virtual IPackage {
public:
    explicit CPackageBase(String const& name);
    // Tells nobody and runs no hook.
    ~CPackageBase() override;
    CPackageBase(CPackageBase const&) = delete;
    CPackageBase& operator=(CPackageBase const&) = delete;

    String getName() const override;
    void init() override;
    void deinit() override;
    bool isInitialized() const override;
    // Each success is recorded, so an aspect switched on twice needs two
    // deinitAspect calls. Names are compared exactly.
    bool initAspect(String const& name) override;
    bool deinitAspect(String const& name) override;
    void addPackageListenerWeak(IPackageListener* listener) override;
    void addPackageListenerStrong(IPackageListener* listener) override;
    bool removePackageListener(IPackageListener* listener) override;

    // The position of the first record of the aspect, or -1.
    int findInitializedAspect(String const& name) const;
    bool wasAspectInitialized(String const& name) const;

protected:
    virtual void initImpl();
    virtual void deinitImpl();
    // True when the package has switched the aspect on (off); the base refuses.
    virtual bool initAspectImpl(String const& name);
    virtual bool deinitAspectImpl(String const& name);

private:
    void notifyInitialized();
    void notifyDeinitialized();

    String m_name;
    bool m_initializing;
    bool m_deinitializing;
    bool m_initialized;
    TFrailArray<IPackageListener> m_listeners;
    P<IConstArray> m_initializedAspects;
};

// The framework's core package, "zuvo". It has no work of its own and no aspects.
class ZUVO_API CPackage : public CPackageBase {
public:
    CPackage();

protected:
    void initImpl() override;
    void deinitImpl() override;
};

class ZUVO_API IPackageManager : public virtual IBase {
public:
    // Registers the package (null is ignored); the manager keeps a reference and
    // listens to it. A package added twice stands in the list twice.
    virtual void addPackage(IPackage* package) = 0;
    // Unregisters one occurrence without de-initialising it; false when it was
    // not registered.
    virtual bool removePackage(IPackage* package) = 0;
    // The first registered package with that name (exact text), or null.
    virtual P<IPackage> findPackage(String const& name) const = 0;
    // Initialise (de-initialise) the first package of that name; false when
    // there is none.
    virtual bool initPackage(String const& name) = 0;
    virtual bool deinitPackage(String const& name) = 0;
    // Requests are counted per name: only the first asks the packages (the last
    // registered first), only the one that brings the count back to zero asks
    // them to switch it off. False when no package takes part.
    virtual bool initAspect(String const& name) = 0;
    virtual bool deinitAspect(String const& name) = 0;
    // Initialises "zuvo" first, then every registered package in order.
    virtual void initPackages() = 0;
    // De-initialises the initialised packages, the last to finish first.
    virtual void deinitPackages() = 0;
    // The registered packages in order of registration.
    virtual int getPackageCount() const = 0;
    virtual P<IPackage> getPackage(int index) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IPackageManager)
};

// The registry. It follows its packages' own notices, so packages initialised
// directly are listed as well; the initialised packages are kept in the order in
// which their initialisation finished. No lock: one thread at a time.
class ZUVO_API CPackageManager : public CObject,
                                 public virtual IPackageManager,
                                 public virtual IPackageListener {
public:
    CPackageManager();
    // Stops listening to its packages; de-initialises none.
    ~CPackageManager() override;
    CPackageManager(CPackageManager const&) = delete;
    CPackageManager& operator=(CPackageManager const&) = delete;

    void addPackage(IPackage* package) override;
    bool removePackage(IPackage* package) override;
    P<IPackage> findPackage(String const& name) const override;
    bool initPackage(String const& name) override;
    bool deinitPackage(String const& name) override;
    bool initAspect(String const& name) override;
    bool deinitAspect(String const& name) override;
    void initPackages() override;
    void deinitPackages() override;
    int getPackageCount() const override;
    P<IPackage> getPackage(int index) const override;

    void onPackageInitialized(IPackage* package) override;
    void onPackageDeinitialized(IPackage* package) override;

    // Whether the manager knows the package as initialised.
    bool isPackageListedInitialized(IPackage const* package) const;

private:
    void initPackage(IPackage* package);
    void deinitPackage(IPackage* package);
    bool isRegistered(IPackage const* package) const;
    P<IPackage> packageAt(IArray const& list, int index) const;

    TSimpleHashTable<String, int> m_aspectCounts;
    P<IArray> m_packages;
    P<IArray> m_initializedPackages;
    P<IArray> m_initializingPackages;
};

ZUVO_API PT<IPackageManager> createGlobalPackageManager();

} // namespace zuvo

#endif
