// The libFuzzer entry of one harness, chosen when it is built
// (ZIRI_FUZZ_HARNESS). The harness runs in a wx application as in the
// program, so the fuzzer needs a display (xvfb-run).
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/string.h>
#include <wx/init.h>

#include "Harnesses.h"
#include "zuvo/services/System.h"

#ifndef ZIRI_FUZZ_HARNESS
#error "ZIRI_FUZZ_HARNESS names the harness"
#endif

namespace {

fuzz::HarnessFunction harness = nullptr;

// An assertion of wxWidgets is a finding: a release build would log it and
// go on, a debug build would show a dialog.
void AssertionFound(wxString const& file, int line, wxString const&, wxString const& condition,
                    wxString const& message) {
    std::fprintf(stderr, "wxWidgets assertion \"%s\" at %s:%d: %s\n", condition.utf8_str().data(),
                 file.utf8_str().data(), line, message.utf8_str().data());
    fuzz::fail("a wxWidgets assertion");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
    fuzz::SHarness const* chosen = fuzz::findHarness(ZIRI_FUZZ_HARNESS);
    if (!chosen) fuzz::fail("unknown harness " ZIRI_FUZZ_HARNESS);
    harness = chosen->run;
    // wxWidgets sees none of the fuzzer's options.
    static char name[] = "fuzz_" ZIRI_FUZZ_HARNESS;
    static char* arguments[] = {name, nullptr};
    int count = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(count, arguments)) fuzz::fail("wxWidgets could not start (no display?)");
    wxTheApp->CallOnInit();
    wxSetAssertHandler(&AssertionFound);
    // The program's code expects numbers in files with ".".
    std::setlocale(LC_NUMERIC, "C");
    zuvo::ISystem::getGlobalInstance();
    fuzz::prepareProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    harness(data, size);
    return 0;
}
