// The line format of the text file log, its levels, flushing and its use
// from many threads.
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "chf/run_program.h"
#include "support.h"
#include "zuvo/services/TextFileLog.h"

using namespace logtest;
using zuvo::P;
using zuvo::String;

namespace {

// 09:05:07 UTC on 1970-01-01.
long long const T = 32707000;

// Text with non-ASCII bytes has to go through this helper: a String made straight from a narrow
// literal reads each byte as one Latin-1 character, so the two bytes of a UTF-8 u-umlaut would
// become two characters.
String u8(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// One row holds the log's threshold, one record and the exact bytes it must produce. The time is T
// for each row.
struct LineCase {
    // Becomes part of the gtest name, so it must be unique in the table and use only letters,
    // digits or underscores.
    char const* name;
    int minLevel;
    int level;
    char const* category;
    char const* text;
    char const* expected;  // "" for a dropped record
};

// The rows fix these rules: blanks, tabs and newlines are cut from both ends of the text, but a
// carriage return stays; an inner newline is followed by four spaces; each ] in a category becomes
// _, so a[b]] gives a[b__; an empty category loses its brackets too. Literals are split before the
// e because a hex escape swallows every hex digit that follows it.
LineCase const LineCases[] = {
    {"InfoHasNoLevelWord", 1, 1, "slv", "Started", "09:05:07 [slv] - Started\n"},
    {"Warning", 1, 2, "slv", "Low memory", "09:05:07 [slv] Warning - Low memory\n"},
    {"ErrorWithoutCategory", 1, 3, "", "Failed", "09:05:07 ERROR - Failed\n"},
    {"DebugAndClosingBracket", 0, 0, "a]b", "x", "09:05:07 [a_b] debug - x\n"},
    {"MultiLineIndented", 1, 1, "slv", "  first\nsecond \n", "09:05:07 [slv] - first\n    second\n"},
    {"UnknownLevel", 1, 7, "slv", "odd", "09:05:07 [slv] UnknownLogLevel - odd\n"},
    {"LevelFourIsUnknown", 1, 4, "slv", "odd", "09:05:07 [slv] UnknownLogLevel - odd\n"},
    {"DebugDroppedAtLevelOne", 1, 0, "slv", "x", ""},
    {"NegativeDroppedAtZero", 0, -1, "slv", "x", ""},
    {"NegativeWrittenAtMinusOne", -1, -1, "slv", "x", "09:05:07 [slv] UnknownLogLevel - x\n"},
    {"OpeningBracketKept", 1, 1, "a[b]]", "x", "09:05:07 [a[b__] - x\n"},
    {"BlankText", 1, 1, "slv", " \t\n \n", "09:05:07 [slv] - \n"},
    {"EmptyText", 1, 3, "", "", "09:05:07 ERROR - \n"},
    {"CarriageReturnKept", 1, 1, "slv", "x\r\n", "09:05:07 [slv] - x\r\n"},
    {"InnerTabsAndReturnsKept", 1, 1, "slv", "\ta\tb\r\nc", "09:05:07 [slv] - a\tb\r\n    c\n"},
    {"Utf8WithoutBom", 1, 1, "Gr\xc3\xbc\xc3\x9f" "e", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80",
     "09:05:07 [Gr\xc3\xbc\xc3\x9f" "e] - Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80\n"},
};

class LineFormat : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineFormat, WritesTheRecordAsOneLineInOneWrite) {
    LineCase const& c = GetParam();
    P<CRecordingOutStream> stream = zuvo::newObj<CRecordingOutStream>();
    P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(stream.get(), false);
    // Set before logging, since a new log starts at level 1 and would drop the level 0 and -1 rows
    // that expect a line.
    log->setMinLogLevel(c.minLevel);
    log->log(c.level, u8(c.category), u8(c.text), T);
    EXPECT_EQ(stream->written, c.expected);
    // One write for the whole line, newline included, and none at all for a dropped record, whose
    // expected text starts with the terminating zero.
    EXPECT_EQ(stream->writes, c.expected[0] ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(TextFileLog, LineFormat, ::testing::ValuesIn(LineCases),
                         [](::testing::TestParamInfo<LineCase> const& info) { return info.param.name; });

TEST(TextFileLog, ExplicitTimeWinsOverTheClock) {
    P<CRecordingOutStream> stream = zuvo::newObj<CRecordingOutStream>();
    P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(stream.get(), false);
    // 23:59:59 of some day, then one millisecond before midnight of 1970-01-02.
    log->log(1, "c", "a", 1700006399000LL);
    // Milliseconds are cut, not rounded: 86399999 ms is 86399.999 s, which stays 23:59:59, where
    // rounding up would print 00:00:00.
    log->log(1, "c", "b", 86399999LL);
    EXPECT_EQ(stream->written, "23:59:59 [c] - a\n23:59:59 [c] - b\n");
}

TEST(TextFileLog, ConvenienceOperationsUseTheirLevelAndTheCurrentTime) {
    P<CRecordingOutStream> stream = zuvo::newObj<CRecordingOutStream>();
    P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(stream.get(), false);
    log->setMinLogLevel(0);
    log->logDebug("c", "d");
    log->logInfo("c", "i");
    log->logWarning("c", "w");
    log->logError("c", "e");
    // regex_match must cover the entire output, so this also proves that there are exactly four
    // lines in call order. Only the first line's time is captured.
    std::regex const line(
        "(\\d\\d):(\\d\\d):(\\d\\d) \\[c\\] debug - d\n"
        "\\d\\d:\\d\\d:\\d\\d \\[c\\] - i\n"
        "\\d\\d:\\d\\d:\\d\\d \\[c\\] Warning - w\n"
        "\\d\\d:\\d\\d:\\d\\d \\[c\\] ERROR - e\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(stream->written, match, line)) << stream->written;
    // Not the epoch's time: the clock was asked.
    std::time_t now = std::time(nullptr);
    std::tm parts;
    // UTC matches the TZ that main sets, so both times are in the same zone.
    gmtime_r(&now, &parts);
    int const written = std::stoi(match[1]) * 3600 + std::stoi(match[2]) * 60 + std::stoi(match[3]);
    int const current = parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
    // Adding a day before the modulo handles a midnight between the two readings: written 23:59:58
    // (86398) and current 00:00:01 (1) give 3. A written time ahead of the clock gives a value
    // near 86400 and fails.
    EXPECT_LE((current - written + 86400) % 86400, 5);
}

TEST(TextFileLog, DefaultsAndSettings) {
    P<CRecordingOutStream> stream = zuvo::newObj<CRecordingOutStream>();
    P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(stream.get(), true);
    EXPECT_EQ(log->getMinLogLevel(), 1);
    EXPECT_TRUE(log->getAutoFlush());
    // A log built on a stream has no file to report.
    EXPECT_TRUE(log->getLogFile().isNull());
    log->setMinLogLevel(3);
    log->setAutoFlush(false);
    EXPECT_EQ(log->getMinLogLevel(), 3);
    EXPECT_FALSE(log->getAutoFlush());
    // Level 2 is below the new minimum of 3, so the stream must not be touched.
    log->logWarning("c", "dropped");
    EXPECT_EQ(stream->writes, 0);
}

TEST(TextFileLog, AutoFlushFlushesEveryRecordAndTheEndFlushesOnce) {
    P<CRecordingOutStream> stream = zuvo::newObj<CRecordingOutStream>();
    {
        P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(stream.get(), true);
        log->logInfo("c", "1");
        log->logInfo("c", "2");
        log->logDebug("c", "dropped");
        // Two flushes for three calls: the debug record is below the default level 1 and causes no
        // flush either.
        EXPECT_EQ(stream->flushes, 2);
        log->setAutoFlush(false);
        log->logInfo("c", "3");
        EXPECT_EQ(stream->flushes, 2);
    }
    // Releasing the log at the end of the block adds the third flush, although auto-flush is off
    // by then. The test keeps its own reference to the stream, so the counters can still be read.
    EXPECT_EQ(stream->flushes, 3);
    EXPECT_EQ(stream->writes, 3);
}

TEST(TextFileLog, NullStreamIsRefused) {
    // The refusal must come from the constructor, before there is a log that could accept records.
    EXPECT_THROW(zuvo::newObj<zuvo::CTextFileLog>(static_cast<zuvo::IOutStream*>(nullptr), false),
                 zuvo::CException);
}

TEST(TextFileLog, ThreadsWriteWholeLinesToTheFile) {
    std::string const folder = makeFolder("threads");
    P<zuvo::IURI> file = fileURI(folder + "/log.txt");
    int const Threads = 8;
    int const Records = 10000;
    {
        // The inner block releases the log before the file is read back.
        P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(*file, String("slv"), true);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            // The thread number is copied because the loop changes t while threads run; the log
            // can be captured by reference because all threads are joined before it goes out of
            // scope.
            threads.emplace_back([&log, t] {
                String const category = u8("t" + std::to_string(t));
                for (int r = 0; r < Records; ++r) {
                    log->log(1, category, u8("record " + std::to_string(t) + " " + std::to_string(r) + " \xc3\xbc"), T);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    std::istringstream lines(readFile(folder + "/log.txt"));
    // For each thread, the record number that its next line must carry.
    std::vector<int> next(Threads, 0);
    int count = 0;
    int broken = 0;
    std::string line;
    while (std::getline(lines, line)) {
        ++count;
        int t = -1;
        int r = -1;
        // The starred %*d is matched but not counted, so a good line yields 2. The repeated thread
        // number it skips is checked by the comparison with the full line below.
        if (std::sscanf(line.c_str(), "09:05:07 [t%d] - record %*d %d", &t, &r) != 2 || t < 0 || t >= Threads) {
            ++broken;
            continue;
        }
        // Whole, and each thread's records in their order.
        std::string const expected =
            "09:05:07 [t" + std::to_string(t) + "] - record " + std::to_string(t) + " " + std::to_string(r) + " \xc3\xbc";
        if (line != expected || r != next[static_cast<size_t>(t)]) ++broken;
        // Continues from the record just seen, so one lost record counts as one break: if 5 is
        // missing, 6 is broken, but 7 is fine again.
        next[static_cast<size_t>(t)] = r + 1;
    }
    EXPECT_EQ(count, Threads * Records);
    EXPECT_EQ(broken, 0);
    // Catches records missing at a thread's end, which no later line would reveal.
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(next[static_cast<size_t>(t)], Records);
}

TEST(TextFileLog, FileIsValidUtf8WithoutByteOrderMark) {
    if (!chftest::programOnPath("iconv")) GTEST_SKIP() << "iconv is missing";
    std::string const folder = makeFolder("utf8");
    P<zuvo::IURI> file = fileURI(folder + "/log.txt");
    {
        P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(*file, String("slv"), false);
        log->logInfo(u8("Gr\xc3\xbc\xc3\x9f" "e"), u8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80"));
        // Latin-1 and wide texts come out as UTF-8 too.
        log->logInfo(String("latin"), String("caf\xe9"));
        log->logInfo(String(L"wide"), String(L"\u00e9\u4e2d"));
    }
    std::string const bytes = readFile(folder + "/log.txt");
    // A shorter file would pass the byte order mark check without proving anything.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_NE(bytes.substr(0, 3), "\xef\xbb\xbf");
    // The single Latin-1 byte e9 has become the two bytes c3 a9.
    EXPECT_NE(bytes.find("- caf\xc3\xa9\n"), std::string::npos);
    EXPECT_NE(bytes.find("- \xc3\xa9\xe4\xb8\xad\n"), std::string::npos);
    // Converting UTF-8 to UTF-8 makes iconv a validator: it fails on a malformed sequence and
    // otherwise returns the bytes unchanged.
    chftest::ProgramResult const result =
        chftest::runProgram({"iconv", "-f", "UTF-8", "-t", "UTF-8", folder + "/log.txt"}, folder);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, bytes);
}

} // namespace
