#include "zuvo/io/Package.h"

#include "zuvo/core/Exception.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IPackageManager, createGlobalPackageManager)

// ---------------------------------------------------------------- packages

CPackageBase::CPackageBase(String const& name)
    : m_name(name), m_initializing(false), m_deinitializing(false), m_initialized(false),
      m_initializedAspects(newObj<CConstArray>()) {}

CPackageBase::~CPackageBase() {}

String CPackageBase::getName() const {
    return m_name;
}

bool CPackageBase::isInitialized() const {
    return m_initialized;
}

void CPackageBase::init() {
    if (m_initialized || m_initializing || m_deinitializing) return;
    m_initializing = true;
    try {
        initImpl();
    } catch (...) {
        // Whatever the hook threw, the package is left as it was, so a later
        // init can try again.
        m_initializing = false;
        throw;
    }
    m_initialized = true;
    m_initializing = false;
    notifyInitialized();
}

void CPackageBase::deinit() {
    if (m_deinitializing || m_initializing) return;
    m_deinitializing = true;
    try {
        deinitImpl();
    } catch (...) {
        m_deinitializing = false;
        throw;
    }
    m_initialized = false;
    m_deinitializing = false;
    notifyDeinitialized();
}

void CPackageBase::notifyInitialized() {
    P<IPackage> self(this);
    IPackage* package = self.get();
    m_listeners.notify([package](IPackageListener* listener) { listener->onPackageInitialized(package); });
}

void CPackageBase::notifyDeinitialized() {
    P<IPackage> self(this);
    IPackage* package = self.get();
    m_listeners.notify([package](IPackageListener* listener) { listener->onPackageDeinitialized(package); });
}

bool CPackageBase::initAspect(String const& name) {
    if (!initAspectImpl(name)) return false;
    m_initializedAspects->add(name.get());
    return true;
}

bool CPackageBase::deinitAspect(String const& name) {
    int index = findInitializedAspect(name);
    if (index < 0) return false;
    if (!deinitAspectImpl(name)) return false;
    // The hook may have changed the record; the first record of the name goes.
    index = findInitializedAspect(name);
    if (index >= 0) m_initializedAspects->removeAt(index);
    return true;
}

int CPackageBase::findInitializedAspect(String const& name) const {
    IConstArray const& aspects = *m_initializedAspects;
    int count = aspects.getSize();
    for (int i = 0; i < count; ++i) {
        IString const* recorded = dynamic_cast<IString const*>(aspects[i]);
        if (recorded && recorded->equals(*name, 0, -1)) return i;
    }
    return -1;
}

bool CPackageBase::wasAspectInitialized(String const& name) const {
    return findInitializedAspect(name) != -1;
}

void CPackageBase::addPackageListenerWeak(IPackageListener* listener) {
    if (listener) m_listeners.addWeak(listener);
}

void CPackageBase::addPackageListenerStrong(IPackageListener* listener) {
    if (listener) m_listeners.addStrong(listener);
}

bool CPackageBase::removePackageListener(IPackageListener* listener) {
    if (!listener) return false;
    return m_listeners.remove(listener);
}

void CPackageBase::initImpl() {}

void CPackageBase::deinitImpl() {}

bool CPackageBase::initAspectImpl(String const&) {
    return false;
}

bool CPackageBase::deinitAspectImpl(String const&) {
    return false;
}

CPackage::CPackage() : CPackageBase(String(L"zuvo")) {}

void CPackage::initImpl() {}

void CPackage::deinitImpl() {}

// ---------------------------------------------------------------- manager

CPackageManager::CPackageManager()
    : m_packages(newObj<CArray>()), m_initializedPackages(newObj<CArray>()),
      m_initializingPackages(newObj<CArray>()) {}

CPackageManager::~CPackageManager() {
    // A package that outlives the manager must not tell it anything more: one
    // listener entry goes for each registration.
    IPackageListener* self = this;
    int count = m_packages->getSize();
    for (int i = 0; i < count; ++i) {
        if (IPackage* package = dynamic_cast<IPackage*>(m_packages->getAt(i))) {
            package->removePackageListener(self);
        }
    }
}

P<IPackage> CPackageManager::packageAt(IArray const& list, int index) const {
    return P<IPackage>(dynamic_cast<IPackage*>(list.getAt(index)));
}

bool CPackageManager::isRegistered(IPackage const* package) const {
    return m_packages->contains(package);
}

bool CPackageManager::isPackageListedInitialized(IPackage const* package) const {
    return m_initializedPackages->contains(package);
}

void CPackageManager::addPackage(IPackage* package) {
    if (!package) return;
    P<IPackage> keep(package);
    m_packages->add(package);
    if (package->isInitialized() && !m_initializedPackages->contains(package)) {
        m_initializedPackages->add(package);
    }
    package->addPackageListenerWeak(this);
}

bool CPackageManager::removePackage(IPackage* package) {
    if (!package) return false;
    P<IPackage> keep(package);
    m_initializedPackages->remove(package);
    m_initializingPackages->remove(package);
    if (!m_packages->remove(package)) return false;
    package->removePackageListener(this);
    return true;
}

P<IPackage> CPackageManager::findPackage(String const& name) const {
    int count = m_packages->getSize();
    for (int i = 0; i < count; ++i) {
        P<IPackage> package = packageAt(*m_packages, i);
        if (package && package->getName()->equals(*name, 0, -1)) return package;
    }
    return nullptr;
}

int CPackageManager::getPackageCount() const {
    return m_packages->getSize();
}

P<IPackage> CPackageManager::getPackage(int index) const {
    if (index < 0 || index >= m_packages->getSize()) return nullptr;
    return packageAt(*m_packages, index);
}

void CPackageManager::initPackage(IPackage* package) {
    // The second test makes a request from inside the package's own
    // initialisation do nothing.
    if (m_initializedPackages->contains(package) || m_initializingPackages->contains(package)) return;
    P<IPackage> keep(package);
    m_initializingPackages->add(package);
    if (!package->isInitialized()) {
        try {
            package->init();
        } catch (...) {
            // Whatever init threw, the package is not left half way: a later
            // request tries it again.
            m_initializingPackages->remove(package);
            throw;
        }
    }
    m_initializingPackages->remove(package);
    if (!m_initializedPackages->contains(package)) m_initializedPackages->add(package);
}

void CPackageManager::deinitPackage(IPackage* package) {
    P<IPackage> keep(package);
    package->deinit();
    m_initializingPackages->remove(package);
    m_initializedPackages->remove(package);
}

bool CPackageManager::initPackage(String const& name) {
    P<IPackage> package = findPackage(name);
    if (!package) return false;
    initPackage(package.get());
    return true;
}

bool CPackageManager::deinitPackage(String const& name) {
    P<IPackage> package = findPackage(name);
    if (!package) return false;
    deinitPackage(package.get());
    return true;
}

void CPackageManager::initPackages() {
    initPackage(String(L"zuvo"));
    // The count is read at every step: packages registered meanwhile join the walk.
    for (int i = 0; i < m_packages->getSize(); ++i) {
        P<IPackage> package = packageAt(*m_packages, i);
        if (package) initPackage(package.get());
    }
}

void CPackageManager::deinitPackages() {
    int n = m_initializedPackages->getSize();
    for (int i = 0; i < n; ++i) {
        int count = m_initializedPackages->getSize();
        if (count == 0) break;
        P<IPackage> package = packageAt(*m_initializedPackages, count - 1);
        if (!package) {
            m_initializedPackages->removeAt(count - 1);
            continue;
        }
        deinitPackage(package.get());
    }
}

void CPackageManager::onPackageInitialized(IPackage* package) {
    if (!package || !isRegistered(package)) return;
    m_initializingPackages->remove(package);
    if (!m_initializedPackages->contains(package)) m_initializedPackages->add(package);
}

void CPackageManager::onPackageDeinitialized(IPackage* package) {
    if (!package || !isRegistered(package)) return;
    m_initializingPackages->remove(package);
    m_initializedPackages->remove(package);
}

bool CPackageManager::initAspect(String const& name) {
    if (int* count = m_aspectCounts.find(name)) {
        if (*count >= 1) {
            ++*count;
            return true;
        }
    }
    // The last registered first; the first that accepts holds the aspect.
    for (int i = m_packages->getSize() - 1; i >= 0; --i) {
        if (i >= m_packages->getSize()) continue;
        P<IPackage> package = packageAt(*m_packages, i);
        if (package && package->initAspect(name)) {
            m_aspectCounts.set(name, 1);
            return true;
        }
    }
    return false;
}

bool CPackageManager::deinitAspect(String const& name) {
    if (int* count = m_aspectCounts.find(name)) {
        if (*count >= 1) {
            --*count;
            if (*count >= 1) return true;
        }
        m_aspectCounts.remove(name);
    }
    for (int i = m_packages->getSize() - 1; i >= 0; --i) {
        if (i >= m_packages->getSize()) continue;
        P<IPackage> package = packageAt(*m_packages, i);
        if (package && package->deinitAspect(name)) return true;
    }
    return false;
}

} // namespace zuvo
