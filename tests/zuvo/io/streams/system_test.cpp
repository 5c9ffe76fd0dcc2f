// Temporary files of the framework's own system service (not the fake of these tests).
#include <sys/stat.h>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/services/System.h"

using namespace zuvo;
using streamtest::utf8;

namespace {

bool exists(std::string const& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string baseName(std::string const& path) {
    return path.substr(path.rfind('/') + 1);
}

bool isUpperHex(std::string const& text) {
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

} // namespace

TEST(SystemTempFiles, CreateAndDelete) {
    P<ISystem> system = createGlobalSystem();
    P<IURI> plain = system->createTempFile(nil, nil);
    P<IURI> named = system->createTempFile(String("a"), String(".tmp"));
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(plain->hasScheme(String("file")));
    std::string plainPath = utf8(system->uriToNativePath(*plain, false));
    std::string namedPath = utf8(system->uriToNativePath(*named, false));
    EXPECT_EQ('/', plainPath[0]);
    EXPECT_TRUE(exists(plainPath)) << plainPath;
    EXPECT_TRUE(exists(namedPath)) << namedPath;
    EXPECT_NE(plainPath, namedPath);

    std::string plainName = baseName(plainPath);
    EXPECT_EQ(8u, plainName.size());
    EXPECT_TRUE(isUpperHex(plainName)) << plainName;
    std::string name = baseName(namedPath);
    ASSERT_EQ(13u, name.size());
    EXPECT_EQ("a", name.substr(0, 1));
    EXPECT_TRUE(isUpperHex(name.substr(1, 8))) << name;
    EXPECT_EQ(".tmp", name.substr(9));

    // The URI survives cloning, as errors keep clones.
    PT<IURI> copy = plain->clone();
    EXPECT_EQ(plainPath, utf8(system->uriToNativePath(*copy, false)));

    EXPECT_TRUE(system->deleteFile(*plain));
    EXPECT_FALSE(exists(plainPath));
    EXPECT_FALSE(system->deleteFile(*plain));
    EXPECT_TRUE(system->deleteFile(*named));
    // A URI of another scheme names no file.
    EXPECT_FALSE(system->deleteFile(*streamtest::uri("//example.org/x", "http")));
}
