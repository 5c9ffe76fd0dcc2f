/*
 * Finds the optical drives in sysfs, asks each one for its state through the device backend and
 * matches device nodes against the kernel's mount table. Folders, table and backend come from
 * GetPlatform at the time of the call, so a replaced platform takes effect on the next one.
 * CCDAccess::enumDevices turns block-device names into CDevice objects; a CDevice opens its node
 * for each state query and joins the answer with FindMountPoint to build a CVolume.
 * FindMountedVolumes walks the same table for other media and shares the line splitting, field
 * decoding and link resolving.
 */
#include "cdaccess/CDAccess.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cdaccess/Platform.h"
#include "zuvo/core/Exception.h"

namespace cdaccess {

namespace {

// Sysfs values end in a newline and may be padded with blanks; text of nothing but blanks comes
// back empty.
std::string Trim(std::string const& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string ReadSmallFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    char buffer[256];
    // A file shorter than the buffer sets the stream's fail state, so the length is taken from
    // gcount and not from the stream. A missing file also reads as empty, which callers treat like
    // an empty value.
    in.read(buffer, sizeof buffer);
    return std::string(buffer, size_t(in.gcount()));
}

std::string Resolved(std::string const& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) != nullptr) return std::string(buffer);
    // A path that cannot be resolved is compared as it was written.
    return path;
}

// The number of an "sr<digits>" name; -1 for other names.
long DriveNumber(char const* name) {
    if (strncmp(name, "sr", 2) != 0 || name[2] == 0) return -1;
    long number = 0;
    for (char const* p = name + 2; *p != 0; ++p) {
        // The bound is tested before the multiplication, so the result is at most 1000000009 and
        // fits a 32-bit long.
        if (*p < '0' || *p > '9' || number > 100000000) return -1;
        number = number * 10 + (*p - '0');
    }
    return number;
}

bool StartsWithNumbered(std::string const& component, char const* prefix) {
    size_t length = strlen(prefix);
    // The digit after the prefix is required: "usb1" matches "usb", "usbmisc" does not. The size
    // test comes first so that component[length] is a real character.
    return component.size() > length && component.compare(0, length, prefix) == 0 &&
           component[length] >= '0' && component[length] <= '9';
}

class CHandle {
public:
    CHandle(int handle) : m_handle(handle) {}
    ~CHandle() {
        // The close goes to the backend in force at destruction, so the platform must not be
        // exchanged while a handle is held.
        if (m_handle >= 0) GetDeviceBackend()->close(m_handle);
    }
    CHandle(CHandle const&) = delete;
    CHandle& operator=(CHandle const&) = delete;
    int get() const { return m_handle; }

private:
    int m_handle;
};

} // namespace

// ---------------------------------------------------------------- helpers

std::string InterconnectName(std::string const& devicePath) {
    bool usb = false, ata = false, firewire = false, scsi = false;
    std::stringstream components(devicePath);
    std::string component;
    while (std::getline(components, component, '/')) {
        if (StartsWithNumbered(component, "usb")) usb = true;
        else if (StartsWithNumbered(component, "ata")) ata = true;
        else if (StartsWithNumbered(component, "fw") || component.find("sbp2") != std::string::npos) firewire = true;
        else if (StartsWithNumbered(component, "host") || StartsWithNumbered(component, "target")) scsi = true;
    }
    // The order matters because the kernel presents drives on other buses as SCSI devices too:
    // ".../usb1/1-2/host6/target6:0:0" sets both usb and scsi and must give "USB". SCSI is
    // therefore tested last.
    if (firewire) return "FireWire";
    if (usb) return "USB";
    if (ata) return "ATAPI";
    if (scsi) return "SCSI";
    return "unknown interface";
}

std::string ReadDeviceDescription(std::string const& blockEntry, size_t size) {
    std::string device = blockEntry + "/device";
    std::string vendor = Trim(ReadSmallFile(device + "/vendor"));
    std::string model = Trim(ReadSmallFile(device + "/model"));
    char buffer[PATH_MAX];
    std::string interconnect = "unknown interface";
    // The result is used only on success, since the buffer's content is unspecified when realpath
    // fails.
    if (::realpath(device.c_str(), buffer) != nullptr) interconnect = InterconnectName(buffer);
    std::string text = vendor + " " + model + " via " + interconnect;
    for (char& c : text) {
        // Replacing byte by byte keeps the length and leaves pure ASCII, so the cut below cannot
        // split a multi-byte character.
        if (static_cast<unsigned char>(c) >= 0x80) c = '.';
    }
    // Must come before the cut, where size - 1 would wrap around to a huge value.
    if (size == 0) return std::string();
    if (text.size() > size - 1) text.resize(size - 1);
    return text;
}

std::string DecodeMountField(std::string const& field) {
    std::string result;
    result.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // A first digit of at most 3 keeps the value within a byte: "\377" is 3*64 + 7*8 + 7 =
            // 255. For "\040" the sum is 4*8 = 32, a space. A backslash without three such digits
            // is copied as it stands.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                result += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                // Skips the three digits; the loop's own increment skips the backslash.
                i += 3;
                continue;
            }
        }
        result += field[i];
    }
    return result;
}

namespace {

// The fields of a line of the mount table, "id parent major:minor root
// mount-point options [optional...] - type source super-options", with the
// "-" that ends the optional ones; false for a line that is not one.
bool SplitMountInfoLine(std::string const& line, std::vector<std::string>& fields,
                        std::vector<std::string>::const_iterator& separator) {
    fields.clear();
    // Splitting at blanks is enough because the kernel writes blanks inside a field as octal
    // escapes.
    std::stringstream words(line);
    std::string word;
    while (words >> word) fields.push_back(word);
    // Makes cbegin() + 5 below a valid position.
    if (fields.size() < 5) return false;
    // For "40 29 11:0 / /media/disc ro - iso9660 /dev/sr0 ro" the search starts at "ro" and stops
    // at index 6; the type is then separator + 1 and the source separator + 2, which the size test
    // below guarantees. The iterator points into fields and is valid only while that vector is
    // unchanged.
    separator = std::find(fields.cbegin() + 5, fields.cend(), std::string("-"));
    return separator != fields.cend() && fields.cend() - separator >= 3;
}

} // namespace

std::string FindMountPoint(std::string const& node, std::string const& mountTable) {
    std::ifstream in(mountTable);
    if (!in) return std::string();
    // Both sides are resolved, so a link such as /dev/cdrom finds a mount made from /dev/sr0.
    std::string const wanted = Resolved(node);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::vector<std::string>::const_iterator separator;
        if (!SplitMountInfoLine(line, fields, separator)) continue;
        std::string source = DecodeMountField(*(separator + 2));
        // Sources such as "proc" or "tmpfs" are no paths; resolving them would look them up in the
        // working directory.
        if (source.empty() || source[0] != '/') continue;
        if (Resolved(source) != wanted) continue;
        return DecodeMountField(fields[4]);
    }
    return std::string();
}

namespace {

bool IsLoopDevice(std::string const& name) {
    return StartsWithNumbered(name, "loop");
}

// The block device's own "removable", or its disk's for a partition.
bool IsRemovable(std::string const& blockEntry) {
    // A partition's folder has no "removable" of its own but lies inside its disk's folder, so for
    // ".../sdb/sdb1" the fallback reads ".../sdb/removable".
    std::string flag = Trim(ReadSmallFile(blockEntry + "/removable"));
    if (flag.empty() && ::access((blockEntry + "/partition").c_str(), F_OK) == 0)
        flag = Trim(ReadSmallFile(Resolved(blockEntry) + "/../removable"));
    return flag == "1";
}

} // namespace

std::vector<SMountedVolume> FindMountedVolumes() {
    std::vector<SMountedVolume> volumes;
    CPlatform const& platform = GetPlatform();
    std::ifstream in(platform.mountTable);
    if (!in) return volumes;
    // The closing slash limits the prefix test below to nodes inside the folder, and makes the
    // rest of the path the bare device name.
    std::string const devices = Resolved(platform.deviceFolder) + "/";
    std::string line;
    // A table is a few hundred lines; a longer one is no mount table.
    for (int lines = 0; lines < 100000 && std::getline(in, line); ++lines) {
        std::vector<std::string> fields;
        std::vector<std::string>::const_iterator separator;
        if (!SplitMountInfoLine(line, fields, separator)) continue;
        // Only whole file systems: a bind of a sub-folder shows one twice.
        if (fields[3] != "/") continue;
        std::string const type = *(separator + 1);
        std::string const source = DecodeMountField(*(separator + 2));
        if (source.empty() || source[0] != '/') continue;
        std::string const node = Resolved(source);
        if (node.compare(0, devices.size(), devices) != 0) continue;
        std::string const name = node.substr(devices.size());
        // Nodes in sub-folders have no entry of that name in the block class folder, and optical
        // drives are reported through CCDAccess.
        if (name.empty() || name.find('/') != std::string::npos || DriveNumber(name.c_str()) >= 0) continue;
        std::string const entry = platform.blockClassFolder + "/" + name;
        if (::access(entry.c_str(), F_OK) != 0) continue;
        // Loop devices are judged by file system type alone. Other devices count when flagged
        // removable or attached over USB, because an external hard disk usually does not report
        // itself as removable.
        bool brought = false;
        if (IsLoopDevice(name)) brought = type != "squashfs";
        else brought = IsRemovable(entry) || InterconnectName(Resolved(entry)) == "USB";
        if (!brought) continue;
        bool seen = false;
        // The comparison uses resolved nodes, so two links to one device count as one, and the
        // first mount in the table supplies the mount point.
        for (SMountedVolume const& volume : volumes) seen = seen || volume.source == node;
        if (!seen) volumes.push_back({node, DecodeMountField(fields[4])});
    }
    return volumes;
}

// ---------------------------------------------------------------- drive list

CCDAccess::CCDAccess() {}

CCDAccess::~CCDAccess() {}

std::vector<zuvo::P<CDevice>> CCDAccess::enumDevices() {
    std::vector<std::pair<long, std::string>> names;
    DIR* dir = ::opendir(GetPlatform().blockClassFolder.c_str());
    if (dir != nullptr) {
        while (dirent* entry = ::readdir(dir)) {
            // Also drops "." and "..", which give -1.
            long number = DriveNumber(entry->d_name);
            if (number >= 0) names.emplace_back(number, entry->d_name);
        }
        ::closedir(dir);
    }
    // Directory order is arbitrary. The pairs compare by number first; plain string order would
    // put "sr10" before "sr2".
    std::sort(names.begin(), names.end());
    std::vector<zuvo::P<CDevice>> devices;
    for (auto const& name : names) devices.push_back(zuvo::newObj<CDevice>(StringFromPath(name.second)));
    return devices;
}

// ---------------------------------------------------------------- device

CDevice::CDevice(zuvo::String const& name) : m_name(name) {}

CDevice::~CDevice() {}

std::string CDevice::nodePath() const {
    return GetPlatform().deviceFolder + "/" + PathFromString(m_name);
}

zuvo::String CDevice::getDescription() const {
    std::string text = ReadDeviceDescription(GetPlatform().blockClassFolder + "/" + PathFromString(m_name));
    // The text is ASCII by now, so each byte is one Latin-1 character.
    return zuvo::toLatin1StringObject(text.data(), int(text.size()));
}

zuvo::String CDevice::getPath() const {
    return StringFromPath(nodePath());
}

zuvo::String CDevice::getPathBuffered() const {
    return StringFromPath(nodePath());
}

int CDevice::queryState(int* discState) const {
    std::string node = nodePath();
    zuvo::P<IDeviceBackend> backend = GetDeviceBackend();
    int handle = backend->open(node);
    if (handle < 0) {
        // The backend returns the error number negated.
        int number = -handle;
        std::string text = "The drive " + node + " cannot be opened (" + ErrorNumberName(number) + ": " +
                           strerror(number) + ").";
        throw zuvo::CError(StringFromPath(text), zuvo::String("Error"));
    }
    // Created only after a successful open; from here on each way out closes the node.
    CHandle closer(handle);
    int drive = backend->driveStatus(handle);
    // Without a disc *discState is left untouched, so callers set it beforehand. A failed status
    // request is returned as a negative number, not raised, and callers see it as no medium
    // because it differs from DriveDiscOK.
    if (drive == DriveDiscOK && discState != nullptr) *discState = backend->discStatus(handle);
    return drive;
}

bool CDevice::isMounted() const {
    // "Mounted" here means a readable medium in the drive; the mount table is not consulted.
    return queryState(nullptr) == DriveDiscOK;
}

zuvo::P<CVolume> CDevice::getMountedVolume() const {
    int disc = DiscNoInfo;
    if (queryState(&disc) != DriveDiscOK) return zuvo::P<CVolume>();
    std::string node = nodePath();
    std::string mountPoint = FindMountPoint(node, GetPlatform().mountTable);
    // Audio CDs are read from the device; a mixed disc's data session may be mounted too.
    bool audio = disc == DiscAudio || disc == DiscMixed;
    if (audio) {
        zuvo::String path = StringFromPath(mountPoint);
        // An audio CD usually has no mount point; it is then described by its node, while the path
        // stays empty and CVolume lists no files.
        zuvo::String description = mountPoint.empty() ? StringFromPath(node) : path;
        return zuvo::newObj<CVolume>(StringFromPath(node), description, path, true);
    }
    // Other disc states, a failed disc status included, depend on the mounted file system.
    if (mountPoint.empty()) return zuvo::P<CVolume>();
    zuvo::String path = StringFromPath(mountPoint);
    return zuvo::newObj<CVolume>(StringFromPath(node), path, path, false);
}

} // namespace cdaccess
