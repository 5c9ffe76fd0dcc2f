#include "zuvo/wx/FileSystem.h"

#include "zuvo/core/Errors.h"
#include "zuvo/core/NotImplemented.h"
#include "zuvo/wx/FolderCursor.h"

namespace zuvo {
namespace wx {

bool CFileSystem::isURISupported(IURI const& uri) const {
    return uri.hasScheme(String("file"));
}

PCT<IURI> CFileSystem::toFileURI(IURI const* uri) {
    if (!uri || !uri->hasScheme(String("file"))) throw CURITypeNotSupportedError();
    return PCT<IURI>(uri);
}

PT<IFileObjectCursor> CFileSystem::createFolderContentsCursor(IURI const& folder, String const& filter) {
    PCT<IURI> file = toFileURI(&folder);
    return newObj<CFileSystemFolderCursor>(*file, filter);
}

bool CFileSystem::isVolumeID(String const&) const {
    throwNotImplemented();
}

PT<IFileSystemVolume> CFileSystem::getVolumeFromURI(IURI const&) {
    throwNotImplemented();
}

PT<IFileSystemVolume> CFileSystem::getVolume(String const&) {
    throwNotImplemented();
}

PT<IConstEnum> CFileSystem::getVolumeIDEnum(String const&) {
    throwNotImplemented();
}

void CFileSystem::addVolumeListenerWeak(IFileSystemVolumeListener*) {
    throwNotImplemented();
}

void CFileSystem::addVolumeListenerStrong(IFileSystemVolumeListener*) {
    throwNotImplemented();
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener*) {
    throwNotImplemented();
}

long long CFileSystem::getAvailableSpaceInFolder(IURI const&) {
    throwNotImplemented();
}

PT<IConstEnum> CFileSystem::getRootURIEnum() {
    throwNotImplemented();
}

PT<IConstEnum> CFileSystem::getTraceFromRootEnum(IURI const&) {
    throwNotImplemented();
}

PT<IFileObjectCursor> CFileSystem::createVirtualFolderContentsCursor(IURI const&) {
    throwNotImplemented();
}

PT<IFileObject> CFileSystem::getFileObject(IURI const&) {
    throwNotImplemented();
}

PT<IURI> CFileSystem::getIconURI(IURI const&, bool) {
    throwNotImplemented();
}

PT<IURI> CFileSystem::getShellFolderURI(int) {
    throwNotImplemented();
}

} // namespace wx
} // namespace zuvo
