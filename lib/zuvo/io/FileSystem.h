// File systems: the interface of a file-system back-end, the file objects and
// folder cursors it hands out, its volumes and the listeners of volume changes.
#ifndef ZUVO_FILESYSTEM_H
#define ZUVO_FILESYSTEM_H

#include "zuvo/core/Enum.h"
#include "zuvo/core/URI.h"

namespace zuvo {

class IFileSystem;

// A file or folder reached through a file system. Operations that a back-end
// does not carry out throw CMethodNotImplementedError.
class ZUVO_API IFileObject : public virtual IBase {
public:
    // 0 for a file, 1 for anything else.
    virtual int getType() const = 0;
    virtual bool isFile() const = 0;
    virtual bool isFolder() const = 0;
    virtual bool mightContainFolders() const = 0;
    virtual bool mightContainNonVirtualItems() const = 0;
    // The name without its folder.
    virtual String getName() const = 0;
    // In bytes.
    virtual long long getSize() const = 0;
    // Times in microseconds since 1970-01-01 00:00 UTC.
    virtual long long getAccessTimeMicros() const = 0;
    virtual long long getModifiedTimeMicros() const = 0;
    virtual long long getCreatedTimeMicros() const = 0;
    virtual void setCreatedTimeMicros(long long micros) = 0;
    virtual int getAttributes() const = 0;
    virtual void setAttributes(int attributes) = 0;
    virtual PT<IURI> getURI() const = 0;
    virtual PT<IURI> getIconURI(bool large) const = 0;
};

// A walk over the entries of a folder; the cursor is the entry it stands on.
class ZUVO_API IFileObjectCursor : public virtual IFileObject {
public:
    // Moves to the next entry (the first on the first call); false when there
    // is none.
    virtual bool next() = 0;
    // A cursor over the entries of the folder the cursor stands on.
    virtual PT<IFileObjectCursor> createSubFolderCursor() = 0;
};

// A volume of a file system: a disc, a drive, a share.
class ZUVO_API IFileSystemVolume : public virtual IBase {
public:
    // The id under which the file system knows the volume.
    virtual String getVolumeID() const = 0;
    // The name to show.
    virtual String getName() const = 0;
    // The URI of the volume's top folder.
    virtual PT<IURI> getRootURI() const = 0;
};

// Told by a file system when a volume appears or disappears; the argument is
// the file system that the listener registered with.
class ZUVO_API IFileSystemVolumeListener : public virtual IBase {
public:
    virtual void onVolumeAdded(IFileSystem* fileSystem) = 0;
    virtual void onVolumeRemoved(IFileSystem* fileSystem) = 0;
};

// A file-system back-end: answers for the URIs it supports and the volumes it
// knows. Operations it cannot carry out throw CMethodNotImplementedError; those
// about a URI it does not support throw CURITypeNotSupportedError.
class ZUVO_API IFileSystem : public virtual IBase {
public:
    virtual bool isURISupported(IURI const& uri) const = 0;
    virtual bool isVolumeID(String const& id) const = 0;
    virtual PT<IFileSystemVolume> getVolumeFromURI(IURI const& uri) = 0;
    virtual PT<IFileSystemVolume> getVolume(String const& id) = 0;
    // The ids (string objects) of the volumes that the selector picks; its
    // meaning is the back-end's.
    virtual PT<IConstEnum> getVolumeIDEnum(String const& selector) = 0;
    // A weak listener must be removed before it is destroyed; a strong one is
    // kept alive until it is removed.
    virtual void addVolumeListenerWeak(IFileSystemVolumeListener* listener) = 0;
    virtual void addVolumeListenerStrong(IFileSystemVolumeListener* listener) = 0;
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // In bytes.
    virtual long long getAvailableSpaceInFolder(IURI const& folder) = 0;
    // The URIs (IURI objects) of the top folders.
    virtual PT<IConstEnum> getRootURIEnum() = 0;
    // The URIs from a top folder down to the URI itself.
    virtual PT<IConstEnum> getTraceFromRootEnum(IURI const& uri) = 0;
    // A cursor over the entries whose names match the pattern ("*" stands for
    // any run of characters; a null or empty pattern matches every entry),
    // standing before the first.
    virtual PT<IFileObjectCursor> createFolderContentsCursor(IURI const& folder, String const& pattern) = 0;
    virtual PT<IFileObjectCursor> createVirtualFolderContentsCursor(IURI const& folder) = 0;
    virtual PT<IFileObject> getFileObject(IURI const& uri) = 0;
};

} // namespace zuvo

#endif
