// The bridge from the language packs to wxWidgets' translation functions
// (_(), wxGetTranslation, XRC labels).
#ifndef WXUTIL_PACKTRANSLATIONS_H
#define WXUTIL_PACKTRANSLATIONS_H

#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

namespace wxutil {

// The catalogue domain under which pack texts reach wxWidgets.
extern char const* const PackCatalogDomain;

// A message catalogue in the gettext binary form, UTF-8, of the pairs (English
// text, translation). Pairs with an empty English text or a zero character are
// left out.
std::string makeMessageCatalog(std::vector<std::pair<wxString, wxString>> const& messages);

// Makes a new translations object the process-wide one: wxWidgets' own
// catalogues of the wx language name (none for the empty name) and, searched
// before them, a catalogue of the messages.
void installPackTranslations(wxString const& wxLanguage, std::vector<std::pair<wxString, wxString>> const& messages);

} // namespace wxutil

#endif
