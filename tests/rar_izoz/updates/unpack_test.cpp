// Unpacking an update archive: bounded in depth and size, and a failed
// unpack removes all it made, however long its paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "update_support.h"

namespace {

using izoztest::CScratch;

// A zip written by python's zipfile: (name, content) entries, "/" at the end
// of a folder's name; the entry named "bad" is stored and its data changed
// afterwards, so that its CRC no longer fits.
bool writeZip(std::string const& path, std::vector<std::pair<std::string, std::string>> const& entries,
              std::string const& /*scratch*/) {
    std::string listing = "[";
    for (auto const& entry : entries) listing += "('" + entry.first + "', '" + entry.second + "'),";
    listing += "]";
    static char const* const script =
        "import ast, sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name, content in ast.literal_eval(sys.argv[2]):\n"
        "        info = zipfile.ZipInfo(name)\n"
        "        info.create_system = 3\n"
        "        info.external_attr = ((0o040755 if name.endswith('/') else 0o100644) << 16)\n"
        "        info.compress_type = zipfile.ZIP_STORED if name == 'bad' else zipfile.ZIP_DEFLATED\n"
        "        z.writestr(info, content)\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "at = data.find(b'CORRUPTME')\n"
        "if at >= 0:\n"
        "    data = data[:at] + b'X' + data[at + 1:]\n"
        "open(sys.argv[1], 'wb').write(data)\n";
    return testsupport::runPython(script, {path, listing}).status == 0;
}

// A download folder (0700) holding the archive, unpacked into itself.
struct SUnpack {
    explicit SUnpack(CScratch& root) {
        std::string pattern = root.path("dl-XXXXXX");
        char* made = ::mkdtemp(&pattern[0]);
        folderPath = made ? made : "";
    }

    bool run(std::vector<std::pair<std::string, std::string>> const& entries, CScratch& tools,
             rar_izoz::SUnpackLimits const& limits = rar_izoz::SUnpackLimits()) {
        EXPECT_TRUE(writeZip(folderPath + "/update.zip", entries, tools.folder));
        int const folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int const archive = ::open((folderPath + "/update.zip").c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(folder, 0);
        EXPECT_GE(archive, 0);
        bool const unpacked = rar_izoz::unpackUpdateArchive(archive, folder, limits);
        ::close(archive);
        ::close(folder);
        return unpacked;
    }

    // Every path below the folder but the archive (its first 40 characters),
    // as python's os.fwalk sees it: through folder descriptors, so that paths
    // longer than PATH_MAX are seen too.
    std::vector<std::string> left(CScratch& /*tools*/) const {
        static char const* const script =
            "import os, sys\n"
            "os.chdir(sys.argv[1])\n"
            "for folder, dirs, files, fd in os.fwalk('.'):\n"
            "    for name in dirs + files:\n"
            "        p = os.path.join(folder, name)[2:]\n"
            "        if p != 'update.zip':\n"
            "            print(p[:40])\n";
        std::string const out = testsupport::runPython(script, {folderPath}).out;
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < out.size()) {
            size_t const end = out.find('\n', at);
            lines.push_back(out.substr(at, end - at));
            at = end == std::string::npos ? out.size() : end + 1;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    std::string folderPath;
};

std::string repeated(std::string const& part, int times) {
    std::string path;
    for (int i = 0; i < times; ++i) path += part;
    return path;
}

} // namespace

TEST(UpdateUnpack, AFailureAfterPathsLongerThanPATH_MAXRemovesThemAll) {
    CScratch root;
    CScratch tools;
    // 40 folders of 200-character names: a path of 8 KB, within the depth.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "d" + std::to_string(100 + i) + std::string(196, 'x') + "/";
    ASSERT_GT(deep.size(), 4096u);
    SUnpack unpack(root);
    EXPECT_FALSE(unpack.run({{"first.txt", "one"}, {deep + "f", "deep"}, {"bad", "CORRUPTME"}}, tools));
    EXPECT_EQ(std::vector<std::string>{}, unpack.left(tools));
    // The same archive can be tried again in that folder, and a sound one
    // of the same depth unpacks.
    EXPECT_FALSE(unpack.run({{"first.txt", "one"}, {deep + "f", "deep"}, {"bad", "CORRUPTME"}}, tools));
    EXPECT_EQ(std::vector<std::string>{}, unpack.left(tools));
    SUnpack sound(root);
    EXPECT_TRUE(sound.run({{"first.txt", "one"}, {deep + "f", "deep"}}, tools));
    EXPECT_EQ(42u, sound.left(tools).size());
}

TEST(UpdateUnpack, NestingDeeperThanTheBoundIsRefusedBeforeAnythingIsWritten) {
    CScratch root;
    CScratch tools;
    // The archive: 2100 levels, then a broken entry.
    SUnpack nested(root);
    EXPECT_FALSE(nested.run({{repeated("a/", 2100) + "f", "deep"}, {"bad", "CORRUPTME"}}, tools));
    EXPECT_EQ(std::vector<std::string>{}, nested.left(tools));
    // The bound counts parts: a file 64 parts deep is in, 65 is out.
    rar_izoz::SUnpackLimits const limits;
    ASSERT_EQ(64, limits.maxDepth);
    SUnpack at(root);
    EXPECT_TRUE(at.run({{repeated("a/", 63) + "f", "x"}}, tools));
    SUnpack beyond(root);
    EXPECT_FALSE(beyond.run({{"ok.txt", "x"}, {repeated("a/", 64) + "f", "x"}}, tools));
    EXPECT_EQ(std::vector<std::string>{}, beyond.left(tools));
}

TEST(UpdateUnpack, TheSumOfAllFilesIsBounded) {
    CScratch root;
    CScratch tools;
    rar_izoz::SUnpackLimits limits;
    limits.maxBytes = 1000;
    // Each file within the bound, all of them together beyond it.
    SUnpack over(root);
    EXPECT_FALSE(over.run({{"a", std::string(600, 'a')}, {"b", std::string(401, 'b')}}, tools, limits));
    EXPECT_EQ(std::vector<std::string>{}, over.left(tools));
    SUnpack within(root);
    EXPECT_TRUE(within.run({{"a", std::string(600, 'a')}, {"b", std::string(400, 'b')}}, tools, limits));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), within.left(tools));
}
