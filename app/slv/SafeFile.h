// Whole-file writes that never leave a half-written file behind: the
// program's side of the framework's one safe-file path.
#ifndef SLV_SAFEFILE_H
#define SLV_SAFEFILE_H

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "zuvo/io/SafeFile.h"

namespace slv {

// Writes the bytes into a new file beside the target and renames it over the
// target (a link stays a link: the file it leads to is replaced). A new file
// gets the target's permissions, ACL and user attributes, and its owner and
// group as far as the user may give them, or the permissions of a new file;
// a target the user cannot write is not replaced. False on any failure, with the errno of the
// cause in *error when given; the target is then as it was.
bool ReplaceFileContents(wxString const& path, std::string const& bytes, int* error = nullptr);

// The same with the writer filling the new file's descriptor; false from
// the writer stops the save and keeps the target (the cause is the errno the
// writer left, else EIO). Where no lock works, a file with other names (hard
// links) is replaced whole all the same, and they keep the content it had:
// *otherNames (given) receives their count, else 0.
bool ReplaceFileWith(wxString const& path, std::function<bool(int fd)> const& writer, int* error = nullptr,
                     unsigned long long* otherNames = nullptr);

// Copies the file over "<path>.bak" in the same way. False when the file
// cannot be read or the copy cannot be written.
bool KeepBackup(wxString const& path, int* error = nullptr);

// Writes all the bytes to the descriptor, going on after interrupted calls;
// false (with errno set) on a write error.
bool WriteAll(int fd, char const* data, size_t size);
// WriteAll of the string's bytes.
bool WriteBytes(int fd, std::string const& bytes);

// The file's bytes, at most limit of them; false when it cannot be read, is no
// regular file or is longer.
bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit);

// Removes what saves of the file interrupted in earlier runs left beside it.
void RemoveStaleTemporaries(wxString const& path);

// What the open of a file learns of in-place saves of it that did not end.
struct SUnfinishedSave {
    // The journal that keeps the file as it was before such a save, when
    // the file holds neither that nor what the save wrote, and does not read
    // whole; empty otherwise.
    wxString copy;
    // The other computer that save ran on; empty for this one.
    wxString host;
    // Files at a journal's name that are not this user's journals of the
    // file: ignored.
    std::vector<wxString> ignored;
    // Other users' journals beside the file (as far as can be told: only
    // their owners can read them), with the name of each one's user.
    struct SOthers {
        wxString path;
        wxString user;
    };
    std::vector<SOthers> others;
    // The user's journals of earlier saves that did not finish, where the
    // file reads whole: no longer kept.
    std::vector<wxString> retired;
    // Whether a save told the file's content whole after those (else it only
    // reads whole).
    bool savedSince = false;
    // The journal of a save on another computer (remoteHost) that did not
    // finish or may still run, which the file, whole, does not need: the
    // user may remove it. Empty when there is none.
    wxString remoteCopy;
    wxString remoteHost;
    // What the offer was made on.
    zuvo::SUnfinishedSave found;
};

// Looks at the journals of in-place saves of the file; those that guard
// nothing any more go without a word, or, where a save of the user's did not
// finish before, are told of in `retired`. `readsWhole` (given) tells
// whether the file reads whole as its open reads it: one that does is never
// offered to be put back. `keptReadsWhole` (given) tells the same of the
// first `size` bytes of the file open on the descriptor: only a journal
// whose kept content reads whole is offered.
SUnfinishedSave FindUnfinishedSave(wxString const& path,
                                   std::function<bool(wxString const& path)> const& readsWhole = nullptr,
                                   std::function<bool(int fd, unsigned long long size)> const& keptReadsWhole =
                                       nullptr);

// Puts the offered journal's content back into the file and removes it;
// false on failure, with the errno of the cause in *error when given
// (ESTALE: the file was saved meanwhile, nothing was written; EBUSY: a
// save of another computer may still write the file; ECANCELED: a wait for
// it was stopped; ENOLCK: see WriteFailureText in slv/SaveFailure.h).
// *otherNames (given) as for ReplaceFileWith.
bool RestoreUnfinishedSave(wxString const& path, SUnfinishedSave const& offered, int* error = nullptr,
                           unsigned long long* otherNames = nullptr);

// Removes the offered journal.
void DiscardUnfinishedSave(wxString const& path, SUnfinishedSave const& offered);

// Removes the other computer's journal told of in remoteCopy; false when it
// stays (its save wrote the file meanwhile, or another took it over).
bool DiscardRemoteSave(wxString const& path, SUnfinishedSave const& offered);

// The name of the user with the number, else "user <number>".
wxString UserName(unsigned long long user);

} // namespace slv

#endif
