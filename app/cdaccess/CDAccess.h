// The optical drives of the machine (the kernel's "sr" block devices), their
// descriptions, whether they hold a medium and the volume of that medium.
#ifndef CDACCESS_CDACCESS_H
#define CDACCESS_CDACCESS_H

#include <string>
#include <vector>

#include "cdaccess/Volume.h"

namespace cdaccess {

class CDevice;

class CCDAccess : public zuvo::CObject {
public:
    CCDAccess();
    ~CCDAccess() override;

    // One device per drive, sr2 before sr10; empty without drives.
    std::vector<zuvo::P<CDevice>> enumDevices();
};

// One drive. Nothing is cached: every question asks the system again.
class CDevice : public zuvo::CObject {
public:
    // The kernel's name of the drive ("sr0").
    explicit CDevice(zuvo::String const& name);
    ~CDevice() override;

    zuvo::String getName() const { return m_name; }
    // "<vendor> <model> via <interconnect>", ASCII, at most 99 characters.
    zuvo::String getDescription() const;
    // The drive holds a medium. A node that cannot be opened raises a
    // zuvo::CError naming the node and the error.
    bool isMounted() const;
    // The device node; both name the same node on Linux.
    zuvo::String getPath() const;
    zuvo::String getPathBuffered() const;
    // The medium as a volume: an audio CD over the device (mounted or not),
    // another medium over the file system mounted from the node; null without
    // a medium or mount. Raises the error of isMounted.
    zuvo::P<CVolume> getMountedVolume() const;

private:
    std::string nodePath() const;
    // The drive state; the disc state too when a disc is there.
    int queryState(int* discState) const;

    zuvo::String m_name;
};

// The description of a drive from its sysfs entry (vendor, model and the bus
// its device hangs on), at most size - 1 bytes, non-ASCII bytes as '.'.
std::string ReadDeviceDescription(std::string const& blockEntry, size_t size = 100);
// "USB", "ATAPI", "FireWire", "SCSI" or "unknown interface" for the resolved
// path of a drive's device.
std::string InterconnectName(std::string const& devicePath);
// The mount point of the first file system of the table mounted from the
// node (sources and node compared after resolving links); empty for none.
std::string FindMountPoint(std::string const& node, std::string const& mountTable);
// A mount table field with its octal escapes ("\040") decoded.
std::string DecodeMountField(std::string const& field);

// A file system mounted from a medium a user brings that is no optical disc:
// a USB or removable disk, or an image mounted through a loop device.
struct SMountedVolume {
    // The device node it is mounted from.
    std::string source;
    std::string mountPoint;
};
// The mounted volumes of the platform's mount table, in its order, each
// device once; file systems of fixed disks, optical drives, snap-style
// squashfs images and sub-folder binds are left out.
std::vector<SMountedVolume> FindMountedVolumes();

} // namespace cdaccess

#endif
