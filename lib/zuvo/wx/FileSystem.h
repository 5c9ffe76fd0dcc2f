// The platform's file-system back-end for "file" URIs.
#ifndef ZUVO_WX_FILESYSTEM_H
#define ZUVO_WX_FILESYSTEM_H

#include "zuvo/io/FileSystem.h"

namespace zuvo {
namespace wx {

// Supports URIs of the scheme "file" (in any letter case) and makes folder
// cursors for them; every other operation throws CMethodNotImplementedError.
// Stateless: any thread may call it.
class ZUVO_API CFileSystem : public CObject, public virtual IFileSystem {
public:
    CFileSystem() {}

    bool isURISupported(IURI const& uri) const override;
    bool isVolumeID(String const& id) const override;
    PT<IFileSystemVolume> getVolumeFromURI(IURI const& uri) override;
    PT<IFileSystemVolume> getVolume(String const& id) override;
    PT<IConstEnum> getVolumeIDEnum(String const& selector) override;
    void addVolumeListenerWeak(IFileSystemVolumeListener* listener) override;
    void addVolumeListenerStrong(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    long long getAvailableSpaceInFolder(IURI const& folder) override;
    PT<IConstEnum> getRootURIEnum() override;
    PT<IConstEnum> getTraceFromRootEnum(IURI const& uri) override;
    // CURITypeNotSupportedError (without the URI) for a URI that is not "file";
    // the folder need not exist.
    PT<IFileObjectCursor> createFolderContentsCursor(IURI const& folder, String const& filter) override;
    PT<IFileObjectCursor> createVirtualFolderContentsCursor(IURI const& folder) override;
    PT<IFileObject> getFileObject(IURI const& uri) override;

    // Not carried out.
    PT<IURI> getIconURI(IURI const& uri, bool large);
    PT<IURI> getShellFolderURI(int kind);

    // The same URI object; CURITypeNotSupportedError when it is not a "file" URI.
    static PCT<IURI> toFileURI(IURI const* uri);
};

} // namespace wx
} // namespace zuvo

#endif
