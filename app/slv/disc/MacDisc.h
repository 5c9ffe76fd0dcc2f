// The disc in a drive and its items (tracks, files, folders), read from the
// platform volume under a status window.
#ifndef SLV_DISC_MACDISC_H
#define SLV_DISC_MACDISC_H

#include <vector>

#include <wx/filename.h>

#include "cdaccess/Volume.h"
#include "slv/DiscAccess.h"

namespace slv {

class CMacDiscItem : public zuvo::CObject, public virtual IDiscItem {
public:
    CMacDiscItem();
    ~CMacDiscItem() override;

    long long GetSize() override { return m_size; }
    void SetSize(long long size) override { m_size = size; }
    double GetDuration() override { return m_duration; }
    void SetDuration(double duration) override { m_duration = duration; }
    bool IsFolder() override { return m_folder; }
    void SetIsFolder(bool folder) override { m_folder = folder; }
    wxFileName GetFileName() override { return m_fileName; }
    void SetFileName(wxFileName const& fileName) override { m_fileName = fileName; }
    // The extension is "mp3" in any case; false without a file name.
    bool IsMP3() override;
    // The extension is "pls", "m3u" or "wpl" in any case; false without a file name.
    bool IsPlaylist() override;
    wxString GetTitle() override { return m_title; }
    void SetTitle(wxString const& title) override { m_title = title; }
    wxString GetPerformer() override { return m_performer; }
    void SetPerformer(wxString const& performer) override { m_performer = performer; }
    wxString GetSongwriter() override { return m_songwriter; }
    void SetSongwriter(wxString const& songwriter) override { m_songwriter = songwriter; }
    wxString GetComposer() override { return m_composer; }
    void SetComposer(wxString const& composer) override { m_composer = composer; }
    wxString GetArranger() override { return m_arranger; }
    void SetArranger(wxString const& arranger) override { m_arranger = arranger; }
    wxString GetMessage() override { return m_message; }
    void SetMessage(wxString const& message) override { m_message = message; }

private:
    long long m_size;
    double m_duration;
    bool m_folder;
    wxFileName m_fileName;
    wxString m_title;
    wxString m_performer;
    wxString m_songwriter;
    wxString m_composer;
    wxString m_arranger;
    wxString m_message;
};

class CMacDisc : public zuvo::CObject, public virtual IDisc {
public:
    // The title is the last part of the volume's path without extension, or
    // "Audio CD" for an audio CD that is not mounted. Nothing else is read
    // before the first load.
    explicit CMacDisc(cdaccess::CVolume* volume);
    ~CMacDisc() override;

    // Each of these loads the disc first when nobody has.
    bool IsAudio() override;
    bool IsVideo() override;
    bool IsData() override;
    bool IsMP3() override;
    int GetItemCount() override;
    zuvo::P<IDiscItem> GetItem(int index) override;
    bool HasCDText() override;

    wxString GetTitle() override { return m_title; }
    void SetTitle(wxString const& title) override { m_title = title; }
    wxString GetPerformer() override { return m_performer; }
    void SetPerformer(wxString const& performer) override { m_performer = performer; }
    wxString GetSongwriter() override { return m_songwriter; }
    void SetSongwriter(wxString const& songwriter) override { m_songwriter = songwriter; }
    wxString GetComposer() override { return m_composer; }
    void SetComposer(wxString const& composer) override { m_composer = composer; }
    wxString GetArranger() override { return m_arranger; }
    void SetArranger(wxString const& arranger) override { m_arranger = arranger; }
    wxString GetMessage() override { return m_message; }
    void SetMessage(wxString const& message) override { m_message = message; }

    // Null unless the disc is an audio disc.
    zuvo::P<freedb::CFreeDBDiscInfo> GetFreeDBDiscInfo() override;
    // Reads the disc again under a status window over the main window. A
    // failure passes to the caller; the disc stays loaded as far as it got.
    void LoadItems() override;

    void CheckLoaded();
    // Appends the item and keeps the MP3 flag.
    void AddItem(CMacDiscItem* item);

private:
    bool m_loaded;
    bool m_hasCDText;
    bool m_mp3;
    bool m_audio;
    bool m_video;
    bool m_data;
    wxString m_title;
    wxString m_performer;
    wxString m_songwriter;
    wxString m_composer;
    wxString m_arranger;
    wxString m_message;
    zuvo::P<cdaccess::CVolume> m_volume;
    std::vector<zuvo::P<CMacDiscItem>> m_items;
    cdaccess::VolumeItems m_table;
};

} // namespace slv

#endif
