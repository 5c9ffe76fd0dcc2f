// How the program sees optical drives and the discs in them: the drive list,
// one drive, the disc in a drive and one track, file or folder of a disc.
// The interfaces are reference counted; every object handed out carries a
// reference of its own. Indices are kept in range by the callers. The order
// of the operations is part of the interfaces.
#ifndef SLV_DISCACCESS_H
#define SLV_DISCACCESS_H

#include <wx/string.h>

#include "zuvo/core/Object.h"

class wxFileName;

namespace freedb {
class CFreeDBDiscInfo;
}

namespace slv {

class IDisc;
class IDiscItem;
class IDrive;

class IDiscAccess : public virtual zuvo::IBase {
public:
    // The drives are enumerated on the first of the three questions.
    virtual int GetDriveCount() = 0;
    virtual zuvo::P<IDrive> GetDrive(int index) = 0;
    // The first drive whose path equals the text in any case; null for none.
    virtual zuvo::P<IDrive> GetDriveByPath(wxString const& path) = 0;
    // Every drive forgets the disc object it keeps.
    virtual void Reset() = 0;
};

class IDrive : public virtual zuvo::IBase {
public:
    // The disc in the drive, kept until the drive list is reset; null while
    // no disc is mounted.
    virtual zuvo::P<IDisc> GetDisc() = 0;
    virtual wxString GetPath() = 0;
    virtual wxString GetDisplayPath() = 0;
    virtual wxString GetDisplayName() = 0;
};

// A disc reads its items on the first question that needs them.
class IDisc : public virtual zuvo::IBase {
public:
    virtual bool IsAudio() = 0;
    virtual bool IsVideo() = 0;
    virtual bool IsData() = 0;
    // The items are MP3 files (playlists aside).
    virtual bool IsMP3() = 0;
    virtual int GetItemCount() = 0;
    virtual zuvo::P<IDiscItem> GetItem(int index) = 0;
    // Reads the disc again.
    virtual void LoadItems() = 0;
    virtual bool HasCDText() = 0;
    // The disc as the CD database sees it; null unless it is an audio disc.
    virtual zuvo::P<freedb::CFreeDBDiscInfo> GetFreeDBDiscInfo() = 0;
    // The album texts; the setters change only this object.
    virtual wxString GetTitle() = 0;
    virtual void SetTitle(wxString const& title) = 0;
    virtual wxString GetPerformer() = 0;
    virtual void SetPerformer(wxString const& performer) = 0;
    virtual wxString GetSongwriter() = 0;
    virtual void SetSongwriter(wxString const& songwriter) = 0;
    virtual wxString GetComposer() = 0;
    virtual void SetComposer(wxString const& composer) = 0;
    virtual wxString GetArranger() = 0;
    virtual void SetArranger(wxString const& arranger) = 0;
    virtual wxString GetMessage() = 0;
    virtual void SetMessage(wxString const& message) = 0;
};

class IDiscItem : public virtual zuvo::IBase {
public:
    virtual wxString GetTitle() = 0;
    virtual void SetTitle(wxString const& title) = 0;
    virtual wxString GetPerformer() = 0;
    virtual void SetPerformer(wxString const& performer) = 0;
    virtual wxString GetSongwriter() = 0;
    virtual void SetSongwriter(wxString const& songwriter) = 0;
    virtual wxString GetComposer() = 0;
    virtual void SetComposer(wxString const& composer) = 0;
    virtual wxString GetArranger() = 0;
    virtual void SetArranger(wxString const& arranger) = 0;
    virtual wxString GetMessage() = 0;
    virtual void SetMessage(wxString const& message) = 0;
    // Bytes; negative while unknown.
    virtual long long GetSize() = 0;
    virtual void SetSize(long long size) = 0;
    // Seconds; negative while unknown.
    virtual double GetDuration() = 0;
    virtual void SetDuration(double duration) = 0;
    virtual bool IsFolder() = 0;
    virtual void SetIsFolder(bool folder) = 0;
    // The item's file on the mounted disc; empty when it has none.
    virtual wxFileName GetFileName() = 0;
    virtual void SetFileName(wxFileName const& fileName) = 0;
    virtual bool IsMP3() = 0;
    virtual bool IsPlaylist() = 0;
};

} // namespace slv

#endif
