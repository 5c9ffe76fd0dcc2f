#include "zuvo/services/LockFile.h"

#include "zuvo/io/StreamManager.h"
#include "zuvo/services/System.h"

namespace zuvo {

CLockFile::CLockFile(IURI const& file) {
    m_stream = IStreamManager::getGlobalInstance()->createOutStream(file, IStreamFactory::OutShareNone,
                                                                    IStreamFactory::OpenTypeCreate, true);
    m_file = file.clone();
}

CLockFile::~CLockFile() {
    // Closed before it is deleted.
    try {
        if (m_stream) m_stream->close();
    } catch (...) {
    }
    m_stream = nullptr;
    try {
        ISystem::getGlobalInstance()->deleteFile(*m_file);
    } catch (...) {
        // A lock that cannot remove its file still ends; the next lock on the
        // name takes the file over.
    }
    m_file = nullptr;
}

} // namespace zuvo
