#include "zuvo/services/ResetableInStreamEmulator.h"

#include <exception>

#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"

namespace zuvo {

namespace {

[[noreturn]] void throwInvalidStreamArg(char const* argument, char const* method) {
    throw CInvalidArgError(String(argument), String(method), nullptr, &typeid(CResetableInStreamEmulator));
}

} // namespace

// ================================================================ markers

CResetableInStreamEmulator::CMarker::CMarker(CResetableInStreamEmulator* emulator, long long position,
                                             IStreamMarker* cacheMarker)
    : m_emulator(emulator), m_position(position), m_cacheMarker(cacheMarker) {}

CResetableInStreamEmulator::CMarker::~CMarker() {
    try {
        dispose();
    } catch (...) {
        // A release cannot report; the cache is gone or goes with the emulator.
    }
}

long long CResetableInStreamEmulator::CMarker::getPosition() const {
    return m_position;
}

PT<IStreamMarker> CResetableInStreamEmulator::CMarker::getCacheMarker() const {
    return PT<IStreamMarker>(m_cacheMarker);
}

void CResetableInStreamEmulator::CMarker::dispose() {
    CResetableInStreamEmulator* emulator = m_emulator;
    if (!emulator) return;
    m_emulator = nullptr;
    P<IStreamMarker> cacheMarker = m_cacheMarker;
    m_cacheMarker = nullptr;
    std::exception_ptr error;
    if (cacheMarker) {
        try {
            cacheMarker->dispose();
        } catch (...) {
            error = std::current_exception();
        }
    }
    emulator->onMarkerDisposed(this);
    if (error) std::rethrow_exception(error);
}

// ================================================================ emulator

CResetableInStreamEmulator::CResetableInStreamEmulator(IInStream* source, TOptArg<IStreamManager> streamManager)
    : m_position(0), m_cacheEnd(0), m_markers(10), m_skipBufferSize(1024), m_skipBuffer(nullptr) {
    if (!source) throwInvalidStreamArg("source", "CResetableInStreamEmulator");
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
    m_source = source;
    if (streamManager.get()) {
        m_streamManager = streamManager.get();
    } else {
        m_streamManager = IStreamManager::getGlobalInstance();
    }
    m_position = source->getPosition();
    m_skipBuffer = new unsigned char[static_cast<size_t>(m_skipBufferSize)];
}

CResetableInStreamEmulator::~CResetableInStreamEmulator() {
    try {
        CMutexLock lock(m_lock);
        // Each disposal takes the lock again on this thread; the last one closes the cache.
        while (m_markers.count > 0) {
            IMarker* marker = m_markers[m_markers.count - 1];
            m_markers.count -= 1;
            try {
                marker->dispose();
            } catch (...) {
            }
        }
        if (m_cache) closeCache();
    } catch (...) {
        // Nothing may leave a destructor.
    }
    delete[] m_skipBuffer;
}

// ---------------------------------------------------------------- cache

void CResetableInStreamEmulator::openCache() {
    P<IURI> file = ISystem::getGlobalInstance()->createTempFile(nil, nil);
    if (!file) throw CFileNotFoundError();
    try {
        P<IResetableIOStream> cache =
            m_streamManager->createResetableIOStream(*file, IStreamFactory::IOShareNone, IStreamFactory::OpenTypeCreate,
                                                     false);
        m_cache = cache;
        m_cacheFile = file;
        m_cacheEnd = m_position;
    } catch (...) {
        // No file stays behind for a cache that could not be opened.
        try {
            ISystem::getGlobalInstance()->deleteFile(*file);
        } catch (...) {
        }
        throw;
    }
}

void CResetableInStreamEmulator::closeCache() {
    P<IResetableIOStream> cache = m_cache;
    P<IURI> file = m_cacheFile;
    m_cache = nullptr;
    m_cacheFile = nullptr;
    m_cacheEnd = 0;
    std::exception_ptr error;
    try {
        if (cache) cache->close();
    } catch (...) {
        error = std::current_exception();
    }
    cache = nullptr;
    if (file) ISystem::getGlobalInstance()->deleteFile(*file);
    if (error) std::rethrow_exception(error);
}

void CResetableInStreamEmulator::onMarkerDisposed(IMarker* marker) {
    CMutexLock lock(m_lock);
    for (int i = 0; i < m_markers.count; ++i) {
        if (m_markers[i] == marker) {
            m_markers.moveRange(i + 1, i, m_markers.count - i - 1);
            m_markers.count -= 1;
            break;
        }
    }
    if (m_markers.count == 0 && m_cache) closeCache();
}

long long CResetableInStreamEmulator::getUnreadCacheBytes() const {
    if (!m_cache) return 0;
    long long unread = m_cacheEnd - m_position;
    return unread > 0 ? unread : 0;
}

long long CResetableInStreamEmulator::readFromCache(void*& buffer, int& count) {
    long long unread = getUnreadCacheBytes();
    int part = unread < count ? static_cast<int>(unread) : count;
    if (part <= 0) return 0;
    m_cache->read(buffer, part);
    onReadCacheData(buffer, part);
    buffer = static_cast<unsigned char*>(buffer) + part;
    count -= part;
    return part;
}

long long CResetableInStreamEmulator::skipFromCache(int& count) {
    long long unread = getUnreadCacheBytes();
    int part = unread < count ? static_cast<int>(unread) : count;
    if (part <= 0) return 0;
    m_cache->skip(part);
    onSkippedCacheData(part);
    count -= part;
    return part;
}

int CResetableInStreamEmulator::onReadSubStreamData(void* data, int count) {
    if (m_cache && count > 0) {
        m_cache->write(data, count);
        m_cacheEnd += count;
    }
    m_position += count;
    return count;
}

int CResetableInStreamEmulator::onSkippedSubStreamData(int count) {
    m_position += count;
    return count;
}

int CResetableInStreamEmulator::onReadCacheData(void*, int count) {
    m_position += count;
    return count;
}

int CResetableInStreamEmulator::onSkippedCacheData(int count) {
    m_position += count;
    return count;
}

// ---------------------------------------------------------------- reading and skipping

int CResetableInStreamEmulator::readSource(void* buffer, int count, Mode mode) {
    switch (mode) {
    case Strict:
        m_source->read(buffer, count);
        return count;
    case Lax:
        return m_source->readLax(buffer, count);
    default:
        return m_source->readAvailable(buffer, count);
    }
}

int CResetableInStreamEmulator::readImpl(void* buffer, int count, Mode mode) {
    CMutexLock lock(m_lock);
    if (count < 0) throwInvalidStreamArg("count", "read");
    int requested = count;
    long long cached = readFromCache(buffer, count);
    int delivered = 0;
    if (count > 0) {
        delivered = readSource(buffer, count, mode);
        onReadSubStreamData(buffer, delivered);
    }
    return mode == Strict ? requested : static_cast<int>(cached) + delivered;
}

int CResetableInStreamEmulator::skipImpl(int count, Mode mode) {
    CMutexLock lock(m_lock);
    if (count < 0) throwInvalidStreamArg("count", "skip");
    int requested = count;
    long long cached = skipFromCache(count);
    int passed = 0;
    if (count > 0 && !m_cache) {
        int skipped;
        switch (mode) {
        case Strict:
            m_source->skip(count);
            skipped = count;
            break;
        case Lax:
            skipped = m_source->skipLax(count);
            break;
        default:
            skipped = m_source->skipAvailable(count);
            break;
        }
        passed = onSkippedSubStreamData(skipped);
    } else {
        // Skipped bytes must be cached too: read them through the skip buffer.
        while (count > 0) {
            int chunk = count < m_skipBufferSize ? count : m_skipBufferSize;
            int got = readSource(m_skipBuffer, chunk, mode);
            onReadSubStreamData(m_skipBuffer, got);
            passed += got;
            count -= got;
            if (got < chunk) break;
        }
    }
    return mode == Strict ? requested : static_cast<int>(cached) + passed;
}

int CResetableInStreamEmulator::read(void* buffer, int count) {
    return readImpl(buffer, count, Strict);
}

int CResetableInStreamEmulator::readLax(void* buffer, int count) {
    return readImpl(buffer, count, Lax);
}

int CResetableInStreamEmulator::readAvailable(void* buffer, int count) {
    return readImpl(buffer, count, Available);
}

int CResetableInStreamEmulator::skip(int count) {
    return skipImpl(count, Strict);
}

int CResetableInStreamEmulator::skipLax(int count) {
    return skipImpl(count, Lax);
}

int CResetableInStreamEmulator::skipAvailable(int count) {
    return skipImpl(count, Available);
}

bool CResetableInStreamEmulator::isEndOfStream() const {
    CMutexLock lock(m_lock);
    if (getUnreadCacheBytes() > 0) return false;
    return m_source->isEndOfStream();
}

// ---------------------------------------------------------------- the rest of the stream

long long CResetableInStreamEmulator::getPosition() const {
    CMutexLock lock(m_lock);
    return m_position;
}

long long CResetableInStreamEmulator::getLength() const {
    CMutexLock lock(m_lock);
    return m_source->getLength();
}

bool CResetableInStreamEmulator::isClosed() const {
    CMutexLock lock(m_lock);
    return m_source->isClosed();
}

void CResetableInStreamEmulator::close() {
    CMutexLock lock(m_lock);
    std::exception_ptr error;
    try {
        m_source->close();
    } catch (...) {
        error = std::current_exception();
    }
    if (m_cache) closeCache();
    if (error) std::rethrow_exception(error);
}

PCT<IURI> CResetableInStreamEmulator::getURI() const {
    CMutexLock lock(m_lock);
    return m_source->getURI();
}

PT<IStreamMarker> CResetableInStreamEmulator::createMarker() {
    CMutexLock lock(m_lock);
    // No cache is started for a stream that was closed.
    if (m_source->isClosed()) throw CStreamClosedError();
    bool opened = false;
    if (!m_cache) {
        openCache();
        opened = true;
    }
    try {
        P<IStreamMarker> cacheMarker = m_cache->createMarker();
        P<CMarker> marker = newObj<CMarker>(this, m_position, cacheMarker.get());
        int count = m_markers.count;
        m_markers.setCount(count + 1);
        m_markers[count] = marker.get();
        return PT<IStreamMarker>(marker.get());
    } catch (...) {
        if (opened && m_markers.count == 0 && m_cache) {
            try {
                closeCache();
            } catch (...) {
            }
        }
        throw;
    }
}

void CResetableInStreamEmulator::resetToMarker(IStreamMarker const& marker) {
    CMutexLock lock(m_lock);
    IMarker const* own = cast<IMarker>(static_cast<IBase const*>(&marker));
    bool listed = false;
    for (int i = 0; i < m_markers.count && !listed; ++i) listed = m_markers[i] == own;
    if (!listed || !m_cache) throwInvalidStreamArg("marker", "resetToMarker");
    P<IStreamMarker> cacheMarker = own->getCacheMarker();
    if (!cacheMarker) throwInvalidStreamArg("marker", "resetToMarker");
    m_cache->resetToMarker(*cacheMarker);
    m_position = own->getPosition();
}

} // namespace zuvo
