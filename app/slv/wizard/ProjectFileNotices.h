// What the project commands ask and tell of a project file's saves: a file
// changed by another program, journals of saves that did not finish, other
// users' copies, other names parted from the file.
#ifndef SLV_WIZARD_PROJECTFILENOTICES_H
#define SLV_WIZARD_PROJECTFILENOTICES_H

#include <vector>

#include <wx/string.h>

#include "slv/SafeFile.h"

class wxWindow;

namespace slv {

// wxID_YES overwrites the file another program or window changed, wxID_NO
// saves under another name, anything else keeps it.
int AskChangedOnDisk(wxWindow* parent, wxString const& path);

// Of a file left mixed by a save in place that did not finish: wxID_YES puts
// the kept project back, wxID_NO opens the file as it is, anything else (the
// default) opens nothing.
int AskUnfinishedSave(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished);

// Tells of files at the names of the journals that are not the user's.
void TellIgnoredJournals(wxWindow* parent, std::vector<wxString> const& ignored);

// Tells that earlier saves of the user's did not finish over a file that
// reads whole, whose journals are no longer kept.
void TellRetiredJournals(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished);

// Tells, once the file was saved or put back whole, that count other names
// of it keep what it held before (nothing for 0).
void TellOtherNamesParted(wxWindow* parent, wxString const& path, unsigned long long count, bool putBack);

// What a file that did not open is told of other users' copies beside it;
// empty when there are none.
wxString OthersCopiesOfDamagedFile(SUnfinishedSave const& unfinished);

// Tells of other users' copies beside a file that opened.
void TellOthersJournals(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished);

// Of another computer's journal that the whole file does not need: wxID_YES
// removes it, anything else (the default) leaves it.
int AskRemoteSave(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished);

} // namespace slv

#endif
