// The replay runs in the program's wx application (tests/support/
// app_test_main.cpp) with a table localizer; wxWidgets' messages go to the
// standard error.
#include <gtest/gtest.h>
#include <wx/log.h>

#include "support/app_test_main.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CFuzzEnvironment : public ::testing::Environment {
public:
    void SetUp() override { delete wxLog::SetActiveTarget(new wxLogStderr()); }
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    ::testing::AddGlobalTestEnvironment(new CFuzzEnvironment());
}
