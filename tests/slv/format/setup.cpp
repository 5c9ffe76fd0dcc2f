// The format tests run in the program's wx application with a table
// localizer that the tests fill to see which keys the texts come from.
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
