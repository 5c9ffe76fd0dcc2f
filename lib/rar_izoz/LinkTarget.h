// Addresses of the maker's link-target service and the escaping of their
// query values.
#ifndef RAR_IZOZ_LINKTARGET_H
#define RAR_IZOZ_LINKTARGET_H

#include "zuvo/String.h"

namespace rar_izoz {

class CChannel;
class CConfigManager;

// Whether the character passes urlEscape unchanged: ASCII letters and digits
// and - _ . ! ~ * ' ( ).
ZUVO_API bool isAllowedURIChar(int code);

// The text as a query value: the allowed characters as they are, every other
// character up to U+00FF as "%" and two upper-case hexadecimal digits of its
// code, and a character above U+00FF as the escapes of its UTF-8 bytes. The
// empty and the null text give the empty text.
ZUVO_API zuvo::String urlEscape(zuvo::String const& text);

// The address for the target, the product, the channel's state and the extra
// query pairs (already escaped, without a leading "&"). For now it gives the
// extra text alone: the address's end, which the full builder appends after
// "&".
ZUVO_API zuvo::String makeLinkTargetURL(CConfigManager* config, CChannel* channel, zuvo::String const& target,
                                        zuvo::String const& extra);

} // namespace rar_izoz

#endif
