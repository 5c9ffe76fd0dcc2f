// Start values that the program takes from, or in place of, the system: the
// language to start in, the paper size and unit of new work, and the
// separators of numbers.
#ifndef SLV_OSDEFAULTS_H
#define SLV_OSDEFAULTS_H

#include <wx/arrstr.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "slv/Enumerations.h"

namespace slv {

// The language to start in, lower case with "-" ("de-de"), chosen among the
// program's packs in the "lang" folder beside the executable by the user's
// preferences; "en-us" when none fits.
wxString GetCurrentLanguage();
// The same among the packs of the folder.
wxString GetCurrentLanguage(wxString const& langFolder);

// The localisations that the folder's packs "SleeveForge-<id>.zozLang" offer:
// their ids with "_" for "-" ("de_de"), in the order of the file names.
wxArrayString GetOfferedLocalisations(wxString const& langFolder);
// The user's preferred localisations from the environment: the entries of
// LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, without ".codeset" and
// "@modifier", "C" and "POSIX" left out, each "ll_CC" followed by "ll".
wxArrayString GetPreferredLocalisations();
// The first preference that an offered localisation fits: one equal to it
// (case ignored) that names a region, else the first holding it followed by
// "_"; then "_" read as "-" and lower-cased. "en-us" when none fits.
wxString ChooseLanguage(wxArrayString const& offered, wxArrayString const& preferred);

// Always A4: the program starts on A4 whatever the region says.
wxPaperSize GetSystemPaperFormatFromOS();
// Always millimetres; the system is not asked.
MeasureType GetSystemMeasureTypeFromOS();
// The separators of the user's numeric locale (the environment's, read on
// every call: the process keeps LC_NUMERIC at "C"). The thousands separator
// may be empty.
wxString GetDecimalSeparatorFromOS();
wxString GetThousandSeparatorFromOS();

} // namespace slv

#endif
