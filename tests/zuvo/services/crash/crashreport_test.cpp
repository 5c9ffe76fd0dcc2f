#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"
#include "zuvo/services/CrashReportWriter.h"

extern char** environ;

using namespace zuvo;

namespace {

// Crash facts set by the test, file operations over POSIX calls, and a count
// of writes (with a budget after which writes fail).
class CTestCrashTools : public CCrashToolsBase {
public:
    char const* type = "SIGSEGV";
    char const* moduleName = nullptr;
    char const* modulePath = nullptr;
    bool hasBase = false, hasCode = false, hasMemory = false;
    void* base = nullptr;
    void* code = nullptr;
    void* memory = nullptr;
    char const* extended = nullptr;

    int writes = 0;
    int closes = 0;
    int writeBudget = -1;

    char const* getCrashTypeString() override { return type; }
    bool getCrashMemoryAddress(void*& address) override { return give(hasMemory, memory, address); }
    bool getCrashCodeAddress(void*& address) override { return give(hasCode, code, address); }
    char const* getCrashModuleName() override { return moduleName; }
    char const* getCrashModulePath() override { return modulePath; }
    bool getCrashModuleBaseAddress(void*& address) override { return give(hasBase, base, address); }

    void* fileOpen(char const* path, OpenType openType) override {
        int flags = openType == OpenRead ? O_RDONLY : O_RDWR | O_CREAT;
        if (openType == OpenReadWriteTruncate) flags |= O_TRUNC;
        int fd = ::open(path, flags, 0644);
        return fd < 0 ? nullptr : reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1);
    }
    int fileRead(void* handle, void* buffer, int count) override {
        return static_cast<int>(::read(fd(handle), buffer, static_cast<size_t>(count)));
    }
    bool fileWrite(void* handle, void const* data, int count) override {
        ++writes;
        if (writeBudget == 0) return false;
        if (writeBudget > 0) --writeBudget;
        return ::write(fd(handle), data, static_cast<size_t>(count)) == count;
    }
    bool fileSeek(void* handle, long long position) override {
        return ::lseek(fd(handle), position, SEEK_SET) == position;
    }
    long long fileGetPosition(void* handle) override { return ::lseek(fd(handle), 0, SEEK_CUR); }
    long long fileGetLength(void* handle) override {
        struct stat info;
        return ::fstat(fd(handle), &info) == 0 ? info.st_size : -1;
    }
    void fileClose(void* handle) override {
        if (!handle) return;
        ++closes;
        ::close(fd(handle));
    }

    bool fileWriteXMLCrashReportExtendedInfo(void* handle) override {
        if (!extended) return true;
        return fileWriteText(handle, "  <signal>") && fileWriteXMLEscaped(handle, extended) &&
               fileWriteText(handle, "</signal>\n");
    }

private:
    static int fd(void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1); }
    static bool give(bool known, void* value, void*& address) {
        if (known) address = value;
        return known;
    }
};

class CrashReport : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = testsupport::makeTempFolder("zuvo-crash");
        ASSERT_FALSE(m_folder.empty());
        m_path = m_folder + "/report.xml";
        tools = newObj<CTestCrashTools>();
    }
    void TearDown() override {
        if (!m_folder.empty()) testsupport::removeTree(m_folder);
    }

    // Runs a writer on a fresh file and gives back what it wrote.
    template <class F> std::string written(F write, bool* result = nullptr) {
        void* handle = tools->fileOpen(m_path.c_str(), ICrashTools::OpenReadWriteTruncate);
        EXPECT_NE(nullptr, handle);
        tools->writes = 0;
        bool ok = write(handle);
        tools->fileClose(handle);
        if (result) *result = ok;
        return contents();
    }

    std::string contents() const {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Whether xmllint accepts the report file.
    bool xmllintAccepts() const {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char const* argv[] = {"xmllint", "--noout", m_path.c_str(), nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "xmllint", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "xmllint could not be started (package libxml2-utils)";
            return false;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    P<CTestCrashTools> tools;
    std::string m_folder;
    std::string m_path;
};

TEST_F(CrashReport, Numbers) {
    struct Case {
        bool isSigned;
        long long value;
        int base, minDigits;
        char const* expected;
        bool result;
    };
    Case cases[] = {
        {false, 255, 16, 4, "00ff", true},
        {false, 255, 2, 0, "11111111", true},
        {false, 0, 10, 1, "0", true},
        {false, 0, 10, 0, "", true},
        {false, 35, 36, 0, "z", true},
        {false, 1234567, 10, 3, "1234567", true},
        {false, 5, 1, 0, "", false},
        {false, 5, 37, 0, "", false},
        {false, 5, 0, 0, "", false},
        {false, 5, 10, 101, "", false},
        {false, 5, 10, -3, "5", true},
        {true, -42, 10, 4, "-0042", true},
        {true, 42, 10, 4, "0042", true},
        {true, -255, 16, 0, "-ff", true},
        {true, LLONG_MIN, 10, 0, "-9223372036854775808", true},
        {true, -1, 1, 0, "", false},
        {true, -1, 10, 101, "", false},
    };
    for (Case const& c : cases) {
        bool result = false;
        std::string text = written(
            [&](void* handle) {
                return c.isSigned ? tools->fileWriteInt(handle, c.value, c.base, c.minDigits)
                                  : tools->fileWriteUInt(handle, static_cast<unsigned long long>(c.value), c.base,
                                                         c.minDigits);
            },
            &result);
        EXPECT_EQ(c.expected, text) << c.value << " base " << c.base;
        EXPECT_EQ(c.result, result) << c.value << " base " << c.base;
    }
    // The largest value in base 2 and a hundred digits still fit.
    EXPECT_EQ(std::string(64, '1'), written([&](void* h) { return tools->fileWriteUInt(h, ULLONG_MAX, 2, 0); }));
    EXPECT_EQ(std::string(99, '0') + "7", written([&](void* h) { return tools->fileWriteUInt(h, 7, 10, 100); }));
    EXPECT_EQ(1, tools->writes);
    // Zero with no digits asked is one empty write.
    written([&](void* h) { return tools->fileWriteUInt(h, 0, 10, 0); });
    EXPECT_EQ(1, tools->writes);
}

TEST_F(CrashReport, Pointers) {
    EXPECT_EQ("0x0000ff00", written([&](void* h) { return tools->fileWritePointer(h, reinterpret_cast<void*>(0xff00)); }));
    EXPECT_EQ("0x00000000", written([&](void* h) { return tools->fileWritePointer(h, nullptr); }));
    EXPECT_EQ("0x7ffd1234abcd",
              written([&](void* h) { return tools->fileWritePointer(h, reinterpret_cast<void*>(0x7ffd1234abcdULL)); }));
}

TEST_F(CrashReport, Escaping) {
    struct Case {
        char const* text;
        char const* expected;
        int writes;
    };
    Case cases[] = {
        {"plain text", "plain text", 1},
        {"ends with &", "ends with &amp;", 2},
        {"a > b 'c'", "a > b 'c'", 1},
        {"<\"&", "&lt;&quot;&amp;", 3},
        {"x<y", "x&lt;y", 3},
        {"", "", 0},
        {"tab\tLF\nCR\r", "tab\tLF\nCR\r", 1},
        {"bell\x07.", "bell?.", 3},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", 1},
        {"bad \xff byte", "bad ? byte", 3},
        {"cut \xc3", "cut ?", 2},
        {"overlong \xc0\xaf", "overlong ??", 3},
        {"surrogate \xed\xa0\x80", "surrogate ???", 4},
        {"nonchar \xef\xbf\xbe", "nonchar ???", 4},
        {"too high \xf4\x90\x80\x80", "too high ????", 5},
    };
    for (Case const& c : cases) {
        bool result = false;
        EXPECT_EQ(c.expected, written([&](void* h) { return tools->fileWriteXMLEscaped(h, c.text); }, &result))
            << c.text;
        EXPECT_TRUE(result);
        EXPECT_EQ(c.writes, tools->writes) << c.text;
    }

    struct Find {
        char const* text;
        int index;
    };
    Find finds[] = {{"abc", -1}, {"", -1}, {"a&b", 1}, {"\"", 0}, {"ab<", 2}, {"a>b'c", -1}, {nullptr, -1}};
    for (Find const& f : finds) EXPECT_EQ(f.index, CCrashToolsBase::findNextSpecialXMLChar(f.text));
}

TEST_F(CrashReport, TypeAndCodeAddressOnly) {
    tools->type = "SIGBUS";
    tools->hasCode = true;
    tools->code = reinterpret_cast<void*>(0x1234abcd);
    ASSERT_TRUE(tools->storeXMLCrashReport(m_path.c_str()));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<crash>\n"
              "  <type>SIGBUS</type>\n"
              "  <codeAddress>0x1234abcd</codeAddress>\n"
              "</crash>\n",
              contents());
    EXPECT_EQ(1, tools->closes);
    EXPECT_TRUE(xmllintAccepts());

    // Without the header, into an open file.
    EXPECT_EQ("<crash>\n  <type>SIGBUS</type>\n  <codeAddress>0x1234abcd</codeAddress>\n</crash>\n",
              written([&](void* h) { return tools->fileWriteXMLCrashReport(h, false); }));
}

TEST_F(CrashReport, EveryElement) {
    tools->type = "SIGSEGV <segmentation & \"violation\">";
    tools->moduleName = "libzarezi_zivi2.so";
    tools->modulePath = "/opt/a&b/libzarezi_zivi2.so";
    tools->hasBase = tools->hasCode = tools->hasMemory = true;
    tools->base = reinterpret_cast<void*>(0x7f0000000000ULL);
    tools->code = reinterpret_cast<void*>(0x7f0000001234ULL);
    tools->memory = nullptr;
    tools->extended = "11";
    ASSERT_TRUE(tools->storeXMLCrashReport(m_path.c_str()));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<crash>\n"
              "  <type>SIGSEGV &lt;segmentation &amp; &quot;violation&quot;></type>\n"
              "  <moduleName>libzarezi_zivi2.so</moduleName>\n"
              "  <modulePath>/opt/a&amp;b/libzarezi_zivi2.so</modulePath>\n"
              "  <moduleBaseAddress>0x7f0000000000</moduleBaseAddress>\n"
              "  <codeAddress>0x7f0000001234</codeAddress>\n"
              "  <memAddress>0x00000000</memAddress>\n"
              "  <signal>11</signal>\n"
              "</crash>\n",
              contents());
    EXPECT_TRUE(xmllintAccepts());

    // Control bytes and broken UTF-8 in the module's name and path.
    tools->moduleName = "lib\x01\x1b[31m\xff\xfe.so";
    tools->modulePath = "/tmp/\xc3(\x7f\x08";
    ASSERT_TRUE(tools->storeXMLCrashReport(m_path.c_str()));
    EXPECT_NE(std::string::npos, contents().find("<moduleName>lib??[31m??.so</moduleName>"));
    EXPECT_TRUE(xmllintAccepts());
}

TEST_F(CrashReport, Failures) {
    EXPECT_FALSE(tools->storeXMLCrashReport((m_folder + "/missing/report.xml").c_str()));
    EXPECT_EQ(0, tools->writes);
    EXPECT_EQ(0, tools->closes);
    struct stat info;
    EXPECT_NE(0, ::stat((m_folder + "/missing").c_str(), &info));
    EXPECT_FALSE(tools->storeXMLCrashReport(nullptr));

    // A failing write ends the report; the file keeps what came before and is closed.
    tools->hasCode = true;
    tools->writeBudget = 4;
    EXPECT_FALSE(tools->storeXMLCrashReport(m_path.c_str()));
    EXPECT_EQ(1, tools->closes);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crash>\n  <type>SIGSEGV</type>\n", contents());
    EXPECT_EQ(5, tools->writes);

    // The derived class's elements can end the report too.
    struct CFailingExtension : CTestCrashTools {
        bool fileWriteXMLCrashReportExtendedInfo(void*) override { return false; }
    };
    P<CFailingExtension> failing = newObj<CFailingExtension>();
    EXPECT_FALSE(failing->storeXMLCrashReport(m_path.c_str()));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crash>\n  <type>SIGSEGV</type>\n", contents());
}

} // namespace
