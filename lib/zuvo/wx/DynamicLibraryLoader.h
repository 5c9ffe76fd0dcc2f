// Shared libraries over dlopen, dlsym and dlclose.
#ifndef ZUVO_WX_DYNAMICLIBRARYLOADER_H
#define ZUVO_WX_DYNAMICLIBRARYLOADER_H

#include "zuvo/services/DynamicLibrary.h"

namespace zuvo {
namespace wx {

// Owns the handle of one dlopen; symbols are bound when first used.
class ZUVO_API CDynamicLibrary : public CObject, public virtual IDynamicLibrary {
public:
    // The path goes to dlopen as UTF-8; the handle is null when that failed
    // and for a null or empty path.
    explicit CDynamicLibrary(String const& path);
    ~CDynamicLibrary() override;
    CDynamicLibrary(CDynamicLibrary const&) = delete;
    CDynamicLibrary& operator=(CDynamicLibrary const&) = delete;

    bool isLoaded() const override;
    // Null for a missing symbol, a null name or a library that did not load.
    void* getProcAddress(String const& name) const override;

private:
    void* m_handle;
};

class ZUVO_API CDynamicLibraryLoader : public CObject, public virtual IDynamicLibraryLoader {
public:
    // Nothing is reported about a failure; null is the whole answer.
    PT<IDynamicLibrary> load(String const& path) const override;
};

} // namespace wx
} // namespace zuvo

#endif
