#include "zuvo/io/FileSystemManager.h"

#include "zuvo/containers/Array.h"
#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/Errors.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IFileSystemManager, createGlobalFileSystemManager)

CFileSystemManager::CFileSystemManager()
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_fileSystems(newObj<CArray>()) {}

CFileSystemManager::~CFileSystemManager() {
    // Back-ends keep the manager as a weak listener while it has listeners of
    // its own; they must not call it once it is gone.
    if (m_listeners.getElementCount() > 0) unregisterFromFileSystems(0, getFileSystemCount(), true);
}

int CFileSystemManager::getFileSystemCount() const {
    return m_fileSystems->getSize();
}

P<IFileSystem> CFileSystemManager::getFileSystemAt(int index) const {
    return P<IFileSystem>(cast<IFileSystem>((*m_fileSystems)[index]));
}

P<IFileSystem> CFileSystemManager::findFileSystem(IURI const& uri) const {
    for (int i = getFileSystemCount() - 1; i >= 0; --i) {
        P<IFileSystem> fileSystem = getFileSystemAt(i);
        if (fileSystem->isURISupported(uri)) return fileSystem;
    }
    return P<IFileSystem>();
}

P<IFileSystem> CFileSystemManager::requireFileSystem(IURI const& uri) const {
    P<IFileSystem> fileSystem = findFileSystem(uri);
    if (fileSystem.isNull()) throw CURITypeNotSupportedError(&uri);
    return fileSystem;
}

P<IFileSystem> CFileSystemManager::findVolumeFileSystem(String const& id) const {
    for (int i = getFileSystemCount() - 1; i >= 0; --i) {
        P<IFileSystem> fileSystem = getFileSystemAt(i);
        if (fileSystem->isVolumeID(id)) return fileSystem;
    }
    return P<IFileSystem>();
}

// ---------------------------------------------------------------- back-ends

void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    if (!fileSystem) throw CInvalidArgError(String("fileSystem"), String("addFileSystem"), this, nullptr);
    CMutexLock lock(m_mutex);
    m_fileSystems->add(fileSystem);
    if (m_listeners.getElementCount() > 0) fileSystem->addVolumeListenerWeak(this);
}

void CFileSystemManager::removeFileSystem(IFileSystem* fileSystem) {
    CMutexLock lock(m_mutex);
    // Held until the manager has left its listeners.
    P<IFileSystem> removed(fileSystem);
    if (!m_fileSystems->remove(fileSystem)) return;
    if (m_listeners.getElementCount() > 0) fileSystem->removeVolumeListener(this);
}

// ---------------------------------------------------------------- dispatch

bool CFileSystemManager::isURISupported(IURI const& uri) const {
    CMutexLock lock(m_mutex);
    return !findFileSystem(uri).isNull();
}

bool CFileSystemManager::isVolumeID(String const& id) const {
    CMutexLock lock(m_mutex);
    return !findVolumeFileSystem(id).isNull();
}

PT<IFileSystemVolume> CFileSystemManager::getVolumeFromURI(IURI const& uri) {
    CMutexLock lock(m_mutex);
    return requireFileSystem(uri)->getVolumeFromURI(uri);
}

PT<IFileSystemVolume> CFileSystemManager::getVolume(String const& id) {
    CMutexLock lock(m_mutex);
    P<IFileSystem> fileSystem = findVolumeFileSystem(id);
    if (fileSystem.isNull()) throw CInvalidVolumeIDError(id);
    return fileSystem->getVolume(id);
}

long long CFileSystemManager::getAvailableSpaceInFolder(IURI const& folder) {
    CMutexLock lock(m_mutex);
    return requireFileSystem(folder)->getAvailableSpaceInFolder(folder);
}

PT<IConstEnum> CFileSystemManager::getTraceFromRootEnum(IURI const& uri) {
    CMutexLock lock(m_mutex);
    return requireFileSystem(uri)->getTraceFromRootEnum(uri);
}

PT<IFileObjectCursor> CFileSystemManager::createFolderContentsCursor(IURI const& folder, String const& pattern) {
    CMutexLock lock(m_mutex);
    return requireFileSystem(folder)->createFolderContentsCursor(folder, pattern);
}

PT<IFileObjectCursor> CFileSystemManager::createVirtualFolderContentsCursor(IURI const& folder) {
    CMutexLock lock(m_mutex);
    return requireFileSystem(folder)->createVirtualFolderContentsCursor(folder);
}

PT<IFileObject> CFileSystemManager::getFileObject(IURI const& uri) {
    CMutexLock lock(m_mutex);
    return requireFileSystem(uri)->getFileObject(uri);
}

// ---------------------------------------------------------------- merged enumerations

PT<IConstEnum> CFileSystemManager::getVolumeIDEnum(String const& selector) {
    CMutexLock lock(m_mutex);
    P<CConstArray> ids = newObj<CConstArray>();
    for (int i = 0; i < getFileSystemCount(); ++i) {
        P<IConstEnum> part = getFileSystemAt(i)->getVolumeIDEnum(selector);
        if (!part.isNull()) ids->addAll(*part);
    }
    return ids->getConstElementEnum();
}

PT<IConstEnum> CFileSystemManager::getRootURIEnum() {
    CMutexLock lock(m_mutex);
    P<CConstArray> roots = newObj<CConstArray>();
    for (int i = 0; i < getFileSystemCount(); ++i) {
        P<IConstEnum> part = getFileSystemAt(i)->getRootURIEnum();
        if (!part.isNull()) roots->addAll(*part);
    }
    return roots->getConstElementEnum();
}

// ---------------------------------------------------------------- listeners

void CFileSystemManager::addVolumeListenerWeak(IFileSystemVolumeListener* listener) {
    addVolumeListener(listener, false, "addVolumeListenerWeak");
}

void CFileSystemManager::addVolumeListenerStrong(IFileSystemVolumeListener* listener) {
    addVolumeListener(listener, true, "addVolumeListenerStrong");
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener, bool strong, char const* method) {
    if (!listener) throw CInvalidArgError(String("listener"), String(method), this, nullptr);
    CMutexLock lock(m_mutex);
    if (strong) {
        m_listeners.addStrong(listener);
    } else {
        m_listeners.addWeak(listener);
    }
    if (m_listeners.getElementCount() != 1) return;
    // The first listener: listen to every back-end, the latest first. A failure
    // undoes the registrations made so far and the listener's entry.
    int count = getFileSystemCount();
    int i = count - 1;
    try {
        for (; i >= 0; --i) getFileSystemAt(i)->addVolumeListenerWeak(this);
    } catch (...) {
        unregisterFromFileSystems(i + 1, count, true);
        m_listeners.remove(listener);
        throw;
    }
}

void CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex);
    m_listeners.remove(listener);
    if (m_listeners.getElementCount() == 0) unregisterFromFileSystems(0, getFileSystemCount(), false);
}

void CFileSystemManager::unregisterFromFileSystems(int begin, int end, bool quiet) {
    for (int i = end - 1; i >= begin; --i) {
        P<IFileSystem> fileSystem = getFileSystemAt(i);
        if (!quiet) {
            fileSystem->removeVolumeListener(this);
            continue;
        }
        try {
            fileSystem->removeVolumeListener(this);
        } catch (...) {
            // Undoing or ending: the back-end's refusal changes nothing here.
        }
    }
}

// ---------------------------------------------------------------- events

void CFileSystemManager::onVolumeAdded(IFileSystem*) {
    CMutexLock lock(m_mutex);
    IFileSystem* self = this;
    m_listeners.notify([self](IFileSystemVolumeListener* listener) { listener->onVolumeAdded(self); });
}

void CFileSystemManager::onVolumeRemoved(IFileSystem*) {
    CMutexLock lock(m_mutex);
    IFileSystem* self = this;
    m_listeners.notify([self](IFileSystemVolumeListener* listener) { listener->onVolumeRemoved(self); });
}

} // namespace zuvo
