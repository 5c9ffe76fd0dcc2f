// What a failed save tells the user: what happened, in the program's words,
// the system's reason beside it, and what the user can do.
#ifndef SLV_SAVEFAILURE_H
#define SLV_SAVEFAILURE_H

#include <wx/string.h>

namespace slv {

// Who picked the file's place: what the user can do differs.
enum class ESavedFile {
    // The user chose the name (a project, theme or template): it can be
    // saved under another name or on another disk.
    ChosenByUser,
    // The program keeps it where it does (settings, paper formats, printer
    // adjustments): only the file, its folder or its disk can be mended.
    KeptByProgram,
};

// "<start> "<path>": <what happened> (<the system's reason>). <What the user
// can do>." The system's reason is the text of the errno, and is left out
// where the program itself tells the cause: 0 (the content could not be
// made, nothing was written), EBUSY (another save of the file did not end
// in time), ESTALE (the file was saved meanwhile), ECANCELED (the wait for
// another save was stopped) and ENOLCK (where no lock keeps saves apart, a
// new file cannot take the file's place: the one reason that holds, naming
// the owner or group that would lose access, zuvo::lastSaveRefusal of the
// thread). The start is in the current language; so is the rest.
wxString WriteFailureText(wxString const& start, wxString const& path, int error,
                          ESavedFile file = ESavedFile::ChosenByUser);

// The errno whose text ends the message of a write the system failed (as
// GLib words it, "...: No space left on device"); 0 when none does.
int SystemCauseOf(wxString const& message);

} // namespace slv

#endif
