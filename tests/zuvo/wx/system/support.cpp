/*
 * Ties a scratch folder to the life of an object: construction creates it or throws, destruction
 * deletes it with all its content.
 */
#include "support.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace systemtest {

CScratchFolder::CScratchFolder() : m_path(testsupport::makeTempFolder("zuvo-system")) {
    // An empty path means failure. As the constructor throws, the destructor does not run and
    // removeTree never gets the empty path.
    if (m_path.empty()) throw std::runtime_error("mkdtemp failed");
}

// Folders without rights go too.
CScratchFolder::~CScratchFolder() {
    testsupport::removeTree(m_path);
}

} // namespace systemtest
