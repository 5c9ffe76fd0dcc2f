/*
 * Turns the errno of a failed save into a message for the user. FailureOf picks what happened, the
 * remedy that fits who chose the file's place, and whether the system's own text is added;
 * WriteFailureText joins these into sentences. For ENOLCK the cause is not in the number but in
 * the thread's last refusal, so the text has to be made on the thread whose save failed.
 * SystemCauseOf goes the other way, from a message to the number.
 */
#include "slv/SaveFailure.h"

#include <grp.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "slv/SafeFile.h"
#include "wxutil/WXString.h"
#include "zuvo/io/SafeFile.h"

namespace slv {

namespace {

using wxutil::_wx;

// The user's or the group's name as the user database has it, quoted, else
// "user <number>" or "group <number>".
wxString AccountShown(unsigned long long id, bool group) {
    if (!group) {
        wxString const name = UserName(id);
        // UserName answers "user 1000" for a number 1000 without a name, so a result equal to that
        // text is shown as it is, and only real names are quoted.
        return name == wxString::Format("user %llu", id) ? name : "\"" + wxutil::ShownName(name) + "\"";
    }
    gid_t const gid = static_cast<gid_t>(id);
    // Guards against a number too large for gid_t: with 32 bits, 4294967296 would be cut to 0 and
    // the name of group 0 shown. Such a number is shown as digits instead.
    if (static_cast<unsigned long long>(gid) == id) {
        // Holds the strings that entry points to, so the name has to be converted while the buffer
        // still lives.
        std::vector<char> buffer(16384);
        struct group entry;
        struct group* found = nullptr;
        // getgrgid_r also returns 0 when there is no such group, and then only found tells, by
        // staying null. An error, such as an entry too long for the buffer, ends in the numbered
        // form too.
        if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
            return "\"" + wxutil::ShownName(wxString(entry.gr_name, wxConvLocal)) + "\"";
    }
    return wxString::Format("group %llu", id);
}

// Why a new file of the user's may not take the file's place, after "by a
// new file of yours, ".
wxString RefusalReason(zuvo::SSaveRefusal const& refusal) {
    // The cases that name an account leave the switch with break, to have %ACCOUNT% filled in
    // below; those without one return at once. A new case about a group must set the flag, or its
    // number would be looked up among the users.
    wxString text;
    bool group = false;
    switch (refusal.reason) {
    case zuvo::SSaveRefusal::OnlyOwnerReplaces:
        text = _wx("slv.SaveFailure.OnlyOwnerReplaces",
                   "and the folder lets only the file's owner, %ACCOUNT%, replace it");
        break;
    case zuvo::SSaveRefusal::GroupWouldLose:
        text = _wx("slv.SaveFailure.GroupWouldLose",
                   "which would not have the file's group, %ACCOUNT%, whose members would lose their access to it");
        group = true;
        break;
    case zuvo::SSaveRefusal::OwnerWouldLose:
        text = _wx("slv.SaveFailure.OwnerWouldLose",
                   "which would take the file from its owner, %ACCOUNT%, who would lose access to it");
        break;
    case zuvo::SSaveRefusal::GroupNotTaken:
        text = _wx("slv.SaveFailure.GroupNotTaken",
                   L"and a new file there does not take the file's group, %ACCOUNT%, whose members would lose "
                   L"their access to it");
        group = true;
        break;
    case zuvo::SSaveRefusal::AccessNotTaken:
        return _wx("slv.SaveFailure.AccessNotTaken",
                   L"and a new file there does not take the file's permissions or access list, which would change "
                   L"who may use it");
    case zuvo::SSaveRefusal::RefusedForNothing:
        return _wx("slv.SaveFailure.AccessNotKept", "which would not keep everyone's access to it");
    }
    // Filled in after the translation, so each language can put the name where its grammar needs
    // it.
    text.Replace("%ACCOUNT%", AccountShown(refusal.id, group), true);
    return text;
}

// What happened and what the user can do, each without its full stop;
// `system`: the system's reason belongs beside what happened.
struct SFailure {
    wxString happened;
    wxString remedy;
    bool system;
};

// The cases return complete answers; a number without a case of its own falls to the general one
// at the end. Both texts go into the middle of a sentence pattern, so they carry no full stop, and
// what happened starts in lower case because it follows a colon.
SFailure FailureOf(int error, ESavedFile file) {
    bool const chosen = file == ESavedFile::ChosenByUser;
    // Where the user cannot choose another place and nothing better is known.
    auto const check = [] {
        return _wx("slv.SaveFailure.CheckAndTryAgain", "Check the file, its folder and its disk, then try again");
    };
    switch (error) {
    // No system call failed here: CSafeFileConfig::Flush, for one, passes 0 when the configuration
    // could not be written to memory. The text of errno 0 would speak of success, so it is left
    // out.
    case 0:
        return {_wx("slv.SaveFailure.NotMade", "its content could not be put together, so nothing was written"),
                _wx("slv.SaveFailure.TryAgain", "Try again"), false};
    case EBUSY:
        return {_wx("slv.SaveFailure.Busy",
                    L"another save of the file is under way and did not end in time (on this computer, or on "
                    L"another one that wrote it or its journal less than five minutes ago)"),
                _wx("slv.SaveFailure.TryWhenEnded", "Try again once that save has ended"), false};
    case ESTALE:
        return {_wx("slv.SaveFailure.SavedMeanwhile", "the file was saved meanwhile"),
                _wx("slv.SaveFailure.OpenAgain", "Open it again to see what it holds now"), false};
    case ECANCELED:
        return {_wx("slv.SaveFailure.WaitStopped", "the wait for another save of the file to end was stopped"),
                _wx("slv.SaveFailure.TryWhenEnded", "Try again once that save has ended"), false};
    // The braces are needed for the local variable, since later case labels may not jump past its
    // initialisation. The text is filled in two steps: RefusalReason puts the account into the
    // reason, and the reason then takes the place of %REASON%, right after "by a new file of
    // yours, ".
    case ENOLCK: {
        wxString happened = _wx("slv.SaveFailure.NoLock",
                                L"the file lies on a network or user-space file system, where no lock keeps saves "
                                L"apart: there a file is only replaced whole, by a new file of yours, %REASON%");
        happened.Replace("%REASON%", RefusalReason(zuvo::lastSaveRefusal()), true);
        return {happened,
                chosen ? _wx("slv.SaveFailure.SaveUnderAnotherName", "Save it under another name")
                       : _wx("slv.SaveFailure.AskOwner", "Ask the file's owner to let you replace it"),
                false};
    }
    case EACCES:
    case EPERM:
        return {_wx("slv.SaveFailure.Denied", "you may not write to this file or to its folder"),
                chosen ? _wx("slv.SaveFailure.SaveInYourFolder", "Save it under another name, in a folder of yours")
                       : _wx("slv.SaveFailure.MakeWritable", "Make the file and its folder writable for you"),
                true};
    case EROFS:
        return {_wx("slv.SaveFailure.ReadOnlyDisk", "the disk it lies on may only be read"),
                chosen ? _wx("slv.SaveFailure.SaveOnAnotherDisk", "Save it on another disk")
                       : _wx("slv.SaveFailure.MakeDiskWritable", "Make the disk writable"),
                true};
    case ENOSPC:
        return {_wx("slv.SaveFailure.DiskFull", "the disk is full"),
                chosen ? _wx("slv.SaveFailure.FreeSpaceOrAnotherDisk",
                             "Free some space on it, or save it on another disk")
                       : _wx("slv.SaveFailure.FreeSpace", "Free some space on the disk"),
                true};
    // Kept apart from ENOSPC because the remedy differs: with a used-up quota the disk may have
    // room left, and only removing the user's own files helps.
    case EDQUOT:
        return {_wx("slv.SaveFailure.QuotaUsed", "your share of the disk is used up"),
                chosen ? _wx("slv.SaveFailure.FreeYourSpaceOrAnotherDisk",
                             "Free some of your space on it, or save it on another disk")
                       : _wx("slv.SaveFailure.FreeYourSpace", "Free some of your space on the disk"),
                true};
    case EFBIG:
        return {_wx("slv.SaveFailure.TooLarge", "the file would be larger than the disk or the system lets it be"),
                chosen ? _wx("slv.SaveFailure.SaveOnAnotherDisk", "Save it on another disk")
                       : check(), true};
    case ELOOP:
        return {_wx("slv.SaveFailure.LinkLoop",
                    "its name leads through symbolic links that go round in a circle, or through too many of them"),
                chosen ? _wx("slv.SaveFailure.SaveUnderAnotherName", "Save it under another name")
                       : _wx("slv.SaveFailure.MendLinks", "Mend the symbolic links on the way to it"),
                true};
    case EMLINK:
        return {_wx("slv.SaveFailure.TooManyLinks", "the file or its folder has as many links as the disk allows"),
                chosen ? _wx("slv.SaveFailure.SaveInAnotherFolder", "Save it under another name, in another folder")
                       : check(), true};
    case ENAMETOOLONG:
        return {_wx("slv.SaveFailure.NameTooLong", "its name is longer than the disk allows"),
                chosen ? _wx("slv.SaveFailure.SaveUnderShorterName", "Save it under a shorter name")
                       : check(), true};
    case ENOTDIR:
        return {_wx("slv.SaveFailure.FileForFolder", "a part of the way to it is a file, not a folder"),
                chosen ? _wx("slv.SaveFailure.SaveInAnotherFolder", "Save it under another name, in another folder")
                       : _wx("slv.SaveFailure.MoveFileAway", "Move that file away, then try again"),
                true};
    // A missing target is no error for a save, which then makes a new file, so this number is put
    // down to the folder.
    case ENOENT:
        return {_wx("slv.SaveFailure.NoFolder", "the folder it belongs in is not there"),
                chosen ? _wx("slv.SaveFailure.SaveInFolderThatIs", "Save it in a folder that is there")
                       : _wx("slv.SaveFailure.MakeFolder", "Make the folder, then try again"),
                true};
    case EISDIR:
        return {_wx("slv.SaveFailure.FolderOfThatName", "a folder has that name"),
                chosen ? _wx("slv.SaveFailure.SaveUnderAnotherName", "Save it under another name")
                       : _wx("slv.SaveFailure.MoveFolder", "Move the folder of that name away, then try again"),
                true};
    case EIO:
        return {_wx("slv.SaveFailure.DiskError", "the disk failed to write it"),
                chosen ? _wx("slv.SaveFailure.CheckDiskOrAnother", "Check the disk, or save it on another one")
                       : _wx("slv.SaveFailure.CheckDisk", "Check the disk, then try again"),
                true};
    default:
        break;
    }
    // For numbers without words of their own. The system's reason in brackets is then the only
    // exact part of the message, so it has to stay switched on here.
    return {_wx("slv.SaveFailure.Refused", "the system did not let it be written"),
            chosen ? _wx("slv.SaveFailure.SaveElsewhere", "Save it under another name, or on another disk")
                   : check(),
            true};
}

} // namespace

// Tries the system's texts for the numbers 1 to 255 against the end of the message. The texts
// follow the language of the C locale, so a message worded in another language matches none and
// gives 0.
int SystemCauseOf(wxString const& message) {
    int cause = 0;
    size_t matched = 0;
    // The longest text that ends the message wins.
    for (int error = 1; error < 256; ++error) {
        wxString const reason(std::strerror(error), wxConvLocal);
        // If texts of 10 and of 18 characters both end the message, the one of 18 is kept,
        // whichever comes first. Between equal lengths the lower number stays, and an empty text
        // cannot match, as its length is never above matched.
        if (reason.length() > matched && message.EndsWith(reason)) {
            cause = error;
            matched = reason.length();
        }
    }
    return cause;
}

// With ENOSPC and KeptByProgram the result reads: <start> "<path>": the disk is full (No space
// left on device). Free some space on the disk. It ends with a full stop and no space, so a caller
// that adds a sentence, as CSafeFileConfig::Flush does, begins it with a space.
wxString WriteFailureText(wxString const& start, wxString const& path, int error, ESavedFile file) {
    SFailure const failure = FailureOf(error, file);
    wxString text = start + " \"" + wxutil::ShownName(path) + "\": " + failure.happened;
    // The number comes as an argument and is not read from errno, which the calls made since the
    // failure may have changed.
    if (failure.system) text += " (" + wxString(std::strerror(error), wxConvLocal) + ")";
    return text + ". " + failure.remedy + ".";
}

} // namespace slv
