/*
 * Feeds hand-made siginfo_t records to CCrashTools, without real signals, and checks the crash
 * facts, the file calls and the XML report that come out. The usual order is prepare with a base
 * folder, then initCrashInfo, then the getters or storeXMLCrashReport. prepare clears the facts of
 * an earlier crash, and a later initCrashInfo replaces them. Relative file names go to the base
 * folder from prepare, so the tests give it a temporary folder and look at the disk afterwards.
 * File calls report failure by a null handle, false or -1, while a base folder path that is too
 * long makes prepare throw.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/wx/CrashTools.h"

using namespace zuvo;
using namespace crashtest;

namespace {

// The record is zeroed first because the report prints fields that are not set here. On Linux
// si_addr shares a union with si_pid, si_uid and others, so the address given here also shows up
// in those.
siginfo_t signalInfo(int signal, int code, void* address) {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    info.si_signo = signal;
    info.si_code = code;
    info.si_addr = address;
    return info;
}

// Such pointers are only stored, compared and printed; nothing reads through them.
void* address(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

bool writeFile(std::string const& path, std::string const& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts too, because buffered data may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

// Any failure of stat counts as missing, and a folder counts as existing.
bool exists(std::string const& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// ---------------------------------------------------------------- crash facts

struct SCrashCase {
    int signal;
    int code;
    char const* type;
    // Says whether getCrashMemoryAddress must succeed, as codeAddress does for
    // getCrashCodeAddress. No case has both, and signals without a useful address have neither.
    bool memoryAddress;
    bool codeAddress;
};

TEST(CrashTools, InitCrashInfoNamesTheCrashAndKeepsTheAddressItHas) {
    // A code without a text of its own falls back to the text of its signal, as BUS_ADRERR and
    // FPE_FLTOVF do. A signal without a text gives "unknown".
    SCrashCase const cases[] = {
        {SIGSEGV, SEGV_MAPERR, "access violation", true, false},
        {SIGBUS, BUS_ADRALN, "access violation (invalid address alignment)", true, false},
        {SIGBUS, BUS_ADRERR, "access violation", true, false},
        {SIGFPE, FPE_INTDIV, "invalid arithmetic operation (integer divide by zero)", false, true},
        {SIGFPE, FPE_FLTDIV, "invalid arithmetic operation (floating point divide by zero)", false, true},
        {SIGFPE, FPE_FLTOVF, "invalid arithmetic operation", false, true},
        {SIGILL, ILL_ILLOPC, "illegal instruction", false, true},
        {SIGQUIT, SI_USER, "terminal quit signal", false, false},
        {SIGABRT, SI_TKILL, "process abort signal", false, false},
        {SIGSYS, 1, "bad system call", false, false},
        {SIGTRAP, TRAP_BRKPT, "unknown", false, false},
        {SIGTERM, SI_USER, "unknown", false, false},
    };
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    // Before the first crash the type is an empty string and not null.
    EXPECT_STREQ("", tools->getCrashTypeString());
    for (SCrashCase const& c : cases) {
        SCOPED_TRACE(c.type);
        // A crash with both kinds of address before, so that stale flags show.
        siginfo_t before = signalInfo(SIGSEGV, SEGV_MAPERR, address(0x10));
        tools->initCrashInfo(&before);
        before = signalInfo(SIGFPE, FPE_INTDIV, address(0x20));
        tools->initCrashInfo(&before);

        // The address is set for all signals, also for those where it means nothing, so the
        // getters have to decide by the signal and not by the value.
        siginfo_t info = signalInfo(c.signal, c.code, address(0xdead0));
        tools->initCrashInfo(&info);
        EXPECT_STREQ(c.type, tools->getCrashTypeString());
        // A marker: a getter that returns false must leave its argument alone. For SIGQUIT both
        // getters refuse and seen stays at 1, although the record holds 0xdead0.
        void* seen = address(1);
        EXPECT_EQ(c.memoryAddress, tools->getCrashMemoryAddress(seen));
        EXPECT_EQ(c.memoryAddress ? address(0xdead0) : address(1), seen);
        seen = address(1);
        EXPECT_EQ(c.codeAddress, tools->getCrashCodeAddress(seen));
        EXPECT_EQ(c.codeAddress ? address(0xdead0) : address(1), seen);
    }
    // Nothing about modules on this platform.
    void* base = nullptr;
    EXPECT_EQ(nullptr, tools->getCrashModuleName());
    EXPECT_EQ(nullptr, tools->getCrashModulePath());
    EXPECT_FALSE(tools->getCrashModuleBaseAddress(base));
}

TEST(CrashTools, PrepareClearsTheCrashFacts) {
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    siginfo_t info = signalInfo(SIGSEGV, SEGV_MAPERR, address(0x40));
    tools->initCrashInfo(&info);
    // One tools object serves many frames in turn, so the facts of one crash must not be visible
    // in the next. A null base folder is allowed.
    tools->prepare(nullptr);
    void* seen = nullptr;
    EXPECT_STREQ("", tools->getCrashTypeString());
    EXPECT_FALSE(tools->getCrashMemoryAddress(seen));
    EXPECT_FALSE(tools->getCrashCodeAddress(seen));
}

// ---------------------------------------------------------------- files

TEST(CrashTools, RelativeNamesOpenInTheBaseFolder) {
    CTempFolder folder;
    CTempFolder other;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));

    void* handle = tools->fileOpen("report.xml", ICrashTools::OpenReadWriteTruncate);
    ASSERT_NE(nullptr, handle);
    EXPECT_TRUE(tools->fileWrite(handle, "abc", 3));
    tools->fileClose(handle);
    struct stat st;
    ASSERT_EQ(0, ::stat((folder.path() + "/report.xml").c_str(), &st));
    // Only the owner may read or write the file. The umask can remove bits but not add them: a
    // creation mode of 0666 would give 0644 under the usual umask of 022 and fail here.
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    EXPECT_EQ(3, st.st_size);

    // An absolute name is opened as it is.
    std::string absolute = other.path() + "/x";
    ASSERT_TRUE(writeFile(absolute, "xyz"));
    handle = tools->fileOpen(absolute.c_str(), ICrashTools::OpenRead);
    ASSERT_NE(nullptr, handle);
    // Zeroed and larger than the file, so the three bytes read are followed by a zero and can be
    // compared as a string.
    char buffer[8] = {};
    EXPECT_EQ(3, tools->fileRead(handle, buffer, sizeof buffer));
    EXPECT_STREQ("xyz", buffer);
    // The end of the file gives 0, which differs from the -1 of a failed read.
    EXPECT_EQ(0, tools->fileRead(handle, buffer, sizeof buffer));
    tools->fileClose(handle);

    // Opening for reading only creates nothing.
    EXPECT_EQ(nullptr, tools->fileOpen("missing", ICrashTools::OpenRead));
    // Lists the whole folder, so a file created by the failed open would show up here.
    EXPECT_EQ(std::vector<std::string>{"report.xml"}, folder.names());
}

TEST(CrashTools, RefusedOpensTouchNothing) {
    CTempFolder folder;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    std::string base = folder.path() + "/";
    tools->prepare(folderURI(base));

    // Numbers that name no open type are refused, not treated as one of the known modes.
    EXPECT_EQ(nullptr, tools->fileOpen("report.xml", static_cast<ICrashTools::OpenType>(3)));
    EXPECT_EQ(nullptr, tools->fileOpen("report.xml", static_cast<ICrashTools::OpenType>(-1)));
    EXPECT_EQ(nullptr, tools->fileOpen(nullptr, ICrashTools::OpenReadWrite));
    // One byte too long for the path buffer behind the base folder.
    std::string tooLong(static_cast<size_t>(wx::CCrashTools::PathBufferSize - static_cast<int>(base.size())), 'r');
    // Base folder and name together fill exactly PathBufferSize bytes, which leaves no room for
    // the terminating zero.
    EXPECT_EQ(nullptr, tools->fileOpen(tooLong.c_str(), ICrashTools::OpenReadWriteTruncate));
    EXPECT_TRUE(folder.names().empty());

    // The buffer still serves normal names.
    void* handle = tools->fileOpen("after", ICrashTools::OpenReadWrite);
    EXPECT_NE(nullptr, handle);
    tools->fileClose(handle);
    EXPECT_TRUE(exists(base + "after"));
}

TEST(CrashTools, WithoutBaseFolderRelativeNamesOpenInTheWorkingFolder) {
    CTempFolder folder;
    char previous[4096];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    ASSERT_EQ(0, ::chdir(folder.path().c_str()));
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));
    tools->prepare(nullptr);
    void* handle = tools->fileOpen("here.txt", ICrashTools::OpenReadWrite);
    // The handle is checked only further down; closing a null one is allowed.
    tools->fileClose(handle);
    // The working folder belongs to the whole process, so it is put back before the checks.
    ASSERT_EQ(0, ::chdir(previous));
    EXPECT_NE(nullptr, handle);
    EXPECT_TRUE(exists(folder.path() + "/here.txt"));
}

TEST(CrashTools, BaseFolderPathsUpTo9000BytesAreTaken) {
    CTempFolder folder;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));

    // The slash and 8999 letters make exactly 9000 bytes, the longest path that is taken.
    std::string longest = "/" + std::string(8999, 'd');
    // No such folder exists, so prepare must accept the path without looking for it on disk.
    EXPECT_NO_THROW(tools->prepare(folderURI(longest)));
    // Back to a real folder, and before initCrashInfo, because prepare would clear the facts that
    // are checked at the end.
    tools->prepare(folderURI(folder.path() + "/"));
    siginfo_t info = signalInfo(SIGSEGV, SEGV_MAPERR, address(0x40));
    tools->initCrashInfo(&info);

    // One byte over the limit. prepare has to check the length before it clears or overwrites
    // anything; otherwise the facts and the folder checked after the catch would be lost.
    std::string tooLong = "/" + std::string(9000, 'd');
    // Written out in place of EXPECT_THROW because the text of the error is checked as well.
    try {
        tools->prepare(folderURI(tooLong));
        FAIL() << "no error";
    } catch (CInvalidArgError const& e) {
        EXPECT_EQ("An invalid argument was passed to method 'unspecified method' of '': CCrashTools baseFolderPath",
                  utf8(e.getText()));
    }
    // Nothing changed: the crash facts stay and relative names still go to the folder.
    EXPECT_STREQ("access violation", tools->getCrashTypeString());
    void* handle = tools->fileOpen("kept", ICrashTools::OpenReadWrite);
    tools->fileClose(handle);
    EXPECT_TRUE(exists(folder.path() + "/kept"));
}

TEST(CrashTools, FileOperationsWorkOnRawDescriptors) {
    CTempFolder folder;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));
    void* handle = tools->fileOpen("data", ICrashTools::OpenReadWrite);
    ASSERT_NE(nullptr, handle);
    EXPECT_TRUE(tools->fileWrite(handle, "0123456789", 10));
    EXPECT_EQ(10, tools->fileGetPosition(handle));
    EXPECT_TRUE(tools->fileSeek(handle, 3));
    // Asking for the length must not move the position: the file has 10 bytes and the position
    // stays at 3. The next read of 3 bytes therefore gives "345" and ends at 6.
    EXPECT_EQ(10, tools->fileGetLength(handle));
    EXPECT_EQ(3, tools->fileGetPosition(handle));
    char buffer[4] = {};
    EXPECT_EQ(3, tools->fileRead(handle, buffer, 3));
    EXPECT_STREQ("345", buffer);
    // A refused seek leaves the position at 6, where the read ended.
    EXPECT_FALSE(tools->fileSeek(handle, -1));
    EXPECT_EQ(6, tools->fileGetPosition(handle));
    tools->fileClose(handle);

    // OpenReadWrite keeps the contents, OpenReadWriteTruncate empties the file.
    handle = tools->fileOpen("data", ICrashTools::OpenReadWrite);
    EXPECT_EQ(10, tools->fileGetLength(handle));
    tools->fileClose(handle);
    handle = tools->fileOpen("data", ICrashTools::OpenReadWriteTruncate);
    // Truncating happens at the open itself, before anything is written.
    EXPECT_EQ(0, tools->fileGetLength(handle));
    tools->fileClose(handle);

    // A file opened for reading refuses writes.
    handle = tools->fileOpen("data", ICrashTools::OpenRead);
    EXPECT_FALSE(tools->fileWrite(handle, "x", 1));
    tools->fileClose(handle);
}

TEST(CrashTools, TheNullHandleFailsEverywhere) {
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    char buffer[4];
    // Calls that return a number fail with -1, because 0 is a valid count, position and length.
    EXPECT_EQ(-1, tools->fileRead(nullptr, buffer, 4));
    EXPECT_FALSE(tools->fileWrite(nullptr, "x", 1));
    EXPECT_FALSE(tools->fileSeek(nullptr, 0));
    EXPECT_EQ(-1, tools->fileGetPosition(nullptr));
    EXPECT_EQ(-1, tools->fileGetLength(nullptr));
    tools->fileClose(nullptr);
}

TEST(CrashTools, DescriptorZeroIsAHandleToo) {
    CTempFolder folder;
    std::string base = folder.path() + "/";
    // In a child process, because closing descriptor 0 takes away the standard input of the whole
    // process.
    SChildEnd end = runInChild([&] {
        P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
        tools->prepare(folderURI(base));
        ::close(0);
        // open() returns the lowest free descriptor, which is 0 now. A handle that was just the
        // descriptor turned into a pointer would be null here and look like a failed open.
        void* handle = tools->fileOpen("zero", ICrashTools::OpenReadWrite);
        if (!handle) return 1;
        if (!tools->fileWrite(handle, "0", 1)) return 2;
        tools->fileClose(handle);
        return 0;
    });
    EXPECT_EQ(0, end.result);
    EXPECT_EQ("0", readFile(base + "zero"));
}

// ---------------------------------------------------------------- report

std::string intLine(char const* name, long long value) {
    char line[128];
    // Two spaces of indent and one element to a line, as the report writes them. Negative values
    // keep their sign.
    std::snprintf(line, sizeof line, "  <%s>%lld</%s>\n", name, value, name);
    return line;
}

std::string pointerLine(char const* name, void* value) {
    char line[128];
    // Pads to at least eight hex digits: 0x40 becomes 0x00000040, while longer values keep all
    // their digits.
    std::snprintf(line, sizeof line, "  <%s>0x%08" PRIxPTR "</%s>\n", name, reinterpret_cast<uintptr_t>(value), name);
    return line;
}

TEST(CrashTools, TheReportHoldsTheCrashAndTheRawSignalInformation) {
    CTempFolder folder;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));
    // The address shares its bytes with other fields: on 64-bit little-endian Linux si_pid reads
    // back as 4660, which is 0x1234, and si_uid as 0. The expected lines below are therefore taken
    // from the record and not written as constants.
    siginfo_t info = signalInfo(SIGSEGV, SEGV_MAPERR, address(0x1234));
    info.si_errno = 5;
    tools->initCrashInfo(&info);
    ASSERT_TRUE(tools->storeXMLCrashReport("report.xml"));

    // Linux keeps several fields in one union: each line shows what the record holds.
    std::string expected = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<crash>\n" +
                           "  <type>access violation</type>\n" + "  <memAddress>0x00001234</memAddress>\n" +
                           intLine("WX_signo", SIGSEGV) + intLine("WX_code", SEGV_MAPERR) +
                           "  <WX_addr>0x00001234</WX_addr>\n" + intLine("WX_errno", 5) +
                           intLine("WX_pid", static_cast<int32_t>(info.si_pid)) +
                           intLine("WX_uid", static_cast<int32_t>(info.si_uid)) +
                           intLine("WX_status", static_cast<int32_t>(info.si_status)) +
                           intLine("WX_band", static_cast<int32_t>(info.si_band)) +
                           pointerLine("WX_value_ptr", info.si_value.sival_ptr) +
                           intLine("WX_value_int", info.si_value.sival_int) + "</crash>\n";
    std::string path = folder.path() + "/report.xml";
    // Compares the whole file, so the order and spacing of the lines are checked along with the
    // values.
    EXPECT_EQ(expected, readFile(path));
    EXPECT_EQ(0, runProgram({"xmllint", "--noout", path}));
}

TEST(CrashTools, TheReportOfASentSignalShowsSenderAndNegativeCode) {
    CTempFolder folder;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));
    // Filled by hand, since signalInfo would write si_addr, which lies over the sender fields set
    // here.
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    info.si_signo = SIGTRAP;
    info.si_code = SI_TKILL;
    info.si_pid = 77;
    info.si_uid = 1000;
    tools->initCrashInfo(&info);
    ASSERT_TRUE(tools->storeXMLCrashReport("sent.xml"));
    std::string report = readFile(folder.path() + "/sent.xml");
    for (std::string const& line : {std::string("<crash>\n  <type>unknown</type>\n  <WX_signo>5</WX_signo>\n"),
                                    std::string("  <WX_code>-6</WX_code>\n"), std::string("  <WX_pid>77</WX_pid>\n"),
                                    std::string("  <WX_uid>1000</WX_uid>\n")}) {
        EXPECT_NE(std::string::npos, report.find(line)) << line;
    }
    // The text ends the memAddress and codeAddress tags but not WX_addr. SIGTRAP gives neither
    // address, although the sender's numbers lie where si_addr would be.
    EXPECT_EQ(std::string::npos, report.find("Address>"));
    EXPECT_EQ(0, runProgram({"xmllint", "--noout", folder.path() + "/sent.xml"}));
}

TEST(CrashTools, AFailingWriteEndsTheReport) {
    CTempFolder folder;
    P<wx::CCrashTools> tools = newObj<wx::CCrashTools>();
    tools->prepare(folderURI(folder.path() + "/"));
    // OpenRead creates nothing, so the file has to be made first.
    void* handle = tools->fileOpen("empty", ICrashTools::OpenReadWrite);
    tools->fileClose(handle);
    // A descriptor opened only for reading makes the writes fail without needing a full disk.
    handle = tools->fileOpen("empty", ICrashTools::OpenRead);
    // Both writers take an open handle and must report the failed write to their caller.
    EXPECT_FALSE(tools->fileWriteXMLCrashReportExtendedInfo(handle));
    EXPECT_FALSE(tools->fileWriteXMLCrashReport(handle, true));
    tools->fileClose(handle);
}

} // namespace
