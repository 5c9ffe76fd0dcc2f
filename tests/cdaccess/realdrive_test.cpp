// Reads an audio CD in a real drive and compares with the system's CD tools.
// Skipped where no drive holds an audio CD or the tools are missing.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cdaccess/CDAccess.h"
#include "cdaccess/fake_platform.h"
#include "freedb/FreeDBDiscInfo.h"
#include "zuvo/core/Exception.h"

namespace {

// The lines a program writes on its standard output, or false when it
// cannot run or fails.
bool RunProgram(std::vector<std::string> const& args, std::vector<std::string>& output) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made on descriptor 1 does not carry the close-on-exec flag, so the program keeps
    // its standard output while both original pipe ends close as it starts.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    std::vector<char*> argv;
    for (auto const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go before the read loop. While it stays open, read() waits
    // for more instead of returning 0 at the end of the child's output, and the loop would hang.
    close(pipeEnds[1]);
    std::string text;
    if (started == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    if (started != 0) return false;
    int status = 0;
    // Waiting comes after the pipe is read to its end: a child that writes more than the pipe
    // holds blocks until someone reads, so waiting first could leave both sides stuck.
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) output.push_back(line);
    // The lines stay in output even when the exit status makes this false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OnPath(char const* program) {
    char const* path = getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

} // namespace

TEST(RealDrive, TableOfContentsAndDiscIdMatchTheSystemTools) {
    cdaccess::SetPlatform(cdaccess::CPlatform());
    zuvo::P<cdaccess::CVolume> volume;
    zuvo::P<cdaccess::CCDAccess> access = zuvo::newObj<cdaccess::CCDAccess>();
    for (auto& device : access->enumDevices()) {
        try {
            zuvo::P<cdaccess::CVolume> candidate = device->getMountedVolume();
            if (!candidate.isNull() && candidate->isAudioMedium()) {
                volume = candidate;
                break;
            }
        } catch (zuvo::CError const&) {
            // A drive this user may not open is not one to test with.
        }
    }
    if (volume.isNull()) GTEST_SKIP() << "no drive holds an audio CD";
    if (!OnPath("cd-info") || !OnPath("cd-discid")) GTEST_SKIP() << "cd-info or cd-discid is missing";
    std::string node = cdtest::Text(volume->getDevicePath());

    cdaccess::VolumeItems tracks = volume->loadTOC();
    std::vector<std::string> info;
    ASSERT_TRUE(RunProgram({"cd-info", "--no-header", "--no-cddb", "--no-device-info", "--no-disc-mode", "--cdrom-device=" + node}, info));
    // "  1: 00:02:00  000000 audio  false ..."; the lead-out is track 170.
    std::regex line(R"(^\s*(\d+): \d+:\d+:\d+\s+(\d+) (audio|data))");
    std::vector<int> starts;
    for (auto const& text : info) {
        std::smatch match;
        std::string const& s = text;
        // The second number is compared, not the time before it: the sample line pairs 00:02:00,
        // which is 150 frames at 75 a second, with sector 0, and getStartFrame() is expected to
        // count from that same zero.
        if (std::regex_search(s, match, line) && std::stoi(match[1]) != 170) starts.push_back(std::stoi(match[2]));
    }
    // A different count ends the test here, as the loop below indexes starts by positions in the
    // track list.
    ASSERT_EQ(starts.size(), tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) EXPECT_EQ(starts[i], tracks[i]->getStartFrame()) << "track " << i + 1;

    std::vector<std::string> discid;
    ASSERT_TRUE(RunProgram({"cd-discid", node}, discid));
    ASSERT_FALSE(discid.empty());
    zuvo::P<freedb::CFreeDBDiscInfo> disc = zuvo::newObj<freedb::CFreeDBDiscInfo>();
    for (auto& track : tracks) disc->AddTrack(track->getStartFrame(), track->getFrames());
    // Comes after the loop, so that the ID covers the whole track list.
    disc->updateDiscID();
    std::istringstream fields(discid[0]);
    std::string first;
    fields >> first;
    // The tool's line begins with the disc ID in hexadecimal without a prefix, hence the explicit
    // base 16.
    EXPECT_EQ(std::stoul(first, nullptr, 16), disc->getDiscID());
}
