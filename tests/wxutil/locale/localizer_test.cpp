// The program's string localizer as the process-wide one: its table, the
// chain to the next localizer, and lookups from many threads.
#include <atomic>
#include <cwchar>
#include <thread>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "wxutil/MyStringLocalizer.h"
#include "zuvo/core/Errors.h"

using namespace localetest;
using wxutil::CMyStringLocalizer;
using zuvo::P;
using zuvo::String;

namespace {

// Looks keys up in the localizer that the whole process shares, and in instances made beside it.
// These lookups go through the manager to the process-wide table that the packs fill; what the
// table lacks can come from the next localizer in the chain, and the caller's default is the last
// resort. The table and the link to the next localizer outlive a test, so the tests that read
// texts set a language first, and NextLocalizerScope removes the link.
P<zuvo::IStringLocalizer> global() {
    return zuvo::IStringLocalizer::getGlobalInstance();
}

// The pointer is only borrowed: a temporary from global() keeps its reference until the end of the
// full expression that calls this.
std::string lookup(zuvo::IStringLocalizer* localizer, char const* key, char const* defaultText) {
    return utf8(localizer->getLocalString(String(key), String(defaultText)));
}

// Unlinks the next localizer at the end of a test.
struct NextLocalizerScope {
    // A destructor also runs when an ASSERT leaves the test early; a link left behind would answer
    // keys in later tests.
    ~NextLocalizerScope() { global()->setNextStringLocalizer(nullptr); }
};

TEST(MyStringLocalizer, IsTheProcessWideLocalizerOnceRegistered) {
    EXPECT_NE(zuvo::tryCast<CMyStringLocalizer>(global().get()), nullptr);
    // Registered before the first request, as the program does; later is too late.
    EXPECT_THROW(zuvo::IStringLocalizer::setCreationFunction(&wxutil::createGlobalStringLocalizer),
                 zuvo::CInvalidObjectStateError);
    // The creation function makes a new object on each call; only getGlobalInstance keeps one for
    // the process.
    P<zuvo::IStringLocalizer> made = wxutil::createGlobalStringLocalizer();
    EXPECT_NE(zuvo::tryCast<CMyStringLocalizer>(made.get()), nullptr);
    EXPECT_NE(made.get(), global().get());
}

TEST(MyStringLocalizer, BeforeAnyLanguageEveryKeyAnswersItsDefault) {
    // No set offers the empty language, hence false. The call empties the table, so the test does
    // not depend on running before those that load German.
    EXPECT_FALSE(setLanguageWithoutWxCatalogue(""));
    EXPECT_EQ(lookup(global(), "slv.Test.Only", "Only"), "Only");
    EXPECT_EQ(lookup(global(), "id:Cancel", "Cancel"), "Cancel");
    // A nil default comes back as nil rather than as an empty string, so a caller can detect a
    // missing key.
    EXPECT_TRUE(global()->getLocalString(String("slv.Test.Only"), String(zuvo::nil))->isNull());
}

TEST(MyStringLocalizer, AnotherInstanceAnswersFromTheProcessWideTable) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    P<CMyStringLocalizer> second = zuvo::newObj<CMyStringLocalizer>();
    second->setLocalString("slv.Test.Only", "own table");
    second->setLocalString("slv.Test.Own", "own table");
    // The process-wide table has the key, and its text wins over the instance's own entry.
    EXPECT_EQ(lookup(second, "slv.Test.Only", "d"), "nur SleeveForge");
    EXPECT_EQ(lookup(second, "slv.Test.Own", "d"), "d");
    // Its own table is reached only without the manager.
    EXPECT_EQ(utf8(second->getLocalStringNoDelegate("slv.Test.Own", "d")), "own table");
}

TEST(MyStringLocalizer, NextLocalizerAnswersWhatNoProgramPackCarries) {
    // Declared before the first assertion, so that the link is removed on every way out of the
    // test.
    NextLocalizerScope scope;
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    P<zuvo::IStringLocalizer> services = zuvo::newObj<zuvo::CStringLocalizer>();
    services->setLocalString("rar_izoz.Test.Only", "von den Diensten");
    // This key is also in a German pack, so the lookups can show which of the two wins, first with
    // the table filled and then after clear.
    services->setLocalString("slv.Test.Only", "Dienste-Fassung");
    services->setLocalString("id:Services", "Dienste");
    global()->setNextStringLocalizer(services);

    EXPECT_EQ(lookup(global(), "rar_izoz.Test.Only", "d"), "von den Diensten");
    EXPECT_EQ(lookup(global(), "slv.Test.Only", "d"), "nur SleeveForge");
    EXPECT_EQ(lookup(global(), "rar_izoz.Test.Unknown", "d"), "d");
    EXPECT_EQ(lookup(global(), "id:Services", "Services"), "Dienste");
    // The wx-style lookup asks for "id:Services" and so reaches the next localizer too.
    EXPECT_EQ(utf8(manager().getLocalStringWXStyle(L"Services", nullptr)), "Dienste");

    // clear empties the table; the next localizer stays.
    global()->clear();
    // With the pack text gone, the entry that it had hidden in the next localizer comes through.
    EXPECT_EQ(lookup(global(), "slv.Test.Only", "d"), "Dienste-Fassung");
    EXPECT_EQ(lookup(global(), "slv.Test.Both", "d"), "d");
    EXPECT_EQ(lookup(global(), "rar_izoz.Test.Only", "d"), "von den Diensten");
}

// The threads start their lookups together, once all of them run, so that
// their lookups overlap throughout.
TEST(MyStringLocalizer, LookupsFromManyThreads) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    struct Probe {
        String key;
        String defaultText;
        String expected;
    };
    // The probes mix texts found in packs, unknown keys, and an "id:" key with and without its own
    // text as default. All threads read the same String objects at once.
    std::vector<Probe> const probes = {
        {String("slv.Test.Only"), String("d"), String("nur SleeveForge")},
        {String("slv.Test.Both"), String("d"), String("aus wxwidgets")},
        {String("slv.Test.Unknown"), String("d"), String("d")},
        {String("id:Cancel"), String("Cancel"), String("Abbrechen")},
        {String("id:Nothing"), String("Nothing"), String("Nothing")},
        {String("id:Nothing"), String("Else"), String("Else")},
    };
    int const Threads = 8;
    int const Lookups = 10000;
    std::atomic<int> wrong{0};
    std::atomic<int> running{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it. The rest is captured by reference,
        // which holds because all threads are joined before these locals go away.
        threads.emplace_back([&, t] {
            P<zuvo::IStringLocalizer> localizer = global();
            int mistakes = 0;
            ++running;
            while (running.load() < Threads) std::this_thread::yield();
            for (int i = 0; i < Lookups; ++i) {
                // Threads with an odd number make every tenth lookup this way, 1000 of their
                // 10000, so cached and plain lookups overlap.
                if (t % 2 == 1 && i % 10 == 0) {
                    // The wx-style path through the cache.
                    wchar_t const* text = manager().getLocalStringWXStyle(L"Cancel", nullptr);
                    if (!text || std::wcscmp(text, L"Abbrechen") != 0) ++mistakes;
                    continue;
                }
                // Adding t makes threads start at different probes: with six probes, thread 0
                // starts at 0 and thread 5 at 5, while thread 7 starts at 1.
                Probe const& probe = probes[static_cast<size_t>(i + t) % probes.size()];
                if (localizer->getLocalString(probe.key, probe.defaultText) != probe.expected) ++mistakes;
            }
            // Mistakes are counted locally and added once, so that the shared counter does not
            // slow the threads into step during the loop.
            wrong += mistakes;
        });
    }
    // The total is read only after the join, when every thread has added its count.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
