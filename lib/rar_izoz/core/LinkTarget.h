// Addresses of the maker's link-target service and the escaping of their
// query values.
#ifndef RAR_IZOZ_LINKTARGET_H
#define RAR_IZOZ_LINKTARGET_H

#include "zuvo/core/String.h"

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

// The address of the link-target service for the target: the base (the
// parameter "url:linktarget" when it is "http://" with a host and an optional
// port, else the built-in one), "/linktarget/?target=" and the escaped target,
// then the product, system, time, the installation's stored state, the
// channel's last check and blocked messages, the extra query pairs (already
// escaped, without a leading "&") and the parameter "url:additional". May
// store the unique id and the installation time on first use.
ZUVO_API zuvo::String makeLinkTargetURL(CConfigManager* config, CChannel* channel, zuvo::String const& target,
                                        zuvo::String const& extra);

// The base of the service for the configuration, without a trailing "/".
ZUVO_API zuvo::String getLinkTargetBase(CConfigManager* config);

// Local time of a millisecond count, to the minute: "dd-mm-yyyy",
// "dd.mm.yyyy", "dd-mm-yyyy-hh-mm" and "hh-mm".
ZUVO_API zuvo::String getWebStringFromDate(long long millis);
ZUVO_API zuvo::String getStringFromDate(long long millis);
ZUVO_API zuvo::String getWebStringFromDateTime(long long millis);
ZUVO_API zuvo::String getWebStringFromTime(long long millis);

// The system language sent in addresses: the null text.
ZUVO_API zuvo::String getSysLang();
// The host part of an address.
ZUVO_API zuvo::String getHostFromURL(zuvo::String const& url);

} // namespace rar_izoz

#endif
