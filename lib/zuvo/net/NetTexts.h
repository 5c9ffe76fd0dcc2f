// The network code's localised message texts. Not part of the library's
// interface.
#ifndef ZUVO_NET_NETTEXTS_H
#define ZUVO_NET_NETTEXTS_H

#include "zuvo/values/StringLocalizer.h"

namespace zuvo {
namespace net {

// The text of the key in the user's language, else the default text.
inline String localized(char const* key, wchar_t const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

} // namespace net
} // namespace zuvo

#endif
