// Packages: named units of the framework that are switched on and off as a
// whole, and the process-wide registry of packages.
#ifndef ZUVO_PACKAGE_H
#define ZUVO_PACKAGE_H

#include <vector>

#include "zuvo/Global.h"
#include "zuvo/String.h"

namespace zuvo {

class ZUVO_API IPackage : public virtual IBase {
public:
    virtual String getName() const = 0;
    virtual void init() = 0;
    virtual void deinit() = 0;
    virtual bool isInitialized() const = 0;
};

// Base of every package: the name and the state; derived packages do their work
// in the hooks.
class ZUVO_API CPackageBase : public CObject, public virtual IPackage {
public:
    explicit CPackageBase(String const& name);
    ~CPackageBase() override;

    String getName() const override;
    void init() override;
    void deinit() override;
    bool isInitialized() const override;

protected:
    virtual void initImpl();
    virtual void deinitImpl();

private:
    String m_name;
    bool m_initializing;
    bool m_deinitializing;
    bool m_initialized;
};

// The framework's core package, "zuvo".
class ZUVO_API CPackage : public CPackageBase {
public:
    CPackage();

protected:
    void initImpl() override;
    void deinitImpl() override;
};

class ZUVO_API IPackageManager : public virtual IBase {
public:
    // Registers the package; the manager keeps its own reference.
    virtual void addPackage(IPackage* package) = 0;
    // The first registered package with that name (exact text), or null.
    virtual P<IPackage> findPackage(String const& name) const = 0;
    // The registered packages in order of registration.
    virtual int getPackageCount() const = 0;
    virtual P<IPackage> getPackage(int index) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IPackageManager)
};

class ZUVO_API CPackageManager : public CObject, public virtual IPackageManager {
public:
    CPackageManager();
    ~CPackageManager() override;

    void addPackage(IPackage* package) override;
    P<IPackage> findPackage(String const& name) const override;
    int getPackageCount() const override;
    P<IPackage> getPackage(int index) const override;

private:
    std::vector<P<IPackage>> m_packages;
};

ZUVO_API PT<IPackageManager> createGlobalPackageManager();

} // namespace zuvo

#endif
