// Texts as bytes, texts joined and localised texts, as several of the
// services' sources use them. Not part of the library's interface.
#ifndef RAR_IZOZ_TEXTS_H
#define RAR_IZOZ_TEXTS_H

#include <initializer_list>
#include <string>

#include "rar_izoz/core/Locale.h"
#include "zuvo/core/String.h"

namespace rar_izoz {

// The text in the native encoding, all of its bytes; the null text gives none.
inline std::string nativeBytes(zuvo::String const& text) {
    if (text->isNull()) return std::string();
    zuvo::String const bytes = zuvo::toCPN(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// The text in UTF-8, all of its bytes; the null text gives none.
inline std::string utf8Bytes(zuvo::String const& text) {
    if (text->isNull()) return std::string();
    zuvo::String const bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// The text in UTF-8 up to its first zero; the null text gives none.
inline std::string utf8Of(zuvo::String const& text) {
    if (text->isNull()) return std::string();
    zuvo::String const bytes = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()));
}

// The text, which is not null, in UTF-8 up to its first zero.
inline std::string utf8OfText(zuvo::String const& text) {
    zuvo::String const bytes = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()));
}

// The parts one after the other; null parts are left out.
inline zuvo::String joined(std::initializer_list<zuvo::String> parts) {
    zuvo::String result("");
    for (zuvo::String const& part : parts) {
        if (!part->isNull()) result = zuvo::String(result->cloneAppend(*part));
    }
    return result;
}

inline zuvo::String cat(zuvo::String const& a, zuvo::String const& b) {
    return zuvo::String(a->cloneAppend(*b));
}

inline zuvo::String cat(zuvo::String const& a, char const* b) {
    return zuvo::String(a->cloneAppend(b));
}

inline zuvo::String cat(char const* a, zuvo::String const& b) {
    return zuvo::String(zuvo::String(a)->cloneAppend(*b));
}

// The locale's text for the key; the default while there is no locale.
inline zuvo::String localText(CLocale* locale, char const* key, char const* defaultText) {
    if (!locale) return zuvo::String(defaultText);
    return locale->_(zuvo::String(key), zuvo::String(defaultText));
}

} // namespace rar_izoz

#endif
