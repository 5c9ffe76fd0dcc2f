// Files opened by the disk streams are not inherited by started programs.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/services/ResetableInStreamEmulator.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/wx/DiskStreamFactory.h"

namespace {

using namespace zuvo;
using namespace disktest;

// The process's descriptors with the paths they name.
struct SDescriptor {
    int fd;
    std::string path;
};

std::vector<SDescriptor> openDescriptors() {
    std::vector<SDescriptor> result;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return result;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        char target[PATH_MAX];
        ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        if (length <= 0) continue;
        result.push_back(SDescriptor{std::atoi(name.c_str()), std::string(target, static_cast<size_t>(length))});
    }
    closedir(dir);
    return result;
}

// -1 when no descriptor names the path, else whether all that do are close-on-exec.
int closeOnExecOf(std::string const& path) {
    int found = -1;
    for (SDescriptor const& descriptor : openDescriptors()) {
        if (descriptor.path != path) continue;
        int flags = fcntl(descriptor.fd, F_GETFD);
        bool closing = flags >= 0 && (flags & FD_CLOEXEC) != 0;
        found = (found == 0 || !closing) ? 0 : 1;
    }
    return found;
}

TEST(DiskStreamDescriptors, EveryOpenKindIsCloseOnExec) {
    std::string path = scratchFolder() + "/inherited.bin";
    writeFile(path, "0123456789");
    P<wx::CDiskStreamFactory> factory = newObj<wx::CDiskStreamFactory>();
    PT<IURI> uri = fileURI(path);
    struct Case {
        char const* name;
        std::function<P<IBase>()> open;
    };
    std::vector<Case> cases = {
        {"read", [&] { return P<IBase>(factory->createSeekableInStream(*uri, IStreamFactory::InShareRead)); }},
        {"read and write, keep",
         [&] {
             return P<IBase>(factory->createSeekableIOStream(*uri, IStreamFactory::IOShareNone,
                                                             IStreamFactory::OpenTypeOpenExisting, false));
         }},
        {"read and write, create",
         [&] {
             return P<IBase>(factory->createSeekableIOStream(*uri, IStreamFactory::IOShareNone,
                                                             IStreamFactory::OpenTypeCreate, false));
         }},
        {"write",
         [&] {
             return P<IBase>(factory->createOutStream(*uri, IStreamFactory::OutShareNone,
                                                      IStreamFactory::OpenTypeOpenExisting, false));
         }},
    };
    for (Case const& c : cases) {
        P<IBase> stream = c.open();
        EXPECT_EQ(1, closeOnExecOf(path)) << c.name;
    }
    EXPECT_EQ(-1, closeOnExecOf(path));
}

TEST(DiskStreamDescriptors, TheEmulatorsCacheFileIsCloseOnExec) {
    P<CMemoryIOStream> source = newObj<CMemoryIOStream>();
    source->write("0123456789", 10);
    source->seek(0);
    std::vector<std::string> before;
    for (SDescriptor const& descriptor : openDescriptors()) before.push_back(descriptor.path);
    P<CResetableInStreamEmulator> emulator = newObj<CResetableInStreamEmulator>(source.get());
    P<IStreamMarker> marker = emulator->createMarker();
    char buffer[4];
    emulator->read(buffer, 4);
    // The cache is the one new file the process holds open in the temporary folder.
    P<IURI> tempFolder = ISystem::getGlobalInstance()->getTempFolder();
    std::string temp = utf8(ISystem::getGlobalInstance()->uriToNativePath(*tempFolder, false));
    int newFiles = 0;
    for (SDescriptor const& descriptor : openDescriptors()) {
        if (descriptor.path.compare(0, temp.size(), temp) != 0) continue;
        if (std::find(before.begin(), before.end(), descriptor.path) != before.end()) continue;
        ++newFiles;
        EXPECT_EQ(1, closeOnExecOf(descriptor.path)) << descriptor.path;
    }
    EXPECT_EQ(1, newFiles);
    marker->dispose();
}

} // namespace
