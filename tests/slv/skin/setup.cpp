// The skin tests run as the program starts: every image handler installed
// before the first skin manager, the XRC handlers ready, wxWidgets' messages
// on standard error rather than in message boxes. Texts come from a table
// localizer that the tests fill.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include "support/app_test_main.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

zuvo::PT<zuvo::IStringLocalizer> CreateTableLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

class CSkinEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
    }
};

} // namespace

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&CreateTableLocalizer);
    ::testing::AddGlobalTestEnvironment(new CSkinEnvironment());
}
