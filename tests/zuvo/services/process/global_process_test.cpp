// Programs started through the process-wide process manager and its platform factory.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/evtloop.h>

#include "support/temp_folder.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/ProcessManager.h"
#include "zuvo/services/System.h"

using namespace zuvo;

namespace {

PT<IURI> fileURI(std::string const& path) {
    return ISystem::getGlobalInstance()->nativePathToURI(
        toStringObjectFromUTF8(path.data(), static_cast<int>(path.size())));
}

// Runs the event loop until the process has ended; false when the time is up.
bool waitForEnd(IProcess* process) {
    ::wxEventLoop loop;
    ::wxEventLoopActivator activation(&loop);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!process->hasTerminated()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ISystem::getGlobalInstance()->workOneLoop();
    }
    return true;
}

// A folder of its own for the scripts of a test, removed with its content.
class CScriptFolder {
public:
    CScriptFolder() : m_folder("zuvo-services") {}
    std::string file(char const* name) const { return m_folder.path() + "/" + name; }
    bool ok() const { return !m_folder.path().empty(); }

private:
    testsupport::CTempFolder m_folder;
};

TEST(GlobalProcessManager, AScriptReportsItsExitCode) {
    CScriptFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string script = folder.file("exit3.sh");
    std::ofstream(script) << "#!/bin/sh\nexit 3\n";
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);

    P<IProcessManager>& manager = IProcessManager::getGlobalInstance();
    ASSERT_NE(nullptr, dynamic_cast<CProcessManager*>(manager.get()));
    P<IURI> program = fileURI(script);
    P<IProcess> process = manager->createProcess(*program, String(), nil, nil);
    ASSERT_FALSE(process.isNull());
    ASSERT_TRUE(waitForEnd(process));
    EXPECT_EQ(process->getExitCode(), 3);
}

TEST(GlobalProcessManager, OtherSchemesAreNotServed) {
    P<IProcessManager>& manager = IProcessManager::getGlobalInstance();
    P<IURI> web = newObj<CURI>(String(L"http://example.invalid/setup"));
    EXPECT_TRUE(manager->tryCreateProcess(*web, String(), nil, nil).isNull());
    EXPECT_THROW(manager->createProcess(*web, String(), nil, nil), CURITypeNotSupportedError);
}

TEST(GlobalProcessManager, AddProcessFactoryAppendsAPlatformFactory) {
    P<IProcessManager> manager = newObj<CProcessManager>();
    P<IURI> web = newObj<CURI>(String(L"http://example.invalid/setup"));
    EXPECT_THROW(manager->createProcess(*web, String(), nil, nil), CURITypeNotSupportedError);
    addProcessFactory(manager);
    // A program that does not exist: the platform factory takes the request and fails.
    P<IURI> missing = fileURI("/nonexistent/zuvo-services-missing");
    EXPECT_THROW(manager->createProcess(*missing, String(), nil, nil), CError);
    EXPECT_THROW(addProcessFactory(nullptr), CInvalidArgError);
}

} // namespace
