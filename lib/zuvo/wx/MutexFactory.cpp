#include "zuvo/wx/MutexFactory.h"

#include <wx/thread.h>

#include "zuvo/Exception.h"

namespace zuvo {
namespace wx {

CMutexImpl::CMutexImpl() : m_mutex(new ::wxMutex(wxMUTEX_RECURSIVE)) {
    if (!m_mutex->IsOk()) {
        delete m_mutex;
        throw CError(L"A mutex could not be created.", nil);
    }
}

CMutexImpl::~CMutexImpl() {
    delete m_mutex;
}

void CMutexImpl::lock() {
    m_mutex->Lock();
}

void CMutexImpl::unlock() {
    m_mutex->Unlock();
}

bool CMutexImpl::tryLock(int) {
    return m_mutex->TryLock() == wxMUTEX_NO_ERROR;
}

PT<IMutex> CMutexFactory::createMutex() {
    return newObj<CMutexImpl>();
}

PT<IMutex> CMutexFactory::createGlobalMutex(String const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

} // namespace wx
} // namespace zuvo
