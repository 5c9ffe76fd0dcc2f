#include "zuvo/wx/DynamicLibraryLoader.h"

#include <dlfcn.h>

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IDynamicLibraryLoader, createGlobalDynamicLibraryLoader)

namespace wx {

namespace {

// Library paths and symbol names are byte strings; the framework's are UTF-8.
String utf8(String const& text) {
    return toUTF8Z(text);
}

char const* cStringOf(String const& text) {
    return reinterpret_cast<char const*>(text->getData());
}

} // namespace

CDynamicLibrary::CDynamicLibrary(String const& path) : m_handle(nullptr) {
    // dlopen takes a null or empty name for the program itself, which is no
    // library that was asked for.
    if (path->isNull() || path->getLength() == 0) return;
    String bytes = utf8(path);
    m_handle = ::dlopen(cStringOf(bytes), RTLD_LAZY);
}

CDynamicLibrary::~CDynamicLibrary() {
    if (m_handle) ::dlclose(m_handle);
}

bool CDynamicLibrary::isLoaded() const {
    return m_handle != nullptr;
}

void* CDynamicLibrary::getProcAddress(String const& name) const {
    if (!m_handle || name->isNull()) return nullptr;
    String bytes = utf8(name);
    return ::dlsym(m_handle, cStringOf(bytes));
}

PT<IDynamicLibrary> CDynamicLibraryLoader::load(String const& path) const {
    PT<CDynamicLibrary> library = newObj<CDynamicLibrary>(path);
    if (!library->isLoaded()) return nullptr;
    return library;
}

} // namespace wx
} // namespace zuvo
