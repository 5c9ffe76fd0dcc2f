/*
 * Reads a disc's table of contents from the platform volume into a list of items and answers
 * questions about the disc from that list. The constructor only works out a title; the first
 * question goes through CheckLoaded, which runs LoadItems and leaves flags, items and table for
 * the later ones. Calling LoadItems directly reads the disc anew. The table is kept beside the
 * items because GetFreeDBDiscInfo pairs the two by index.
 */
#include "slv/disc/MacDisc.h"

#include "freedb/FreeDBDiscInfo.h"
#include "graphics/text/TextUtil.h"
#include "slv/AppWindowHost.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// GetExt gives the extension without its dot and the comparison ignores case: "Song.MP3" yields
// "MP3" and matches "mp3".
bool HasExtension(wxFileName const& file, std::initializer_list<char const*> extensions) {
    if (!file.IsOk()) return false;
    wxString extension = file.GetExt();
    for (char const* candidate : extensions) {
        if (extension.IsSameAs(candidate, false)) return true;
    }
    return false;
}

// The status window of a load: shown at once, and hidden and destroyed
// however the load ends.
class CLoadStatus {
public:
    CLoadStatus() : m_frame(new CStatusFrame(GetAppWindowHost().GetMainWindow(), true, false)) {
        // A constructor that throws gets no destructor call, so the window is closed here before
        // the exception goes on.
        try {
            wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(BITMAP_24X24_OPEN, true);
            if (bitmap != nullptr && bitmap->IsOk()) m_frame->SetBitmap(*bitmap);
            m_frame->SetText(wxutil::_wx("slv.CContentPanel.ReadingDisc", "Reading Disc"));
            m_frame->Centre(wxBOTH);
            m_frame->ShowDrawn();
            GetAppWindowHost().ProcessMessages();
        } catch (...) {
            Close();
            throw;
        }
    }
    ~CLoadStatus() { Close(); }
    CLoadStatus(CLoadStatus const&) = delete;
    CLoadStatus& operator=(CLoadStatus const&) = delete;

    CStatusFrame* operator->() const { return m_frame; }
    // The end of a load that went through.
    void Done() {
        m_frame->DoneProgress();
        m_frame->Show(false);
        GetAppWindowHost().ProcessMessages();
    }

private:
    // Runs once per object: from the destructor, or from the constructor's catch when construction
    // fails.
    void Close() {
        m_frame->Show(false);
        m_frame->Destroy();
    }

    CStatusFrame* m_frame;
};

} // namespace

// ---------------------------------------------------------------- items

CMacDiscItem::CMacDiscItem() : m_size(-1), m_duration(-1.0), m_folder(false) {}

CMacDiscItem::~CMacDiscItem() {}

bool CMacDiscItem::IsMP3() {
    return HasExtension(m_fileName, {"mp3"});
}

bool CMacDiscItem::IsPlaylist() {
    return HasExtension(m_fileName, {"pls", "m3u", "wpl"});
}

// ---------------------------------------------------------------- disc

CMacDisc::CMacDisc(cdaccess::CVolume* volume)
    : m_loaded(false), m_hasCDText(false), m_mp3(false), m_audio(false), m_video(false), m_data(false),
      m_volume(volume) {
    wxString path = graphics::StringFromZuvo(volume->getPath());
    // The volume is asked about audio only when it has no path. A path such as
    // "/Volumes/Holiday.2" gives the title "Holiday", since GetName drops the last dot and what
    // follows it.
    if (path.empty() && volume->isAudioMedium()) {
        m_title = wxutil::_wx("slv.CMacDisc.AudioCD", "Audio CD");
    } else {
        m_title = wxFileName(path).GetName();
    }
}

CMacDisc::~CMacDisc() {}

void CMacDisc::CheckLoaded() {
    if (!m_loaded) LoadItems();
}

bool CMacDisc::IsAudio() {
    CheckLoaded();
    return m_audio;
}

bool CMacDisc::IsVideo() {
    CheckLoaded();
    return m_video;
}

bool CMacDisc::IsData() {
    CheckLoaded();
    return m_data;
}

bool CMacDisc::IsMP3() {
    CheckLoaded();
    return m_mp3;
}

int CMacDisc::GetItemCount() {
    CheckLoaded();
    return int(m_items.size());
}

// The index is not checked: it must lie from 0 to GetItemCount() - 1.
zuvo::P<IDiscItem> CMacDisc::GetItem(int index) {
    CheckLoaded();
    return zuvo::P<IDiscItem>(m_items[size_t(index)].get());
}

bool CMacDisc::HasCDText() {
    CheckLoaded();
    return m_hasCDText;
}

// Playlists leave the MP3 flag alone. The flag is decided before the item is appended, since an
// empty list marks the first item: a.mp3, b.m3u, c.mp3 give true, and a following d.txt turns it
// false.
void CMacDisc::AddItem(CMacDiscItem* item) {
    if (!item->IsPlaylist()) {
        if (m_items.empty()) {
            m_mp3 = item->IsMP3();
        } else if (!item->IsMP3()) {
            m_mp3 = false;
        }
    }
    m_items.push_back(zuvo::P<CMacDiscItem>(item));
}

void CMacDisc::LoadItems() {
    // Set before the status window processes messages, so that a question about the disc arriving
    // meanwhile does not start a second load.
    m_loaded = true;
    m_items.clear();
    m_table.clear();
    CLoadStatus status;
    m_table = m_volume->loadTOC();
    m_data = m_volume->hasData();
    m_audio = m_volume->hasAudio();
    m_hasCDText = m_volume->hasCDText();
    if (m_hasCDText) {
        SetTitle(graphics::StringFromZuvo(m_volume->getTitle()));
        SetPerformer(graphics::StringFromZuvo(m_volume->getPerformer()));
        SetSongwriter(graphics::StringFromZuvo(m_volume->getSongwriter()));
        SetComposer(graphics::StringFromZuvo(m_volume->getComposer()));
        SetArranger(graphics::StringFromZuvo(m_volume->getArranger()));
        SetMessage(graphics::StringFromZuvo(m_volume->getMessage()));
    }
    status->InitProgress(int(m_table.size()));
    for (size_t i = 0; i < m_table.size(); ++i) {
        status->ProgressDrawn(int(i));
        cdaccess::CVolumeItem* entry = m_table[i].get();
        zuvo::P<CMacDiscItem> item = zuvo::newObj<CMacDiscItem>();
        wxString name = graphics::StringFromZuvo(entry->getName());
        // Needs m_audio, which is therefore set before the loop: "1 Intro.aiff" becomes "1 Intro",
        // while names on a disc without audio stay whole.
        if (m_audio) name.Replace(".aiff", wxEmptyString, true);
        item->SetTitle(name);
        item->SetSize(entry->getSize());
        item->SetDuration(static_cast<double>(entry->getDurationSeconds()));
        item->SetIsFolder(entry->isDirectory());
        item->SetFileName(wxFileName(graphics::StringFromZuvo(entry->getFilename())));
        if (m_hasCDText) {
            item->SetTitle(graphics::StringFromZuvo(entry->getTitle()));
            item->SetPerformer(graphics::StringFromZuvo(entry->getPerformer()));
            item->SetSongwriter(graphics::StringFromZuvo(entry->getSongwriter()));
            item->SetComposer(graphics::StringFromZuvo(entry->getComposer()));
            item->SetArranger(graphics::StringFromZuvo(entry->getArranger()));
            item->SetMessage(graphics::StringFromZuvo(entry->getMessage()));
        }
        // Comes after SetFileName, because AddItem judges the item by the extension of its file
        // name.
        AddItem(item);
    }
    status.Done();
}

zuvo::P<freedb::CFreeDBDiscInfo> CMacDisc::GetFreeDBDiscInfo() {
    if (!IsAudio()) return zuvo::P<freedb::CFreeDBDiscInfo>();
    zuvo::P<freedb::CFreeDBDiscInfo> info = zuvo::newObj<freedb::CFreeDBDiscInfo>();
    // The lists can differ in length: a load that failed after 5 of 12 entries leaves 12 in the
    // table but 5 items, which gives 5 tracks.
    size_t count = std::min(m_items.size(), m_table.size());
    for (size_t i = 0; i < count; ++i) info->AddTrack(m_table[i]->getStartFrame(), m_table[i]->getFrames());
    info->updateDiscID();
    return info;
}

} // namespace slv
