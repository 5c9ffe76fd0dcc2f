// Checking a news channel whose message list holds 1,000 news messages,
// served over loopback by the tests' server: the whole check (download,
// parse, messages) beside curl fetching the same list, in the same run. The
// check is meant to take under 2 s. Run it under xvfb-run. The files of the
// run lie in a temporary folder that is removed at the end.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "check.h"
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "support/http_server.h"
#include "zuvo/services/System.h"
#include "zuvo/values/ValueStoreManager.h"

extern "C" char** environ;

// The desktop libraries keep some memory for the life of the process.
extern "C" char const* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo\n"
           "leak:libX11.so\nleak:libxkbcommon\n";
}

namespace {

using zuvo::P;
using zuvo::String;

std::string const Folder = [] {
    char pattern[] = "/tmp/channel-bench-XXXXXX";
    char const* made = ::mkdtemp(pattern);
    benchCheck(made != nullptr, "BM_ChannelCheck", "no temporary folder could be made");
    return std::string(made);
}();

void write(std::string const& name, std::string const& text) {
    std::ofstream(Folder + "/" + name, std::ios::binary | std::ios::trunc) << text;
}

P<zuvo::IURI> uriOf(std::string const& name) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(String((Folder + "/" + name).c_str()));
}

P<zuvo::IValueStore> store(std::string const& name) {
    write(name, "<?xml version=\"1.0\"?>\n<value-store InfoChannelID_0=\"news\"/>\n");
    return zuvo::IValueStoreManager::getGlobalInstance()->openValueStore(*uriOf(name), 1);
}

std::string const& messageList() {
    static std::string text;
    if (!text.empty()) return text;
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<messagelist>";
    for (int i = 1; i <= 1000; ++i) {
        std::string const n = std::to_string(i);
        text += "<info num=\"" + n + "\" url=\"http://example.invalid/" + n + "\" unique-id=\"m" + n +
                "\" showat=\"startup\"><description><html><body><p>News number " + n +
                " with a&nbsp;few words of text.</p></body></html></description></info>";
    }
    text += "</messagelist>";
    return text;
}

testsupport::CHTTPServer& server() {
    // Stopped when the program ends.
    static testsupport::CHTTPServer running({{"/list", testsupport::http::file([] {
                                                 write("list.xml", messageList());
                                                 return Folder + "/list.xml";
                                             }())}});
    return running;
}

void BM_ChannelCheck(benchmark::State& state) {
    if (server().port() <= 0) {
        state.SkipWithError("no loopback server");
        return;
    }
    P<rar_izoz::CConfigManager> config = zuvo::newObj<rar_izoz::CConfigManager>(String("bench"), false);
    config->setValueStore(store("local.xml"), zuvo::CURI(*uriOf("local.xml")));
    config->setUserValueStore(store("user.xml"), zuvo::CURI(*uriOf("user.xml")));
    config->setProductValueStore(store("product.xml"), zuvo::CURI(*uriOf("product.xml")));
    config->setProductID(String("7361"));
    config->setProductName(String("Bench"));
    config->setVersion(String("2.0"));
    config->setLang(String("en-us"));
    config->setBaseFolder(String(Folder.c_str()));
    config->setFlags(rar_izoz::CConfigManager::FlagSilent | rar_izoz::CConfigManager::FlagIgnoreDelay);
    config->addParam(String("news:url"), zuvo::toStringObject(server().url("/list").c_str(), -1));
    P<zuvo::CObject> locale = zuvo::newObj<rar_izoz::CLocale>();
    P<rar_izoz::CChannelManager> channels =
        zuvo::newObj<rar_izoz::CChannelManager>(config.get(), static_cast<rar_izoz::CLocale*>(locale.get()));
    double slowest = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        P<rar_izoz::CChannelChecker> checker = zuvo::newObj<rar_izoz::CChannelChecker>(
            config.get(), channels.get(), static_cast<rar_izoz::CLocale*>(locale.get()));
        int const result = checker->execute(nullptr, 0);
        if (result != 0 || checker->getMessageCount() != 1000) {
            state.SkipWithError("the check did not read 1,000 messages");
            return;
        }
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_s"] = slowest;
    state.counters["within_2s"] = slowest < 2.0 ? 1 : 0;
}
BENCHMARK(BM_ChannelCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CurlFetch(benchmark::State& state) {
    if (server().port() <= 0) {
        state.SkipWithError("no loopback server");
        return;
    }
    std::string const url = server().url("/list");
    for (auto _ : state) {
        pid_t pid = -1;
        char const* argv[] = {"curl", "-s", "-o", "/dev/null", url.c_str(), nullptr};
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("curl is not installed");
            return;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
}
BENCHMARK(BM_CurlFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    ::benchmark::Initialize(&argc, argv);
    // The system object starts wxWidgets on this thread.
    zuvo::ISystem::getGlobalInstance();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(Folder, error);
    if (error) std::fprintf(stderr, "%s could not be removed: %s\n", Folder.c_str(), error.message().c_str());
    return 0;
}
