// A walk over the entries of one folder on disk.
#ifndef ZUVO_WX_FOLDERCURSOR_H
#define ZUVO_WX_FOLDERCURSOR_H

#include "zuvo/io/FileSystem.h"

class wxDir;

namespace zuvo {
namespace wx {

// Lists files, folders and hidden entries (never "." and ".."), in the order
// the system delivers them, whose names match the filter (a wildcard pattern;
// null or empty lets every name through). A folder that is missing or cannot
// be read lists nothing. Only the name, the file and folder tests and the type
// answers are carried out; the other file-object operations throw
// CMethodNotImplementedError. No lock: one caller at a time.
class ZUVO_API CFileSystemFolderCursor : public CObject, public virtual IFileObjectCursor {
public:
    CFileSystemFolderCursor(IURI const& folder, String const& filter = String(nil));
    ~CFileSystemFolderCursor() override;
    CFileSystemFolderCursor(CFileSystemFolderCursor const&) = delete;
    CFileSystemFolderCursor& operator=(CFileSystemFolderCursor const&) = delete;

    // 0 for a file, 1 for anything else.
    int getType() const override;
    // Looked up on disk at each call; before the first next() the tests look
    // at the folder itself.
    bool isFile() const override;
    bool isFolder() const override;
    bool mightContainFolders() const override;
    // Always false.
    bool mightContainNonVirtualItems() const override;
    // The entry's name without its folder; empty before the first next().
    String getName() const override;
    long long getSize() const override;
    long long getAccessTimeMicros() const override;
    long long getModifiedTimeMicros() const override;
    long long getCreatedTimeMicros() const override;
    void setCreatedTimeMicros(long long micros) override;
    int getAttributes() const override;
    void setAttributes(int attributes) override;
    PT<IURI> getURI() const override;
    PT<IURI> getIconURI(bool large) const override;

    bool next() override;
    // CError "The file object is not a folder." on anything but a folder; a
    // folder needs getURI, which is not carried out.
    PT<IFileObjectCursor> createSubFolderCursor() override;

private:
    // The folder's native path.
    String folderPath() const;

    CURI m_folder;
    wxDir* m_listing;
    String m_name;
    String m_filter;
    bool m_first;
};

} // namespace wx
} // namespace zuvo

#endif
