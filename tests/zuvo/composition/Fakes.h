// Stand-ins that the composition tests register before the first requests.
#ifndef TESTS_ZUVO_COMPOSITION_FAKES_H
#define TESTS_ZUVO_COMPOSITION_FAKES_H

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"

namespace composition_test {

// Counts the exit signals it gets.
class CCountingSystem : public zuvo::CObject, public virtual zuvo::ISystem {
public:
    void signalExit() override { ++signals; }
    bool isExitSignalled() const override { return signals > 0; }
    zuvo::String uriToNativePath(zuvo::IURI const&, bool) const override { return zuvo::String(); }

    int signals = 0;
};

// Answers every key with "fake".
class CFakeLocalizer : public zuvo::CObject, public virtual zuvo::IStringLocalizer {
public:
    zuvo::String getLocalString(zuvo::String const&, zuvo::String const&) const override {
        return zuvo::String(L"fake");
    }
};

inline zuvo::PT<zuvo::ISystem> createCountingSystem() {
    return zuvo::newObj<CCountingSystem>();
}

inline zuvo::PT<zuvo::IStringLocalizer> createFakeLocalizer() {
    return zuvo::newObj<CFakeLocalizer>();
}

} // namespace composition_test

#endif
