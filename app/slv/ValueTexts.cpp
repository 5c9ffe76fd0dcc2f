#include "slv/ValueTexts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/model/Units.h"
#include "slv/OSDefaults.h"

namespace slv {

namespace {

// The number in decimal with the separator between the groups of three digits.
wxString GroupDigits(long long value) {
    wxString digits = wxString::Format("%lld", value);
    wxString const separator = GetThousandSeparatorFromOS();
    if (separator.empty()) return digits;
    size_t const first = digits.StartsWith("-") ? 1 : 0;
    for (size_t at = digits.length(); at > first + 3; at -= 3) digits.insert(at - 3, separator);
    return digits;
}

} // namespace

wxString TimeSecToStr(double seconds) {
    // Beyond the minutes that an int holds nothing is shown truthfully anyway.
    double const limit = 60.0 * INT_MAX;
    if (!std::isfinite(seconds)) seconds = 0;
    seconds = std::min(std::max(seconds, -limit), limit);
    int const minutes = static_cast<int>(seconds / 60);
    int const rest = static_cast<int>(seconds - 60.0 * minutes);
    return wxString::Format("%d:%02d", minutes, rest);
}

wxString IntToStr(int value) {
    return GroupDigits(value);
}

wxString ByteValueToStr(long long bytes) {
    long long const kilobytes = bytes == LLONG_MIN ? LLONG_MIN / 1024 : (bytes - 1) / 1024 + 1;
    return GroupDigits(kilobytes) + " KB";
}

bool GetValueFromStr(wxString const& text, double* value, double min, double max) {
    return graphics::GetValueFromStr(text, value, min, max);
}

bool GetTimeSecValueFromStr(wxString const& text, double* seconds) {
    double ignored = 0;
    if (seconds == nullptr) seconds = &ignored;
    int const colon = text.Find(':');
    if (colon == wxNOT_FOUND) {
        if (!GetValueFromStr(text, seconds, -1, 9999)) return false;
        *seconds *= 60;
        return true;
    }
    wxString const minutesText = text.Left(static_cast<size_t>(colon));
    wxString const secondsText = text.Mid(static_cast<size_t>(colon) + 1);
    if (minutesText.empty() && secondsText.empty()) return false;
    double minutes = 0;
    double rest = 0;
    if (!GetValueFromStr(minutesText, &minutes, -1, 9999) || !GetValueFromStr(secondsText, &rest, -1, 9999))
        return false;
    *seconds = 60 * minutes + rest;
    return true;
}

bool GetByteValueFromStr(wxString const& text, double* bytes) {
    double ignored = 0;
    if (bytes == nullptr) bytes = &ignored;
    *bytes = 0;
    wxString number = text.Upper();
    double factor = 1;
    if (number.Replace("KB", "") > 0) factor = 1024;
    if (number.Replace("MB", "") > 0) factor = 1048576;
    if (number.Replace("GB", "") > 0) factor = 1073741824;
    wxString const separator = GetThousandSeparatorFromOS();
    if (!separator.empty()) number.Replace(separator, "");
    number.Trim(true);
    double value = 0;
    bool const ok = GetValueFromStr(number, &value, -1, 9999);
    if (ok) *bytes = factor * value;
    return ok;
}

} // namespace slv
