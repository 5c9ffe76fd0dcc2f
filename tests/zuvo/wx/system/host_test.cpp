// The system object's view of the host: operating system, memory, and the
// operations this back-end does not offer.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/platinfo.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/wx/SystemError.h"

using namespace zuvo;
using namespace systemtest;

// The expected values come from wxWidgets at run time, so the test holds on whichever system it
// runs.
TEST(SystemHost, OperatingSystem) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    wxPlatformInfo const& platform = wxPlatformInfo::Get();
    std::string name =
        utf8(wx::stringFromWxString(wxPlatformInfo::GetOperatingSystemIdName(platform.GetOperatingSystemId())));
    // Without this check two empty names would pass as equal.
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name, utf8(system->getOSDescription()));

    ISystem::OSInfo info = system->getOSInfo();
    EXPECT_EQ(platform.GetOSMajorVersion(), info.majorVersion);
    EXPECT_EQ(platform.GetOSMinorVersion(), info.minorVersion);
    // The fields that only mean something on Windows must be set to zero or false, not left
    // undefined.
    EXPECT_EQ(0, info.buildNumber);
    EXPECT_EQ(0, info.platformID);
    EXPECT_EQ(0, info.servicePackMajor);
    EXPECT_EQ(0, info.servicePackMinor);
    EXPECT_FALSE(info.isWindowsNT);
    EXPECT_EQ(name, utf8(info.name));
}

TEST(SystemHost, PhysicalMemoryInAllSixtyFourBits) {
    // Stays -1 if the total is not found, which the assertion below turns into a clear stop.
    long long kernelTotal = -1;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes;
    std::string unit;
    // Reads triples of key, number and unit. Later lines without a unit break this pattern and end
    // the loop, but MemTotal is the first line and has been read by then.
    while (meminfo >> key >> kilobytes >> unit) {
        // The kernel counts in units of 1024 bytes. 8388608 kB become 8589934592 bytes, which no
        // longer fits in 32 bits, so the type must be long long.
        if (key == "MemTotal:") kernelTotal = kilobytes * 1024;
    }
    ASSERT_GT(kernelTotal, 0);

    ISystem::MemoryInfo info;
    ISystem::getGlobalInstance()->getMemoryInfo(info);
    // -1 marks a value as unknown, as opposed to a real amount of zero.
    EXPECT_EQ(-1, info.totalVirtualMemory);
    EXPECT_EQ(-1, info.availableVirtualMemory);
    EXPECT_EQ(kernelTotal, info.totalPhysicalMemory);
    EXPECT_GT(info.availablePhysicalMemory, 0);
    EXPECT_LE(info.availablePhysicalMemory, info.totalPhysicalMemory);
}

TEST(SystemHost, OperationsNotOffered) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    P<IURI> uri = fileURI("/tmp/x");
    // The lambdas capture by reference and run while system and uri are still in scope.
    std::vector<std::function<void()>> calls = {
        [&] { system->getProcessID(); },
        [&] { system->getProcessorCount(); },
        [&] { system->addSubSystem(String("s"), nullptr); },
        [&] { system->removeSubSystem(String("s"), nullptr); },
        [&] { system->getSubSystem(String("s")); },
        [&] { system->getSubSystemLax(String("s")); },
        [&] { system->getSubSystemEnum(String("s")); },
        [&] { system->getMainExecutableFile(); },
        [&] { system->getUserAppDataFolder(); },
        [&] { system->getUserDesktopFolder(); },
        [&] { system->getPersistentUserID(); },
        [&] { system->getUserFilesFolder(0); },
        [&] { system->getOSFolder(); },
        [&] { system->getFileSize(*uri); },
        [&] { system->moveFile(*uri, *uri, false); },
        [&] { system->moveFolder(*uri, *uri, false); },
        [&] { system->copyFile(*uri, *uri, false); },
        [&] { system->deleteFileUndoable(*uri); },
        [&] { system->deleteEmptyFolder(*uri); },
        [&] { system->deleteNonEmptyFolder(*uri); },
        [&] { system->deleteFolderUndoable(*uri); },
        [&] { system->createFolder(*uri, true); },
    };
    // Each call has its own try block, so one that returns does not hide the ones after it. The
    // number in a failure is the position in the list above, from 0: 2 is addSubSystem.
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "operation " << i << " returned";
        } catch (CMethodNotImplementedError const& error) {
            EXPECT_EQ("Method not implemented (): unspecified method.", utf8(error.getText())) << i;
        }
    }
}
