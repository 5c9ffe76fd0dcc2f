// Shared libraries loaded at run time.
#ifndef ZUVO_DYNAMICLIBRARY_H
#define ZUVO_DYNAMICLIBRARY_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {

// A loaded library; the last release unloads it.
class ZUVO_API IDynamicLibrary : public virtual IBase {
public:
    virtual bool isLoaded() const = 0;
    // The address of the symbol, or null.
    virtual void* getProcAddress(String const& name) const = 0;
};

class ZUVO_API IDynamicLibraryLoader : public virtual IBase {
public:
    // The library at the path (or found by the system's search for a bare
    // name), or null when it cannot be loaded.
    virtual PT<IDynamicLibrary> load(String const& path) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IDynamicLibraryLoader)
};

ZUVO_API PT<IDynamicLibraryLoader> createGlobalDynamicLibraryLoader();

} // namespace zuvo

#endif
