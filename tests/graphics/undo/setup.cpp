// The time service of these tests is the test clock, registered before
// anything asks for it.
#include "support/app_test_main.h"
#include "UndoFakes.h"

void apptest::beforeStart() {
    zuvo::ITimeManager::setCreationFunction(&undotest::createTestClock);
}
