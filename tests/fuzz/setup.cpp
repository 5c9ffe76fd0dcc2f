// The replay runs in the program's wx application (tests/support/
// app_test_main.cpp) with a table localizer; wxWidgets' messages go to the
// standard error, as in every test program (tests/support/stderr_log.cpp).
#include "support/app_test_main.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
}
