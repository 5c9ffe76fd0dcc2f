// Starts a private display, writes its name ("DISPLAY=:N") and waits to be
// ended, for the test launcher's tests:
//   test_display_holder          waits until a signal ends it
//   test_display_holder --leave  ends at once without ending its display, as
//                                a crashed test does
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "private_display.h"

int main(int argc, char** argv) {
    testsupport::startPrivateDisplay();
    char const* display = std::getenv("DISPLAY");
    std::printf("DISPLAY=%s\n", display != nullptr ? display : "");
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "--leave") == 0) std::_Exit(3);
    for (;;) ::pause();
}
