// The drive list over the platform's optical drives, and one drive with the
// disc object it keeps.
#ifndef SLV_DISC_MACCDACCESS_H
#define SLV_DISC_MACCDACCESS_H

#include <vector>

#include "cdaccess/CDAccess.h"
#include "slv/DiscAccess.h"
#include "zuvo/core/Global.h"

namespace slv {

class CMacDrive : public zuvo::CObject, public virtual IDrive {
public:
    // Takes a reference to the device, which is not null.
    explicit CMacDrive(cdaccess::CDevice* device);
    ~CMacDrive() override;

    // "!!" for every drive.
    wxString GetPath() override;
    // The kept disc object, else a new one over the medium's volume (kept);
    // null without a medium or volume. A drive node that cannot be opened
    // raises the platform's error.
    zuvo::P<IDisc> GetDisc() override;
    // "Drive " and the name, as the language pack words it.
    wxString GetDisplayName() override;
    // The name.
    wxString GetDisplayPath() override;

    void SetName(wxString const& name) { m_name = name; }
    wxString GetName() const { return m_name; }
    // The path stays "!!".
    void SetPath(wxString const&) {}
    // Forgets the kept disc object.
    void Close();

private:
    wxString m_name;
    zuvo::P<IDisc> m_disc;
    zuvo::P<cdaccess::CDevice> m_device;
};

// A mounted volume that is no optical disc (a USB stick, a mounted image),
// read as a data disc: one item per entry of its top folder.
class CVolumeDrive : public zuvo::CObject, public virtual IDrive {
public:
    CVolumeDrive(wxString const& source, wxString const& mountPoint);
    ~CVolumeDrive() override;

    // The mount point.
    wxString GetPath() override;
    // The kept disc object, else a new one over the mount point while it is
    // a folder (kept); null once the volume is gone.
    zuvo::P<IDisc> GetDisc() override;
    // "Volume " and the mount point's name, then the mount point.
    wxString GetDisplayName() override;
    // The mount point.
    wxString GetDisplayPath() override;
    void Close();

private:
    wxString m_source;
    wxString m_mountPoint;
    zuvo::P<IDisc> m_disc;
};

// A folder read as a volume's top folder is: a data disc named after it.
zuvo::P<IDisc> CreateFolderDisc(wxString const& folder);

class CMacCDAccess : public zuvo::CObject, public virtual IDiscAccess {
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CMacCDAccess)
public:
    // Asks nothing of the platform before the first question.
    CMacCDAccess();
    ~CMacCDAccess() override;

    // The optical drives, then the mounted volumes.
    int GetDriveCount() override;
    // The index lies from 0 to GetDriveCount() - 1.
    zuvo::P<IDrive> GetDrive(int index) override;
    // "!!" gives the first optical drive; any other path none.
    zuvo::P<IDrive> GetDriveByPath(wxString const& path) override;
    // Closes the drives and forgets them: the next question enumerates again
    // and sees drives that came or went.
    void Reset() override;

    bool Create() { return true; }
    // Lists the drives anew; true.
    bool EnumerateDrives();

private:
    void CheckEnumerated();

    bool m_enumerated;
    std::vector<zuvo::P<CMacDrive>> m_drives;
    std::vector<zuvo::P<CVolumeDrive>> m_volumes;
};

} // namespace slv

#endif
