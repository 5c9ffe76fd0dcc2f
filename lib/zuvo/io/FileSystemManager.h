// The file system manager: one file system in front of all registered back-ends.
#ifndef ZUVO_FILESYSTEMMANAGER_H
#define ZUVO_FILESYSTEMMANAGER_H

#include "zuvo/io/FileSystem.h"
#include "zuvo/core/FrailArray.h"
#include "zuvo/core/Global.h"

namespace zuvo {

class CArray;

class ZUVO_API IFileSystemManager : public virtual IFileSystem {
public:
    // Appends the back-end (a back-end added twice stands twice).
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    // Removes its first occurrence; nothing happens when it is not there.
    virtual void removeFileSystem(IFileSystem* fileSystem) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IFileSystemManager)
};

// Hands each request to a back-end: one about a URI to the latest registered
// back-end that supports the URI (CURITypeNotSupportedError when none does),
// one about a volume id to the latest that recognises it
// (CInvalidVolumeIDError when none does). The volume-id and root enumerations
// join those of all back-ends, the first registered first.
//
// The manager listens to its back-ends exactly while it has listeners of its
// own, and passes their volume events on to them, the latest added first, with
// itself as the file system. A failed registration while the first listener
// is added is undone (the listener is not added) and the error passes on.
//
// Any thread may call it; it holds its own re-entrant mutex for each
// operation, the calls into back-ends and listeners included. Errors of
// back-ends and listeners pass through.
class ZUVO_API CFileSystemManager : public CObject,
                                    public virtual IFileSystemManager,
                                    public virtual IFileSystemVolumeListener {
public:
    CFileSystemManager();
    // Unregisters from the back-ends when it still has listeners.
    ~CFileSystemManager() override;
    CFileSystemManager(CFileSystemManager const&) = delete;
    CFileSystemManager& operator=(CFileSystemManager const&) = delete;

    // A null back-end throws CInvalidArgError.
    void addFileSystem(IFileSystem* fileSystem) override;
    // Unregisters from the removed back-end when the manager has listeners.
    void removeFileSystem(IFileSystem* fileSystem) override;

    bool isURISupported(IURI const& uri) const override;
    bool isVolumeID(String const& id) const override;
    PT<IFileSystemVolume> getVolumeFromURI(IURI const& uri) override;
    PT<IFileSystemVolume> getVolume(String const& id) override;
    PT<IConstEnum> getVolumeIDEnum(String const& selector) override;
    // A null listener throws CInvalidArgError.
    void addVolumeListenerWeak(IFileSystemVolumeListener* listener) override;
    void addVolumeListenerStrong(IFileSystemVolumeListener* listener) override;
    // Removes the first entry of the listener. When none is left, also when
    // there was none, the manager unregisters from every back-end.
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    long long getAvailableSpaceInFolder(IURI const& folder) override;
    PT<IConstEnum> getRootURIEnum() override;
    PT<IConstEnum> getTraceFromRootEnum(IURI const& uri) override;
    PT<IFileObjectCursor> createFolderContentsCursor(IURI const& folder, String const& pattern) override;
    PT<IFileObjectCursor> createVirtualFolderContentsCursor(IURI const& folder) override;
    PT<IFileObject> getFileObject(IURI const& uri) override;

    void onVolumeAdded(IFileSystem* fileSystem) override;
    void onVolumeRemoved(IFileSystem* fileSystem) override;

private:
    int getFileSystemCount() const;
    // The back-end at the index, held by a new reference.
    P<IFileSystem> getFileSystemAt(int index) const;
    // The latest back-end that supports the URI, or null.
    P<IFileSystem> findFileSystem(IURI const& uri) const;
    // The same, or CURITypeNotSupportedError.
    P<IFileSystem> requireFileSystem(IURI const& uri) const;
    P<IFileSystem> findVolumeFileSystem(String const& id) const;
    void addVolumeListener(IFileSystemVolumeListener* listener, bool strong, char const* method);
    // Removes the manager as listener from the back-ends from `begin` to below
    // `end`, the latest first; errors pass when `quiet` is false and are
    // dropped otherwise.
    void unregisterFromFileSystems(int begin, int end, bool quiet);

    P<IMutex> m_mutex;
    // The back-ends (IFileSystem) in the order of registration.
    P<CArray> m_fileSystems;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
};

// The manager of the composition root.
ZUVO_API PT<IFileSystemManager> createGlobalFileSystemManager();

} // namespace zuvo

#endif
