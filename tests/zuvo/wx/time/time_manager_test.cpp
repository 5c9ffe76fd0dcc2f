/*
 * Checks the global time manager: how it breaks instants into local calendar fields, how
 * microsecond input relates to millisecond input, what its clock reads and which operations throw.
 * The breakdown tests pin the process's time zone with a CZone, call breakDown, and turn the
 * result into one line of text with fields. That line is compared with a literal or with what the
 * date command prints, so both sides must keep the same layout character for character. TZ belongs
 * to the whole process, so a zone lasts only as long as its CZone's scope.
 */
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "zuvo/core/Exception.h"
#include "zuvo/wx/TimeManager.h"

using namespace zuvo;

namespace {

typedef ITimeManager::TimeInfo TimeInfo;

// Sets TZ for the lifetime of the object.
class CZone {
public:
    explicit CZone(char const* zone) {
        char const* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        // Copied before setenv runs, which may invalidate the pointer getenv returned.
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        // The C library reads TZ again here; localtime_r, for one, need not do so itself.
        tzset();
    }
    ~CZone() {
        if (m_hadOld) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            // An unset TZ means the system's zone while an empty one means UTC, so the two are
            // restored differently.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_hadOld;
    std::string m_old;
};

std::string fields(TimeInfo const& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d w%d s%lld", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.weekday, static_cast<long long>(t.subSecond));
    return text;
}

TimeInfo breakDown(long long millis) {
    TimeInfo info{};
    ITimeManager::getGlobalInstance()->getLocalTimeInfoFromMillis(info, millis);
    return info;
}

// What date(1) makes of the instant in the zone of TZ.
std::string byDateCommand(long long seconds) {
    std::string command = "date -d @" + std::to_string(seconds) + " '+%Y-%m-%d %H:%M:%S w%w s0'";
    // The child inherits TZ from the environment, so the caller's CZone must still be alive here.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "date did not run";
    char line[128] = {};
    char* got = std::fgets(line, sizeof line, pipe);
    pclose(pipe);
    // Null means date wrote nothing, for example because it refused its arguments; the empty
    // result then fails the comparison.
    std::string result = got ? got : "";
    while (!result.empty() && result.back() == '\n') result.pop_back();
    return result;
}

TEST(TimeManager, GlobalInstanceIsThePlatformsOne) {
    EXPECT_NE(nullptr, dynamic_cast<wx::CTimeManager*>(ITimeManager::getGlobalInstance().get()));
}

TEST(TimeManager, LocalBreakdownInFixedZones) {
    struct Row {
        char const* zone;
        long long millis;
        char const* expected;
    };
    // POSIX zone strings such as EST5 (five hours behind UTC) need no zone database. Truncation
    // shows in 1999, which gives second 1, and in -1, which gives second 0 where flooring would
    // give 23:59:59 of the day before.
    Row const rows[] = {
        {"UTC0", 0, "1970-01-01 00:00:00 w4 s0"},
        {"UTC0", -1, "1970-01-01 00:00:00 w4 s0"},  // toward zero, not down
        {"UTC0", 999, "1970-01-01 00:00:00 w4 s0"},
        {"UTC0", 1999, "1970-01-01 00:00:01 w4 s0"},
        {"UTC0", -1000, "1969-12-31 23:59:59 w3 s0"},
        {"EST5", 0, "1969-12-31 19:00:00 w3 s0"},
        {"EST5", -1, "1969-12-31 19:00:00 w3 s0"},
        {"UTC0", 2147483647000LL, "2038-01-19 03:14:07 w2 s0"},
        {"UTC0", 2147483648000LL, "2038-01-19 03:14:08 w2 s0"},  // past 32-bit seconds
        {"UTC0", -2147483648000LL, "1901-12-13 20:45:52 w5 s0"},
        {"UTC0", 951782400000LL, "2000-02-29 00:00:00 w2 s0"},
    };
    for (Row const& row : rows) {
        CZone zone(row.zone);
        EXPECT_EQ(row.expected, fields(breakDown(row.millis))) << row.zone << " " << row.millis;
    }
}

TEST(TimeManager, LocalBreakdownAgreesWithTheSystem) {
    // The change in Berlin: 1711846799 is 01:59:59 there and 1711846800 already 03:00:00.
    long long const seconds[] = {
        2208988800LL + 190 * 86400 + 3723,  // a summer day of 2040
        2208988800LL + 31 * 86400,          // a winter day of 2040
        -1577923200LL,                      // 1920
        1711846799LL, 1711846800LL,         // around a change to summer time
        4102444799LL,                       // the last second of 2099
    };
    for (char const* zoneName : {"Europe/Berlin", "America/New_York", "UTC0"}) {
        CZone zone(zoneName);
        for (long long s : seconds) {
            // The milliseconds within the second do not count (cut toward zero).
            long long millis = s * 1000 + (s >= 0 ? 999 : -999);
            // For s = -1577923200 the input is -1577923200999, which truncates back to s.
            EXPECT_EQ(byDateCommand(s), fields(breakDown(millis))) << zoneName << " " << s;
        }
    }
}

TEST(TimeManager, MicrosecondsAreMillisecondsCutTowardZero) {
    CZone zone("Europe/Berlin");
    P<ITimeManager> time = ITimeManager::getGlobalInstance();
    for (long long micros : {0LL, -1LL, -1999999LL, 999LL, 1000000LL, 1234567890123456LL, -987654321098765LL}) {
        TimeInfo fromMicros{};
        time->getLocalTimeInfoFromMicros(fromMicros, micros);
        // C++ division also cuts toward zero: -1 becomes 0 and -1999999 becomes -1999, which is
        // second -1.
        EXPECT_EQ(fields(breakDown(micros / 1000)), fields(fromMicros)) << micros;
    }
}

TEST(TimeManager, ExtremeInstantsAreNoFailure) {
    CZone zone("UTC0");
    // LLONG_MAX milliseconds are about 292 million years, so the year still fits an int.
    EXPECT_GT(breakDown(LLONG_MAX).year, 200000000);
    EXPECT_LT(breakDown(LLONG_MIN).year, -200000000);
}

TEST(TimeManager, CurrentTime) {
    P<ITimeManager> time = ITimeManager::getGlobalInstance();
    auto const systemMillis = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The system's clock read around the manager's: its readings lie between.
    long long const systemBefore = systemMillis();
    long long before = time->getTimeMillis();
    long long micros = time->getTimeMicros();
    long long after = time->getTimeMillis();
    long long const systemAfter = systemMillis();
    // The reading comes in whole milliseconds; a finer one could exceed after * 1000 within the
    // same millisecond and fail the check below.
    EXPECT_EQ(0, micros % 1000);
    EXPECT_LE(before * 1000, micros);
    EXPECT_LE(micros, after * 1000);
    EXPECT_LE(systemBefore, before);
    EXPECT_LE(after, systemAfter);
}

TEST(TimeManager, OperationsNotOffered) {
    P<ITimeManager> time = ITimeManager::getGlobalInstance();
    TimeInfo info{};
    EXPECT_THROW(time->getUTCTimeInfoFromMillis(info, 0), CMethodNotImplementedError);
    EXPECT_THROW(time->getUTCTimeInfoFromMicros(info, 0), CMethodNotImplementedError);
    EXPECT_THROW(time->getTimeZoneDeltaMicros(), CMethodNotImplementedError);
    EXPECT_THROW(time->getLocalTimeDeltaMicros(0), CMethodNotImplementedError);
    EXPECT_THROW(time->utcToLocalTimeMicros(0), CMethodNotImplementedError);
    EXPECT_THROW(time->localTimeToUTCMicros(0), CMethodNotImplementedError);
    EXPECT_THROW(time->timeToString(0), CMethodNotImplementedError);
    EXPECT_THROW(time->dateTimeToString(0), CMethodNotImplementedError);
    // Caught by hand rather than with EXPECT_THROW, because the text of the exception is checked
    // too.
    try {
        time->dateToString(0);
        ADD_FAILURE() << "dateToString returned";
    } catch (CMethodNotImplementedError const& e) {
        String text = toWCharZ(e.getText());
        EXPECT_STREQ(L"Method not implemented (): unspecified method.",
                     reinterpret_cast<wchar_t const*>(text->getData()));
    }
}

} // namespace
