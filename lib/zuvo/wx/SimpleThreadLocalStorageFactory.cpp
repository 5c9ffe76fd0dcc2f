/*
 * Gives each thread its own pointer under a key that one object creates, uses and deletes. The
 * pthread calls return their error number instead of setting errno, and a failed creation or store
 * throws a CError with the system's text for it.
 */
#include "zuvo/wx/SimpleThreadLocalStorageFactory.h"

#include <cstring>
#include <string>

#include "zuvo/core/Exception.h"

namespace zuvo {
namespace wx {

namespace {

// The C library's text for the error number.
[[noreturn]] void throwKeyError(int error) {
    char buffer[256];
    // The GNU form may return a static text and leave the buffer untouched, so only the result is
    // read.
    char const* text = strerror_r(error, buffer, sizeof buffer);
    std::string message = (text && *text) ? text : "System error " + std::to_string(error);
    throw CError(toLatin1StringObject(message.c_str(), static_cast<int>(message.size())), nil);
}

} // namespace

CSimpleThreadLocalStorage::CSimpleThreadLocalStorage(void (*threadEnd)(void*)) {
    int error = pthread_key_create(&m_key, threadEnd ? threadEnd : &CSimpleThreadLocalStorage::onDestructKey);
    if (error != 0) throwKeyError(error);
}

CSimpleThreadLocalStorage::~CSimpleThreadLocalStorage() {
    // Deleting a key runs no clean-up for values that threads still hold.
    pthread_key_delete(m_key);
}

void CSimpleThreadLocalStorage::setValue(void* value) {
    int error = pthread_setspecific(m_key, value);
    if (error != 0) throwKeyError(error);
}

void* CSimpleThreadLocalStorage::getValue() const {
    return pthread_getspecific(m_key);
}

void CSimpleThreadLocalStorage::onDestructKey(void*) {}

PT<ISimpleThreadLocalStorage> CSimpleThreadLocalStorageFactory::createSimpleThreadLocalStorage() {
    return newObj<CSimpleThreadLocalStorage>();
}

PT<ISimpleThreadLocalStorage> CSimpleThreadLocalStorageFactory::createSimpleThreadLocalStorageWithCleanup(
    void (*threadEnd)(void*)) {
    return newObj<CSimpleThreadLocalStorage>(threadEnd);
}

} // namespace wx
} // namespace zuvo
