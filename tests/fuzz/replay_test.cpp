// Every input under tests/fuzz/regressions/<harness>/ goes through its
// harness, as the fuzzers run it: a crash, a sanitizer report or an abort of
// the harness fails the run. Adding a file to a folder is all it takes to keep
// an input.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Harnesses.h"

namespace {

std::filesystem::path regressions() {
    return std::filesystem::path(ZUVO_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
}

std::vector<std::filesystem::path> inputsOf(std::string const& harness) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(regressions() / harness, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<unsigned char> bytesOf(std::filesystem::path const& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> harnessNames() {
    std::vector<std::string> names;
    for (fuzz::SHarness const& harness : fuzz::harnesses()) names.push_back(harness.name);
    return names;
}

class FuzzRegressions : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(FuzzRegressions, EveryInputRunsThroughItsHarness) {
    fuzz::SHarness const* harness = fuzz::findHarness(GetParam());
    ASSERT_NE(nullptr, harness);
    std::vector<std::filesystem::path> const files = inputsOf(GetParam());
    EXPECT_FALSE(files.empty()) << "no inputs in " << (regressions() / GetParam());
    for (std::filesystem::path const& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::vector<unsigned char> const bytes = bytesOf(file);
        EXPECT_NO_THROW(harness->run(bytes.data(), bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Harness, FuzzRegressions, ::testing::ValuesIn(harnessNames()),
                         [](::testing::TestParamInfo<std::string> const& info) { return info.param; });

TEST(FuzzRegressionFolders, EachNamesAHarness) {
    std::error_code error;
    int folders = 0;
    for (auto const& entry : std::filesystem::directory_iterator(regressions(), error)) {
        if (!entry.is_directory()) continue;
        ++folders;
        EXPECT_NE(nullptr, fuzz::findHarness(entry.path().filename().string())) << entry.path();
    }
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(static_cast<int>(fuzz::harnesses().size()), folders);
}
