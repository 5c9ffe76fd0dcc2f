// What the disc layer asks of Linux, behind one seam: the block-device folder
// of sysfs, the device folder, the mount table and the requests on a device
// node. The program uses the system's; tests put fixtures in their place.
#ifndef CDACCESS_PLATFORM_H
#define CDACCESS_PLATFORM_H

#include <string>

#include "zuvo/core/String.h"

namespace cdaccess {

// Drive and disc states as the kernel's CD-ROM driver reports them.
enum DriveState : int {
    DriveNoInfo = 0,
    DriveNoDisc = 1,
    DriveTrayOpen = 2,
    DriveNotReady = 3,
    DriveDiscOK = 4,
};
enum DiscState : int {
    DiscNoInfo = 0,
    DiscAudio = 100,
    DiscData1 = 101,
    DiscData2 = 102,
    DiscXA21 = 103,
    DiscXA22 = 104,
    DiscMixed = 105,
};

// The track number of the lead-out in table-of-contents requests.
int const LeadOutTrack = 0xAA;

// Requests on device nodes. Handles are small non-negative numbers; failures
// come back as error numbers.
class IDeviceBackend : public virtual zuvo::IBase {
public:
    // A handle, or the negative error number.
    virtual int open(std::string const& node) = 0;
    virtual void close(int handle) = 0;
    // A DriveState, or the negative error number.
    virtual int driveStatus(int handle) = 0;
    // A DiscState, or the negative error number.
    virtual int discStatus(int handle) = 0;
    // 0, or the error number.
    virtual int readTocHeader(int handle, int& firstTrack, int& lastTrack) = 0;
    // The start address (frames) of a track or of the lead-out and whether it
    // is a data track; 0, or the error number.
    virtual int readTocEntry(int handle, int track, int& startFrame, bool& dataTrack) = 0;
    // The CD-Text reply into the buffer; false on any failure.
    virtual bool readCDText(int handle, unsigned char* buffer, int size) = 0;
};

struct CPlatform {
    // Holds one entry per block device ("sr0", ...).
    std::string blockClassFolder = "/sys/class/block";
    // Where the device nodes are.
    std::string deviceFolder = "/dev";
    // In the kernel's mountinfo format.
    std::string mountTable = "/proc/self/mountinfo";
    // Null: the kernel's CD-ROM requests.
    zuvo::P<IDeviceBackend> backend;
};

// The seam in force; the system's until a test sets another.
CPlatform const& GetPlatform();
void SetPlatform(CPlatform const& platform);
// The backend of the seam, the system's one when none is set.
zuvo::P<IDeviceBackend> GetDeviceBackend();

// The kernel's CD-ROM requests on real device nodes.
zuvo::PT<IDeviceBackend> CreateSystemDeviceBackend();

// The symbolic name of an error number ("EACCES"); "Error" when it has none.
std::string ErrorNumberName(int number);

// Conversions between paths (bytes, normally UTF-8) and framework strings.
zuvo::String StringFromPath(std::string const& path);
std::string PathFromString(zuvo::String const& text);

} // namespace cdaccess

#endif
