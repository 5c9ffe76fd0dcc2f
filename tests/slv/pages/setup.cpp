// The page tests run in the program's wx application with the wizard tests'
// environment.
#include "slv/wizard/WizardEnvironment.h"
#include "support/app_test_main.h"

void apptest::beforeStart() {
    wizardtest::StartWizardTests("PagesTestApp");
}

void apptest::afterRun() {
    wizardtest::EndWizardTests();
}
