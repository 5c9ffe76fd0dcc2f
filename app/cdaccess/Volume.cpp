/*
 * Lists the content of a medium: the files of a mounted folder, or the tracks of an audio disc
 * with their CD-Text. CVolume::loadTOC chooses by the medium kind given to the constructor. For
 * audio, readAudio opens the device, builds one item per track from the table of contents and
 * hands the still open handle to readCDText, which fills in the texts. The cdrom_ functions wrap
 * the device backend and decide which failures raise an error and which only yield an empty or
 * invalid result.
 */
#include "cdaccess/Volume.h"

#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "cdaccess/CDText.h"
#include "cdaccess/Platform.h"
#include "wxutil/NameOrder.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

namespace cdaccess {

namespace {

zuvo::String Empty() {
    return zuvo::String("");
}

zuvo::String StringFromWx(wxString const& text) {
    // The buffer must outlive the conversion below, which reads from its memory; its length is in
    // bytes.
    wxScopedCharBuffer utf8 = text.utf8_str();
    return zuvo::toStringObjectFromUTF8(utf8.data(), int(utf8.length()));
}

// The error names the disc layer reports.
char const* RequestErrorName(int number) {
    switch (number) {
    case EBADF: return "EBADF";
    case EINVAL: return "EINVAL";
    case ENOTTY: return "ENOTTY";
    default: return "Error";
    }
}

class CDeviceCloser {
public:
    explicit CDeviceCloser(int handle) : m_handle(handle) {}
    // cdrom_close ignores negative handles, so a failed open would do no harm here.
    ~CDeviceCloser() { cdrom_close(m_handle); }
    CDeviceCloser(CDeviceCloser const&) = delete;
    CDeviceCloser& operator=(CDeviceCloser const&) = delete;

private:
    int m_handle;
};

} // namespace

// ---------------------------------------------------------------- items

CVolumeItem::CVolumeItem()
    : m_name(Empty()), m_filename(Empty()), m_size(-1), m_isDirectory(false), m_isAudio(false), m_serial(-1),
      m_durationSeconds(-1), m_startFrame(-1), m_frames(-1), m_title(Empty()), m_performer(Empty()),
      m_songwriter(Empty()), m_composer(Empty()), m_arranger(Empty()), m_message(Empty()) {}

CVolumeItem::~CVolumeItem() {}

// ---------------------------------------------------------------- device requests

int cdrom_open(char const* node) {
    // Tested first because the backend takes a std::string, which must not be built from null.
    if (node == nullptr) return -1;
    int handle = GetDeviceBackend()->open(node);
    // The error number is dropped; callers learn only that the open failed.
    return handle >= 0 ? handle : -1;
}

int cdrom_toc_header(int handle, int* firstTrack) {
    int first = 0;
    int last = 0;
    int error = GetDeviceBackend()->readTocHeader(handle, first, last);
    // Without the header there is no track range to list, so this failure is raised, unlike those
    // of opening the node or reading a single entry.
    if (error != 0) {
        std::string text = std::string("Reading the disc failed (") + RequestErrorName(error) + ").";
        throw zuvo::CError(StringFromPath(text), zuvo::String("Error"));
    }
    if (firstTrack != nullptr) *firstTrack = first;
    return last;
}

CDTRACKINFO cdrom_toc_entry(int handle, unsigned char track) {
    // Starts out invalid, and the fields are filled only together. A failed entry is thus reported
    // to the caller without ending the listing.
    CDTRACKINFO info = {0, false, false};
    int start = 0;
    bool data = false;
    // An address no disc has is as good as none.
    if (GetDeviceBackend()->readTocEntry(handle, track, start, data) == 0 && start >= 0 && start <= MaxDiscFrames) {
        info.start = start;
        info.data = data;
        info.valid = true;
    }
    return info;
}

void cdrom_close(int handle) {
    if (handle >= 0) GetDeviceBackend()->close(handle);
}

// ---------------------------------------------------------------- volume

CVolume::CVolume(zuvo::String const& devicePath, zuvo::String const& description, zuvo::String const& path,
                 bool audioMedium)
    : m_path(path), m_devicePath(devicePath), m_description(description), m_title(Empty()),
      m_performer(Empty()), m_songwriter(Empty()), m_composer(Empty()), m_arranger(Empty()), m_message(Empty()),
      m_hasCDText(false), m_hasData(false), m_hasAudio(false), m_audioMedium(audioMedium) {}

CVolume::~CVolume() {}

VolumeItems CVolume::loadTOC() {
    VolumeItems result;
    // Other media are listed from the mounted folder alone, without any request to the device.
    if (!m_audioMedium) {
        m_hasData = true;
        readPath(result);
        return result;
    }
    m_hasAudio = true;
    // Kept apart from the result: for an audio medium the returned list holds tracks only.
    VolumeItems files;
    readPath(files);
    readAudio(result);
    // A file that carries a track's number completes that track.
    for (auto& track : result) {
        for (auto& file : files) {
            if (file->getSerial() != track->getSerial()) continue;
            track->setFilename(file->getFilename());
            track->setSize(file->getSize());
            track->setName(file->getName());
            break;
        }
    }
    return result;
}

void CVolume::readAudio(VolumeItems& items) {
    std::string node = PathFromString(m_devicePath);
    int handle = cdrom_open(node.c_str());
    // A node that cannot be opened gives an empty track list, not an error.
    if (handle < 0) return;
    // Must exist before the header is read, since cdrom_toc_header can throw and the handle would
    // stay open.
    CDeviceCloser closer(handle);
    int first = 1;
    int last = cdrom_toc_header(handle, &first);
    // Track numbers run from 1 to 99.
    if (first < 1 || last > 99 || first > last) return;
    std::vector<CDTRACKINFO> entries;
    for (int t = first; t <= last; ++t) entries.push_back(cdrom_toc_entry(handle, static_cast<unsigned char>(t)));
    // The lead-out starts where the last track ends, so it serves as that track's successor.
    CDTRACKINFO leadOut = cdrom_toc_entry(handle, static_cast<unsigned char>(LeadOutTrack));
    for (size_t i = 0; i < entries.size(); ++i) {
        CDTRACKINFO const& entry = entries[i];
        bool const followedByTrack = i + 1 < entries.size();
        CDTRACKINFO const& next = followedByTrack ? entries[i + 1] : leadOut;
        long long frames = 0;
        // A length needs both ends. If either address is missing the track keeps its place in the
        // list with 0 frames.
        if (entry.valid && next.valid) {
            frames = static_cast<long long>(next.start) - entry.start;
            // A data session after the audio one begins behind its lead-out and lead-in.
            if (followedByTrack && !entry.data && next.data) frames -= SessionGapFrames;
            // Covers a successor that starts before this track, or a gap larger than the distance
            // between the two.
            if (frames < 0) frames = 0;
        }
        zuvo::P<CVolumeItem> item = zuvo::newObj<CVolumeItem>();
        item->setIsAudio(true);
        // The serial is the track number, counted from the disc's first track; readCDText finds
        // the texts by it.
        item->setSerial(static_cast<long long>(first) + static_cast<long long>(i));
        item->setStartFrame(entry.valid ? entry.start : 0);
        item->setFrames(static_cast<int>(frames));
        // There are 75 frames to a second and the remainder is dropped: 15000 to 15074 frames all
        // give 200 seconds.
        item->setDurationSeconds(frames / 75);
        items.push_back(item);
    }
    // Comes last because it needs the finished items and the open handle.
    readCDText(items, handle);
}

void CVolume::readCDText(VolumeItems& items, int handle) {
    CDTEXT buffer;
    memset(&buffer, 0, sizeof buffer);
    // CD-Text is optional, so a failed read leaves the texts as they are and raises nothing.
    if (!GetDeviceBackend()->readCDText(handle, reinterpret_cast<unsigned char*>(&buffer), int(sizeof buffer)))
        return;
    CCDText text(&buffer);
    if (!text.hasBlocks()) return;
    m_hasCDText = true;
    // Track 0 carries the texts of the disc as a whole.
    m_title = text.getString(0, PackTitle);
    m_performer = text.getString(0, PackPerformer);
    m_songwriter = text.getString(0, PackSongwriter);
    m_composer = text.getString(0, PackComposer);
    m_arranger = text.getString(0, PackArranger);
    m_message = text.getString(0, PackMessage);
    for (auto& item : items) {
        // The serials set by readAudio lie between 1 and 99. A track the text block does not reach
        // gets empty strings.
        int track = int(item->getSerial() & 0xFFFFFFFF);
        item->setTitle(text.getString(track, PackTitle));
        item->setPerformer(text.getString(track, PackPerformer));
        item->setSongwriter(text.getString(track, PackSongwriter));
        item->setComposer(text.getString(track, PackComposer));
        item->setArranger(text.getString(track, PackArranger));
        item->setMessage(text.getString(track, PackMessage));
    }
}

void CVolume::readPath(VolumeItems& items) {
    // An audio disc without a mounted session has an empty path and no files to list.
    if (m_path->isEmpty()) return;
    wxString folder = wxString::FromUTF8(PathFromString(m_path));
    // Silences wxWidgets' own error messages until the method returns; a folder that cannot be
    // opened just adds nothing.
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    // Every name: files, folders and hidden entries, dotless names included;
    // no more than a disc lists.
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        // Tested before adding, so exactly MaxFolderEntries names are accepted and the next one
        // raises the error. This also bounds memory and time for a huge folder.
        if (names.size() == MaxFolderEntries) {
            std::string const limit = std::to_string(MaxFolderEntries);
            wxString const text = "The folder \"" + wxutil::ShownName(folder) + "\" holds more than " + limit +
                                  " files and folders; a disc's list holds at most " + limit + ".";
            throw zuvo::CError(StringFromWx(text), zuvo::String("Error"));
        }
        names.push_back(name);
    }
    // The folder hands out names in no dependable order.
    std::sort(names.begin(), names.end(), wxutil::NameBefore);
    items.reserve(items.size() + names.size());
    for (wxString const& entry : names) {
        wxFileName file(folder + "/" + entry);
        zuvo::P<CVolumeItem> item = zuvo::newObj<CVolumeItem>();
        // GetName leaves out folder and extension: "Track01.cda" is named "Track01", while the
        // filename keeps the full path.
        item->setName(StringFromWx(file.GetName()));
        item->setFilename(StringFromWx(file.GetFullPath()));
        wxString full = file.GetFullPath();
        // An entry that is neither file nor folder, such as a link to nowhere, is still listed,
        // with size -1 and not marked as a directory.
        if (wxFileName::FileExists(full)) {
            wxULongLong size = file.GetSize();
            // When the size cannot be read the item keeps the -1 from its constructor.
            if (size != wxInvalidSize) item->setSize(static_cast<long long>(size.GetValue()));
        } else if (wxFileName::DirExists(full)) {
            item->setIsDirectory(true);
        }
        items.push_back(item);
    }
}

bool CVolume::fileExists(zuvo::String const& path) {
    struct stat info;
    // stat follows links and accepts folders as well. Every failure counts as absent, including a
    // path that may not be searched.
    return ::stat(PathFromString(path).c_str(), &info) == 0;
}

} // namespace cdaccess
