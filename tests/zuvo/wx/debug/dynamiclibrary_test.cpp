#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

#include "zuvo/services/DynamicLibrary.h"
#include "zuvo/wx/DynamicLibraryLoader.h"

using namespace zuvo;

namespace {

IDynamicLibraryLoader* loader() {
    return IDynamicLibraryLoader::getGlobalInstance().get();
}

bool isInProcess(char const* name) {
    void* handle = ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
}

TEST(DynamicLibrary, LoadsASystemLibraryAndFindsItsFunctions) {
    ASSERT_NE(nullptr, tryCast<wx::CDynamicLibraryLoader>(loader()));
    PT<IDynamicLibrary> library = loader()->load(String("libm.so.6"));
    ASSERT_FALSE(library.isNull());
    EXPECT_TRUE(library->isLoaded());
    typedef double (*Function)(double);
    Function cosine = reinterpret_cast<Function>(library->getProcAddress(String("cos")));
    ASSERT_NE(nullptr, cosine);
    EXPECT_DOUBLE_EQ(1.0, cosine(0.0));
    EXPECT_EQ(nullptr, library->getProcAddress(String("zuvo_no_such_function")));
    EXPECT_EQ(nullptr, library->getProcAddress(String("")));
    EXPECT_EQ(nullptr, library->getProcAddress(String(nil)));
}

TEST(DynamicLibrary, WhatDoesNotLoadGivesNull) {
    for (String path : {String("/nonexistent/libzuvo-nothing.so"), String("libzuvo-nothing.so.1"), String("/tmp"),
                        String(""), String(nil)}) {
        EXPECT_TRUE(loader()->load(path).isNull());
    }
    wx::CDynamicLibrary missing(String("/nonexistent/libzuvo-nothing.so"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(nullptr, missing.getProcAddress(String("cos")));
}

TEST(DynamicLibrary, TheLastReleaseUnloads) {
    // A library of the system that nothing in this process has loaded.
    char const* name = nullptr;
    for (char const* candidate : {"libnsl.so.2", "libanl.so.1", "libbz2.so.1.0", "liblzma.so.5"}) {
        if (isInProcess(candidate)) continue;
        void* probe = ::dlopen(candidate, RTLD_LAZY);
        if (!probe) continue;
        ::dlclose(probe);
        if (!isInProcess(candidate)) {
            name = candidate;
            break;
        }
    }
    if (!name) GTEST_SKIP() << "no unloadable system library at hand";
    PT<IDynamicLibrary> library = loader()->load(String(name));
    ASSERT_FALSE(library.isNull());
    EXPECT_TRUE(isInProcess(name));
    library = nullptr;
    EXPECT_FALSE(isInProcess(name));
}

} // namespace
