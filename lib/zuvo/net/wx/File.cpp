/*
 * Closes the held descriptor on destruction, unless it is -1 by then.
 */
#include "zuvo/net/wx/File.h"

#include <unistd.h>

namespace zuvo {
namespace wx {

CFile::CFile(int descriptor) : file(descriptor) {}

CFile::~CFile() {
    if (file != -1) ::close(file);
    file = -1;
}

} // namespace wx
} // namespace zuvo
