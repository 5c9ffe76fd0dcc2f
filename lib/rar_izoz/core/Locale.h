// The texts of the internet services: language packs of the services, looked
// up by localisation key with an English default text.
#ifndef RAR_IZOZ_LOCALE_H
#define RAR_IZOZ_LOCALE_H

#include <vector>

#include "langid/LanguageID.h"
#include "rsf/LangPack.h"
#include "zuvo/values/StringLocalizer.h"

namespace rar_izoz {

// Holds the packs that loaded, consulted in the order they were added (in
// practice none or one). No lock: the list changes only in
// findAndLoadLangPack and clear, which run before other threads look texts up.
class ZUVO_API CLocale : public zuvo::CObject, public virtual zuvo::IStringLocalizer {
public:
    static char const* const PackFolder;      // "/lang", appended to the base folder
    static char const* const PackPrefix;      // "rar_izoz2-"
    static char const* const PackExtension;   // ".zozLang"
    static char const* const PackAppID;       // "rar_izoz2"
    static char const* const FallbackLanguage; // "en-us"

    CLocale();
    ~CLocale() override;
    CLocale(CLocale const&) = delete;
    CLocale& operator=(CLocale const&) = delete;

    // Searches the folder for a pack of the language, and then of "en-us"
    // when `useFallback` is set, whose file name is the prefix, a language tag
    // and ".zozLang"; each candidate's files best match first. The first that
    // loads is added and ends the search: true. Errors of listing the folder
    // pass on.
    virtual bool findAndLoadLangPack(zuvo::String const& language, zuvo::String const& folder,
                                     zuvo::String const& prefix, bool useFallback);
    // The text of the key, else the default text.
    virtual zuvo::String _(zuvo::String const& key, zuvo::String const& defaultText) const;
    // The same; the third text is not used.
    virtual zuvo::String _(zuvo::String const& key, zuvo::String const& defaultText,
                           zuvo::String const& third) const;
    // The value when it is not empty, else the text of the key.
    virtual zuvo::String initString(zuvo::String value, zuvo::String key, zuvo::String defaultText) const;
    // The text of the first pack that has the key (an empty text counts, an
    // entry without text does not), else the default text itself.
    zuvo::String getLocalString(zuvo::String const& key, zuvo::String const& defaultText) const override;
    // Name and description of a news channel; the null text for a missing key.
    virtual void loadChannelStringsFromLangPack(zuvo::String const& channelID, zuvo::String& name,
                                                zuvo::String& description) const;
    // The locale has no next localizer: does nothing.
    void setNextStringLocalizer(zuvo::IStringLocalizer* next) override;
    // Removes every pack.
    void clear() override;
    // Texts cannot be set at run time: does nothing.
    void setLocalString(zuvo::String const& key, zuvo::String const& text) override;

    // Loads the file into the pack; accepts it only without error and with the
    // application id "rar_izoz2", otherwise empties its texts and gives false.
    bool loadLangPack(rsf::CLangPack& pack, zuvo::String const& path);
    // The empty language id.
    langid::CLanguageID getSystemLangID() const;

private:
    std::vector<rsf::CLangPack> m_packs;
};

} // namespace rar_izoz

#endif
