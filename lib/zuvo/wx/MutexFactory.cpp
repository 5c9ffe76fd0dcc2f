#include "zuvo/wx/MutexFactory.h"

#include "zuvo/core/Exception.h"

namespace zuvo {
namespace wx {

CMutexImpl::CMutexImpl() {}

CMutexImpl::~CMutexImpl() {}

void CMutexImpl::lock() {
    // Fails (std::system_error) only for a lock nested deeper than the platform
    // allows; the caller then does not hold the mutex and must not go on.
    m_mutex.lock();
}

void CMutexImpl::unlock() {
    m_mutex.unlock();
}

bool CMutexImpl::tryLock(int) {
    return m_mutex.try_lock();
}

PT<IMutex> CMutexFactory::createMutex() {
    return newObj<CMutexImpl>();
}

PT<IMutex> CMutexFactory::createGlobalMutex(String const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

} // namespace wx
} // namespace zuvo
