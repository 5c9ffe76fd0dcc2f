// The program's string localizer is the process-wide one, registered before
// anything asks for it; the language packs written by the pack tool go at the end.
#include <filesystem>

#include "support/app_test_main.h"
#include "wxutil/MyStringLocalizer.h"
#include "wxutil/locale/packs.h"

void apptest::beforeStart() {
    zuvo::IStringLocalizer::setCreationFunction(&wxutil::createGlobalStringLocalizer);
}

void apptest::afterRun() {
    std::error_code ignored;
    std::filesystem::remove_all(packtest::scratchFolder(), ignored);
}
