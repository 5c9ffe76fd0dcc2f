#include "zuvo/wx/ExceptionReport.h"

#include <cstdio>
#include <exception>

#include "zuvo/services/DebugOutput.h"
#include "zuvo/core/Exception.h"

namespace zuvo {
namespace wx {

namespace {

String describeCurrentException() {
    try {
        throw;
    } catch (CException const& e) {
        return e.getText();
    } catch (std::exception const& e) {
        return toStringObjectFromUTF8(e.what(), -1);
    } catch (...) {
        return String("unknown exception");
    }
}

} // namespace

void reportCaughtException(char const* where) noexcept {
    try {
        String text = String(where)->cloneAppend(": ");
        text = text->cloneAppend(*describeCurrentException());
        IDebugOutputManager::getGlobalInstance()->outputDebug(text);
    } catch (...) {
        std::fprintf(stderr, "%s: an exception could not be reported\n", where);
    }
}

} // namespace wx
} // namespace zuvo
