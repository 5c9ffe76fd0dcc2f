#include "zuvo/Package.h"

#include "zuvo/Exception.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IPackageManager, createGlobalPackageManager)

// ---------------------------------------------------------------- packages

CPackageBase::CPackageBase(String const& name)
    : m_name(name), m_initializing(false), m_deinitializing(false), m_initialized(false) {}

CPackageBase::~CPackageBase() {}

String CPackageBase::getName() const {
    return m_name;
}

void CPackageBase::init() {
    if (m_initialized || m_initializing || m_deinitializing) return;
    m_initializing = true;
    try {
        initImpl();
    } catch (CException const&) {
        m_initializing = false;
        throw;
    }
    m_initialized = true;
    m_initializing = false;
}

void CPackageBase::deinit() {
    if (m_deinitializing || m_initializing) return;
    m_deinitializing = true;
    try {
        deinitImpl();
    } catch (CException const&) {
        m_deinitializing = false;
        throw;
    }
    m_initialized = false;
    m_deinitializing = false;
}

bool CPackageBase::isInitialized() const {
    return m_initialized;
}

void CPackageBase::initImpl() {}

void CPackageBase::deinitImpl() {}

CPackage::CPackage() : CPackageBase(String(L"zuvo")) {}

void CPackage::initImpl() {}

void CPackage::deinitImpl() {}

// ---------------------------------------------------------------- manager

CPackageManager::CPackageManager() {}

CPackageManager::~CPackageManager() {}

void CPackageManager::addPackage(IPackage* package) {
    if (!package) throw CError(L"No package was given to the package manager.", nil);
    m_packages.push_back(P<IPackage>(package));
}

P<IPackage> CPackageManager::findPackage(String const& name) const {
    for (P<IPackage> const& package : m_packages) {
        if (package->getName()->equals(*name, 0, -1)) return package;
    }
    return nullptr;
}

int CPackageManager::getPackageCount() const {
    return static_cast<int>(m_packages.size());
}

P<IPackage> CPackageManager::getPackage(int index) const {
    if (index < 0 || index >= getPackageCount()) return nullptr;
    return m_packages[static_cast<size_t>(index)];
}

} // namespace zuvo
