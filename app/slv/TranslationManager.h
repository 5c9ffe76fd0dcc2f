// Shows the English words of stored paper-format and template names, and the
// marked words of display names, in the language of the user interface.
#ifndef SLV_TRANSLATIONMANAGER_H
#define SLV_TRANSLATIONMANAGER_H

#include <wx/string.h>

#include "zuvo/core/Object.h"

namespace slv {

// Knows a fixed table of English words, each with a localisation key; the
// translation of a word is the current text of its key. Used on the thread of
// the user interface.
class CTranslationManager : public zuvo::CObject {
public:
    CTranslationManager();
    ~CTranslationManager() override;

    // The one instance, made on the first call; never null.
    static CTranslationManager* Get();

    // For a word of the table (whole, letter case ignored): true and its
    // translation. Otherwise false and an unchanged copy of the word.
    bool GetTranslation(wxString const& word, wxString& translation);
    // The display name with every word marked by a leading "%" replaced by
    // its translation, or by "XX" + word + "XX" when the table lacks it. A
    // word is a run of ASCII letters, digits and "_". Always true; the two
    // arguments may be one object.
    bool GetTranslationForDisplayname(wxString const& displayName, wxString& result);
};

} // namespace slv

#endif
