#include "zuvo/wx/FolderCursor.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "zuvo/core/Errors.h"
#include "zuvo/core/NotImplemented.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/wx/SystemError.h"

namespace zuvo {
namespace wx {

CFileSystemFolderCursor::CFileSystemFolderCursor(IURI const& folder, String const& filter)
    : m_listing(nullptr), m_name(""), m_filter(filter), m_first(true) {
    m_folder = folder;
    wxFileName name;
    name.AssignDir(wxStringFromString(folderPath()), wxPATH_NATIVE);
    // A missing folder is no error here: the listing then has no entries.
    wxLogNull quiet;
    m_listing = new wxDir(name.GetFullPath());
}

CFileSystemFolderCursor::~CFileSystemFolderCursor() {
    delete m_listing;
}

String CFileSystemFolderCursor::folderPath() const {
    return ISystem::getGlobalInstance()->uriToNativePath(m_folder, false);
}

int CFileSystemFolderCursor::getType() const {
    return isFile() ? 0 : 1;
}

bool CFileSystemFolderCursor::isFile() const {
    wxFileName name(wxStringFromString(folderPath()), wxStringFromString(m_name), wxPATH_NATIVE);
    return name.FileExists();
}

bool CFileSystemFolderCursor::isFolder() const {
    wxFileName entry(wxStringFromString(folderPath()), wxStringFromString(m_name), wxPATH_NATIVE);
    wxFileName folder;
    folder.AssignDir(entry.GetFullPath(), wxPATH_NATIVE);
    return folder.DirExists();
}

bool CFileSystemFolderCursor::mightContainFolders() const {
    return isFolder();
}

bool CFileSystemFolderCursor::mightContainNonVirtualItems() const {
    return false;
}

String CFileSystemFolderCursor::getName() const {
    return m_name;
}

long long CFileSystemFolderCursor::getSize() const {
    throwNotImplemented();
}

long long CFileSystemFolderCursor::getAccessTimeMicros() const {
    throwNotImplemented();
}

long long CFileSystemFolderCursor::getModifiedTimeMicros() const {
    throwNotImplemented();
}

long long CFileSystemFolderCursor::getCreatedTimeMicros() const {
    throwNotImplemented();
}

void CFileSystemFolderCursor::setCreatedTimeMicros(long long) {
    throwNotImplemented();
}

int CFileSystemFolderCursor::getAttributes() const {
    throwNotImplemented();
}

void CFileSystemFolderCursor::setAttributes(int) {
    throwNotImplemented();
}

PT<IURI> CFileSystemFolderCursor::getURI() const {
    throwNotImplemented();
}

PT<IURI> CFileSystemFolderCursor::getIconURI(bool) const {
    throwNotImplemented();
}

bool CFileSystemFolderCursor::next() {
    // wxDir asserts on a listing that did not open.
    if (!m_listing || !m_listing->IsOpened()) return false;
    wxLogNull quiet;
    wxString name;
    bool found;
    if (m_first) {
        m_first = false;
        found = m_listing->GetFirst(&name, wxStringFromString(m_filter), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    } else {
        found = m_listing->GetNext(&name);
    }
    if (found) m_name = stringFromWxString(name);
    return found;
}

PT<IFileObjectCursor> CFileSystemFolderCursor::createSubFolderCursor() {
    if (!isFolder()) {
        P<IStringLocalizer>& localizer = IStringLocalizer::getGlobalInstance();
        throw CError(localizer->getLocalString(String("zuvo.wx.CFileSystemFolderCursor.notAFolder"),
                                               String("The file object is not a folder.")),
                     String(nil));
    }
    P<IURI> uri = getURI();
    return newObj<CFileSystemFolderCursor>(*uri, m_filter);
}

} // namespace wx
} // namespace zuvo
