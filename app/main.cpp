// Program entry; the application's start-up comes with the application object.
#include "wxutil/WXString.h"

#include <wx/init.h>

int main(int argc, char** argv) {
    wxInitializer init(argc, argv);
    return init.IsOk() ? 0 : 1;
}
