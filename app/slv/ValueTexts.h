// Values as the user reads and types them: durations in minutes and seconds,
// sizes in kilobytes, integers with the thousands separator, and the readers
// of typed numbers, durations and sizes. Separators are those of the user's
// numeric locale.
#ifndef SLV_VALUETEXTS_H
#define SLV_VALUETEXTS_H

#include <wx/string.h>

namespace slv {

// "%d:%02d": whole minutes and whole remaining seconds, both cut toward zero
// (200.9 gives "3:20"). A value that is no finite number reads as 0.
wxString TimeSecToStr(double seconds);
// "%d" with the thousands separator between groups of three digits counted
// from the right; the minus sign is no digit.
wxString IntToStr(int value);
// Whole kilobytes rounded up, (bytes - 1) / 1024 + 1, grouped like IntToStr,
// and " KB": 0 to 1024 bytes give "1 KB".
wxString ByteValueToStr(long long bytes);

// The whole text as a decimal number, the user's decimal separator and ","
// both read as "."; clamped to the bounds (a bound of -1 or below is none).
// False, with the value 0, when the text is no number.
bool GetValueFromStr(wxString const& text, double* value, double min, double max);
// Without ":" the text is minutes. With ":" minutes before the first ":" and
// seconds after it; both parts empty, or either no number, give false and
// leave the seconds as they were. Each number is at most 9999.
bool GetTimeSecValueFromStr(wxString const& text, double* seconds);
// A number of at most 9999 with an optional unit "KB", "MB" or "GB" (any
// case) and the thousands separator anywhere; the bytes start at 0.
bool GetByteValueFromStr(wxString const& text, double* bytes);

} // namespace slv

#endif
