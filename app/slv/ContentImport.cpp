// Filling a content in one step from a disc or from a host's content
// provider, and the play time of MP3 files.
#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <wx/bitmap.h>
#include <wx/utils.h>

#include "slv/AppWindowHost.h"
#include "slv/Content.h"
#include "slv/ContentProvider.h"
#include "slv/DiscAccess.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// The status window of an import, with a progress bar and no abort button,
// over the main window. It goes (with the busy cursor, when one was begun)
// at Close or, when an error ends the import, with this object.
class CImportStatus {
public:
    explicit CImportStatus(wxString const& text) : m_frame(nullptr), m_busy(false) {
        m_frame = new CStatusFrame(GetAppWindowHost().GetMainWindow(), true, false);
        try {
            if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(BITMAP_24X24_OPEN, true)) m_frame->SetBitmap(*bitmap);
            m_frame->SetText(text);
            m_frame->Centre(wxBOTH);
            m_frame->ShowDrawn();
            GetAppWindowHost().ProcessMessages();
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the window
            // has to be deleted here.
            Close();
            throw;
        }
    }
    ~CImportStatus() { Close(); }
    CImportStatus(CImportStatus const&) = delete;
    CImportStatus& operator=(CImportStatus const&) = delete;

    // To be called once at most: a single flag records the cursor, and Close ends one busy cursor
    // only.
    void BeginBusyCursor() {
        wxBeginBusyCursor();
        m_busy = true;
    }
    void InitProgress(int steps) { m_frame->InitProgress(steps); }
    // The bar moves; repainted at most once in CWorkProgress::Interval.
    void Progress(int step) { m_frame->ProgressDrawn(step); }
    // May run twice, since the loaders call it at their end and the destructor calls it again; the
    // cleared pointer and flag turn the second run into nothing.
    void Close() {
        if (m_frame != nullptr) {
            m_frame->DoneProgress();
            delete m_frame;
            m_frame = nullptr;
        }
        if (m_busy) {
            wxEndBusyCursor();
            m_busy = false;
        }
    }

private:
    // Owned, and null after Close, so InitProgress and Progress may only be called before it.
    CStatusFrame* m_frame;
    bool m_busy;
};

bool IsDvdFolder(wxString const& title) {
    return title.CmpNoCase("AUDIO_TS") == 0 || title.CmpNoCase("VIDEO_TS") == 0;
}

// The play time of a whole MP3 file in milliseconds, the frames counted;
// false when the file cannot be opened or measured.
bool Mp3PlayTime(wxFileName const& file, long long& milliseconds) {
    // Set up once, on the first call; if that fails, every later call returns false without
    // opening a file.
    static bool const ready = mpg123_init() == MPG123_OK;
    if (!ready) return false;
    wxCharBuffer const path = file.GetFullPath().fn_str();
    if (path.data() == nullptr || path.length() == 0) return false;
    // Non-blocking only so that a named pipe cannot hold the import up.
    int const fd = ::open(path.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool measured = false;
    struct stat info;
    // Checked on the open descriptor, so the answer holds for the very file that is read.
    // Directories, pipes and devices end here, as open alone accepts them.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        int error = 0;
        if (mpg123_handle* handle = mpg123_new(nullptr, &error)) {
            mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
            if (mpg123_open_fd(handle, fd) == MPG123_OK) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                // The scan walks through all frames, so the length below is exact and not
                // estimated from the start of the file, which matters for variable bit rates. It
                // has to come before mpg123_length.
                if (mpg123_scan(handle) == MPG123_OK &&
                    mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
                    off_t const samples = mpg123_length(handle);
                    if (samples > 0) {
                        // The length counts samples per channel, so the number of channels plays
                        // no part. Multiplying first keeps the fraction of a second: 10600000
                        // samples at 44100 Hz give 240362 ms.
                        milliseconds = static_cast<long long>(samples) * 1000 / rate;
                        measured = true;
                    }
                }
                // This leaves the descriptor open, because it was opened here and not by mpg123;
                // the close at the end of the function serves every path.
                mpg123_close(handle);
            }
            mpg123_delete(handle);
        }
    }
    ::close(fd);
    return measured;
}

} // namespace

// The title and subtitle are replaced even when the disc has no title. The status object lives on
// the stack, so an error thrown by the disc also removes the window and the busy cursor.
void CContent::LoadFromDisc(IDisc* disc) {
    if (disc == nullptr) return;
    CImportStatus status(wxutil::_wx("slv.CContent.ImportDiscContent", "Importing Disc Content"));
    status.BeginBusyCursor();

    SetTitle(disc->GetTitle());
    m_subtitle.clear();
    ContentType type = ContentTypeData;
    if (disc->IsAudio() || disc->IsMP3()) type = ContentTypeAudio;
    // Tested last so that video wins when a disc reports audio as well; a disc that reports none
    // of these stays data.
    if (disc->IsVideo()) type = ContentTypeVideo;
    m_type = type;
    ClearItems();

    status.InitProgress(disc->GetItemCount());
    for (int i = 0; i < disc->GetItemCount(); ++i) {
        status.Progress(i);
        zuvo::P<IDiscItem> source = disc->GetItem(i);
        if (source.isNull()) continue;
        zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
        wxFileName const fileName = source->GetFileName();
        item->SetFileName(fileName);
        item->SetDisplayFileName(fileName.GetFullName());
        wxString const title = source->GetTitle();
        // The item was not appended yet, so leaving the round here drops it; the two DVD folders
        // never show up in the list.
        if (IsDvdFolder(title)) continue;
        item->SetTitle(title);
        item->SetType(type);
        item->SetPerformer(source->GetPerformer());
        long long const size = source->GetSize();
        // Zero counts as a known size and raises the flag; a negative value leaves the field
        // unset. The duration below follows the same rule.
        if (size >= 0) item->SetSize(size);
        double const duration = source->GetDuration();
        if (duration >= 0.0) item->SetDuration(duration);
        // A play time measured from the file replaces the one the disc gave.
        if (item->IsMP3()) LoadDurationFromMP3(item);
        AddItem(item);
    }
    status.Close();
}

void CContent::LoadFromContentProvider(IContentProvider* provider) {
    if (provider == nullptr) return;
    CImportStatus status(wxutil::_wx("slv.CContent.ImportContentProvider", "Importing Content"));

    unsigned int const kind = provider->GetContentType();
    // The kind is unsigned, so one upper bound is enough; a number above ContentTypeBackup is
    // taken as data.
    ContentType const type = kind <= ContentTypeBackup ? static_cast<ContentType>(kind) : ContentTypeData;
    ClearItems();
    m_type = type;
    wxString const title = wxutil::TextOrEmpty(provider->GetTitle());
    if (!title.empty()) SetTitle(title);
    wxString const subtitle = wxutil::TextOrEmpty(provider->GetSubtitle());
    if (!subtitle.empty()) SetSubtitle(subtitle);

    status.InitProgress(provider->GetItemCount());
    for (int i = 0; i < provider->GetItemCount(); ++i) {
        status.Progress(i);
        zuvo::P<CContentItem> item = CContentItem::NewInstance(type);
        // Also an empty path: every item of a host has the file-name flag.
        item->SetFileName(wxFileName(wxutil::TextOrEmpty(provider->GetItemFileName(i))));
        wxString const displayName = wxutil::TextOrEmpty(provider->GetItemDisplayFileName(i));
        if (!displayName.empty()) item->SetDisplayFileName(displayName);
        wxString const itemTitle = wxutil::TextOrEmpty(provider->GetItemTitle(i));
        if (!itemTitle.empty()) item->SetTitle(itemTitle);
        double const duration = provider->GetItemDuration(i);
        // Unlike on a disc, zero from a host means not known, so the flag stays lowered; the same
        // goes for the size.
        if (duration > 0) item->SetDuration(duration);
        long long const size = provider->GetItemSize(i);
        if (size > 0) {
            item->SetSize(size);
        } else {
            wxFileName const file = item->GetFileName();
            if (file.IsOk() && file.FileExists()) {
                wxULongLong const fileSize = file.GetSize();
                // wxInvalidSize marks a size that could not be read; without the test it would be
                // stored as -1.
                if (fileSize != wxInvalidSize) item->SetSize(static_cast<long long>(fileSize.GetValue()));
            }
        }
        double const known = item->GetDuration();
        // The file is measured only when the host gave no duration, so here the host's value wins,
        // other than in LoadFromDisc.
        if (item->IsMP3() && !(known > 0) && !std::isnan(known)) LoadDurationFromMP3(item);
        AddItem(item);
    }
    status.Close();
}

void CContent::LoadDurationFromMP3(CContentItem* item) {
    if (item == nullptr) return;
    wxFileName const file = item->GetFileName();
    if (!file.IsOk()) return;
    long long milliseconds = 0;
    // The integer division cuts to whole seconds: 240362 ms become 240. A file of 999 ms still
    // sets 0 and raises the flag.
    if (Mp3PlayTime(file, milliseconds) && milliseconds > 0) item->SetDuration(static_cast<double>(milliseconds / 1000));
}

} // namespace slv
