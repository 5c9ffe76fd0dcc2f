// How the entries of a listener list hold their listeners.
#ifndef TESTS_ZUVO_GUI_WINDOW_FRAILHOLDS_H
#define TESTS_ZUVO_GUI_WINDOW_FRAILHOLDS_H

#include <string>

#include "zuvo/core/FrailArray.h"

namespace windowtest {

// The holds of the entries, oldest first: "w" weak, "s" strong.
inline std::string holds(zuvo::PT<zuvo::IFrailEnum> const& entries) {
    zuvo::P<zuvo::IFrailEnum> walk = entries;
    std::string out;
    while (walk->hasMore()) out += walk->nextFrail().isStrong() ? "s" : "w";
    return out;
}

template <class T> std::string holds(zuvo::TFrailArray<T> const& list) {
    return holds(list.getFrailEnum());
}

} // namespace windowtest

#endif
