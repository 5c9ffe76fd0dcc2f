/*
 * Presents CD devices and mounted volumes as one list of drives, each of which makes its disc on
 * first request and keeps it until Close. CMacCDAccess fills the list at first use and holds it
 * until Reset, devices before volumes. A CMacDrive gets the volume from its device, a CVolumeDrive
 * builds one from its mount point, and both wrap it in a CMacDisc.
 */
#include "slv/disc/MacCDAccess.h"

#include <wx/filename.h>

#include "graphics/text/FormatString.h"
#include "graphics/text/TextUtil.h"
#include "slv/disc/MacDisc.h"
#include "wxutil/WXString.h"

namespace slv {

// ---------------------------------------------------------------- drive

CMacDrive::CMacDrive(cdaccess::CDevice* device) : m_device(device) {}

CMacDrive::~CMacDrive() {}

wxString CMacDrive::GetPath() {
    return "!!";
}

// Null while nothing is mounted. That result is not kept, so the next call asks the device again;
// a disc once made is returned without another look at the device.
zuvo::P<IDisc> CMacDrive::GetDisc() {
    if (!m_disc.isNull()) return m_disc;
    if (!m_device->isMounted()) return zuvo::P<IDisc>();
    zuvo::P<cdaccess::CVolume> volume = m_device->getMountedVolume();
    if (volume.isNull()) return zuvo::P<IDisc>();
    m_disc = zuvo::newObj<CMacDisc>(volume.get());
    return m_disc;
}

wxString CMacDrive::GetDisplayName() {
    graphics::CFormatString text(wxutil::_wx("slv.CMacDrive.DisplayName", "Drive %DRIVENAME%"));
    text.ReplaceVar("DRIVENAME", m_name);
    return text;
}

wxString CMacDrive::GetDisplayPath() {
    return m_name;
}

void CMacDrive::Close() {
    // Drops the drive's own reference only; a caller that still holds the disc keeps it alive.
    m_disc = nullptr;
}

// ---------------------------------------------------------------- mounted volume

namespace {

zuvo::String ZuvoFromWx(wxString const& text) {
    // Kept in a local because data() points into it. The length counts bytes, not characters: "é"
    // counts as 2.
    wxScopedCharBuffer utf8 = text.utf8_str();
    return zuvo::toStringObjectFromUTF8(utf8.data(), int(utf8.length()));
}

} // namespace

// Makes a new disc at each call and does not test whether the folder exists.
zuvo::P<IDisc> CreateFolderDisc(wxString const& folder) {
    zuvo::P<cdaccess::CVolume> volume =
        zuvo::newObj<cdaccess::CVolume>(zuvo::String(""), ZuvoFromWx(folder), ZuvoFromWx(folder), false);
    return zuvo::newObj<CMacDisc>(volume.get());
}

CVolumeDrive::CVolumeDrive(wxString const& source, wxString const& mountPoint)
    : m_source(source), m_mountPoint(mountPoint) {}

CVolumeDrive::~CVolumeDrive() {}

wxString CVolumeDrive::GetPath() {
    return m_mountPoint;
}

zuvo::P<IDisc> CVolumeDrive::GetDisc() {
    if (!m_disc.isNull()) return m_disc;
    // The mount point may have gone since the drives were listed. A disc made earlier is returned
    // above without this test.
    if (!wxFileName::DirExists(m_mountPoint)) return zuvo::P<IDisc>();
    zuvo::P<cdaccess::CVolume> volume = zuvo::newObj<cdaccess::CVolume>(ZuvoFromWx(m_source),
                                                                        ZuvoFromWx(m_mountPoint),
                                                                        ZuvoFromWx(m_mountPoint), false);
    m_disc = zuvo::newObj<CMacDisc>(volume.get());
    return m_disc;
}

wxString CVolumeDrive::GetDisplayName() {
    // "/Volumes/Audio" gives "Audio". For "/" the last part is empty, so the whole mount point
    // serves as the name.
    wxString name = wxFileName(m_mountPoint).GetFullName();
    if (name.empty()) name = m_mountPoint;
    graphics::CFormatString text(wxutil::_wx("slv.CVolumeDrive.DisplayName", "Volume %VOLUMENAME% (%MOUNTPOINT%)"));
    text.ReplaceVar("VOLUMENAME", name);
    text.ReplaceVar("MOUNTPOINT", m_mountPoint);
    return text;
}

wxString CVolumeDrive::GetDisplayPath() {
    return m_mountPoint;
}

void CVolumeDrive::Close() {
    m_disc = nullptr;
}

// ---------------------------------------------------------------- drive list

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CMacCDAccess)

CMacCDAccess::CMacCDAccess() : m_enumerated(false) {}

CMacCDAccess::~CMacCDAccess() {}

void CMacCDAccess::CheckEnumerated() {
    if (!m_enumerated) EnumerateDrives();
}

bool CMacCDAccess::EnumerateDrives() {
    // Set first: a failure further on is not retried before the next Reset.
    m_enumerated = true;
    // Both lists are rebuilt from empty, so a repeated call adds no duplicates.
    m_drives.clear();
    zuvo::P<cdaccess::CCDAccess> access = zuvo::newObj<cdaccess::CCDAccess>();
    std::vector<zuvo::P<cdaccess::CDevice>> devices = access->enumDevices();
    for (auto const& device : devices) {
        zuvo::P<CMacDrive> drive = zuvo::newObj<CMacDrive>(device.get());
        drive->SetName(graphics::StringFromZuvo(device->getDescription()));
        m_drives.push_back(drive);
    }
    m_volumes.clear();
    for (cdaccess::SMountedVolume const& volume : cdaccess::FindMountedVolumes())
        m_volumes.push_back(zuvo::newObj<CVolumeDrive>(wxString::FromUTF8(volume.source),
                                                       wxString::FromUTF8(volume.mountPoint)));
    return m_enumerated;
}

int CMacCDAccess::GetDriveCount() {
    CheckEnumerated();
    return int(m_drives.size() + m_volumes.size());
}

// Indexes run through the devices and then the volumes: with 2 devices and 3 volumes, index 3 is
// m_volumes[1]. The caller keeps index from 0 to GetDriveCount() - 1.
zuvo::P<IDrive> CMacCDAccess::GetDrive(int index) {
    CheckEnumerated();
    if (size_t(index) < m_drives.size()) return zuvo::P<IDrive>(m_drives[size_t(index)].get());
    return zuvo::P<IDrive>(m_volumes[size_t(index) - m_drives.size()].get());
}

zuvo::P<IDrive> CMacCDAccess::GetDriveByPath(wxString const& path) {
    CheckEnumerated();
    for (auto const& drive : m_drives) {
        // The comparison ignores case.
        if (drive->GetPath().IsSameAs(path, false)) return zuvo::P<IDrive>(drive.get());
    }
    return zuvo::P<IDrive>();
}

void CMacCDAccess::Reset() {
    // Closed before the lists are cleared, because a drive still held elsewhere would otherwise
    // keep its old disc. Indexes from before a Reset no longer hold, since the next access lists
    // the drives anew.
    for (auto const& drive : m_drives) drive->Close();
    for (auto const& volume : m_volumes) volume->Close();
    m_drives.clear();
    m_volumes.clear();
    m_enumerated = false;
}

} // namespace slv
