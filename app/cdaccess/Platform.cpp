/*
 * Holds the one current CPlatform and implements the device requests with Linux ioctls.
 * GetPlatform and GetDeviceBackend both read that shared object, SetPlatform overwrites it, and
 * the system backend is created on the first request for a backend when none is set. The backend
 * turns ioctl failures into error numbers, except for CD-Text, where success or failure is enough.
 */
#include "cdaccess/Platform.h"

#include <errno.h>
#include <limits.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cdaccess {

namespace {

class CSystemDeviceBackend : public zuvo::CObject, public virtual IDeviceBackend {
public:
    int open(std::string const& node) override {
        // O_NONBLOCK lets a drive open without a medium, so its state can still be asked;
        // O_CLOEXEC keeps the descriptor out of programs started later.
        int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 ? fd : -errno;
    }

    void close(int handle) override {
        if (handle >= 0) ::close(handle);
    }

    int driveStatus(int handle) override {
        // The answer is the ioctl's own return value, so errors have to be negative to stay
        // distinct from states.
        int result = ::ioctl(handle, CDROM_DRIVE_STATUS, CDSL_CURRENT);
        return result >= 0 ? result : -errno;
    }

    int discStatus(int handle) override {
        int result = ::ioctl(handle, CDROM_DISC_STATUS, 0);
        return result >= 0 ? result : -errno;
    }

    int readTocHeader(int handle, int& firstTrack, int& lastTrack) override {
        cdrom_tochdr header;
        memset(&header, 0, sizeof header);
        // Errors are positive here because 0 means success; the output arguments then keep their
        // values.
        if (::ioctl(handle, CDROMREADTOCHDR, &header) != 0) return errno;
        firstTrack = header.cdth_trk0;
        lastTrack = header.cdth_trk1;
        return 0;
    }

    int readTocEntry(int handle, int track, int& startFrame, bool& dataTrack) override {
        cdrom_tocentry entry;
        memset(&entry, 0, sizeof entry);
        entry.cdte_track = static_cast<unsigned char>(track);
        // Selects the lba member of the address union, which is the one read below.
        entry.cdte_format = CDROM_LBA;
        if (::ioctl(handle, CDROMREADTOCENTRY, &entry) != 0) return errno;
        startFrame = entry.cdte_addr.lba;
        dataTrack = (entry.cdte_ctrl & CDROM_DATA_TRACK) != 0;
        return 0;
    }

    bool readCDText(int handle, unsigned char* buffer, int size) override {
        // The command has two bytes for the length: 2048 is sent as 0x08, 0x00.
        if (size <= 0 || size > 0xFFFF) return false;
        // READ TOC/PMA/ATIP, format 5 (CD-Text), times as MSF, track 0.
        unsigned char command[10] = {0x43, 0x02, 0x05, 0, 0, 0, 0,
                                     static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size & 0xFF), 0};
        unsigned char sense[32];
        sg_io_hdr_t request;
        memset(&request, 0, sizeof request);
        // A reply shorter than the buffer is followed by zeros.
        memset(buffer, 0, size);
        request.interface_id = 'S';
        request.cmdp = command;
        request.cmd_len = sizeof command;
        request.dxfer_direction = SG_DXFER_FROM_DEV;
        request.dxferp = buffer;
        request.dxfer_len = static_cast<unsigned int>(size);
        request.sbp = sense;
        request.mx_sb_len = sizeof sense;
        // In milliseconds, so ten seconds.
        request.timeout = 10000;
        if (::ioctl(handle, SG_IO, &request) != 0) return false;
        // A successful ioctl only means the request was carried out; a refusal by the drive or a
        // transport error shows in info and the status fields.
        if ((request.info & SG_INFO_OK_MASK) != SG_INFO_OK) return false;
        return request.status == 0 && request.host_status == 0 && request.driver_status == 0;
    }
};

CPlatform& Current() {
    // Built on first use, so it is ready even for callers that run during static initialization.
    static CPlatform platform;
    return platform;
}

} // namespace

CPlatform const& GetPlatform() {
    return Current();
}

void SetPlatform(CPlatform const& platform) {
    // Replaces the backend too; a null one makes the next GetDeviceBackend create the system's.
    Current() = platform;
}

zuvo::P<IDeviceBackend> GetDeviceBackend() {
    CPlatform& platform = Current();
    if (platform.backend.isNull()) platform.backend = CreateSystemDeviceBackend();
    return platform.backend;
}

zuvo::PT<IDeviceBackend> CreateSystemDeviceBackend() {
    return zuvo::newObj<CSystemDeviceBackend>();
}

std::string ErrorNumberName(int number) {
    // strerrorname_np gives null for numbers it does not know, and a std::string must not be built
    // from null.
    char const* name = number > 0 ? strerrorname_np(number) : nullptr;
    return name != nullptr ? std::string(name) : std::string("Error");
}

zuvo::String StringFromPath(std::string const& path) {
    return zuvo::toStringObjectFromUTF8(path.data(), int(path.size()));
}

std::string PathFromString(zuvo::String const& text) {
    zuvo::String utf8 = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(utf8->getData()), size_t(utf8->getDataBytes()));
}

} // namespace cdaccess
