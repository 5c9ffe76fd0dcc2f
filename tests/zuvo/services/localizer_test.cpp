// The string localizer: its table, its chain and its use from several threads.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"

using namespace zuvo;
using services_test::str;
using services_test::utf8;

namespace {

struct StringLocalizer : ::testing::Test {
    P<CStringLocalizer> first = newObj<CStringLocalizer>();
    P<CStringLocalizer> next = newObj<CStringLocalizer>();

    std::string get(IStringLocalizer* localizer, char const* key, char const* defaultText = "default") {
        return utf8(localizer->getLocalString(str(key), str(defaultText)));
    }
};

TEST_F(StringLocalizer, OwnTextThenNextThenDefault) {
    first->setNextStringLocalizer(next);
    first->setLocalString(str("own"), str("first's"));
    next->setLocalString(str("own"), str("next's"));
    next->setLocalString(str("chained"), str("from next"));
    next->setLocalString(str("empty"), str("from next"));
    first->setLocalString(str("empty"), str(""));

    struct Case {
        char const* key;
        char const* expected;
    };
    for (Case const& c : {Case{"own", "first's"}, Case{"chained", "from next"}, Case{"empty", ""},
                          Case{"missing", "default"}, Case{"OWN", "default"}, Case{"Chained", "default"}}) {
        EXPECT_EQ(get(first, c.key), c.expected) << c.key;
    }
}

TEST_F(StringLocalizer, KeysDifferingInCaseAreDifferentKeys) {
    first->setLocalString(str("k"), str("lower"));
    first->setLocalString(str("K"), str("upper"));
    EXPECT_EQ(get(first, "k"), "lower");
    EXPECT_EQ(get(first, "K"), "upper");
}

TEST_F(StringLocalizer, TheLastTextSetWins) {
    first->setLocalString(str("k"), str("one"));
    first->setLocalString(str("k"), str("two"));
    EXPECT_EQ(get(first, "k"), "two");
}

TEST_F(StringLocalizer, TheDefaultComesBackItself) {
    String defaultText = str("shared");
    String answer = first->getLocalString(str("missing"), defaultText);
    EXPECT_EQ(answer.get(), defaultText.get());
    EXPECT_TRUE(first->getLocalString(str("missing"), String(nil))->isNull());
    first->setNextStringLocalizer(next);
    EXPECT_EQ(first->getLocalString(str("missing"), defaultText).get(), defaultText.get());
    EXPECT_TRUE(first->getLocalString(str("missing"), String(nil))->isNull());

    // Stored texts are shared, not copied.
    String stored = str("stored");
    first->setLocalString(str("k"), stored);
    EXPECT_EQ(first->getLocalString(str("k"), String(nil)).get(), stored.get());
}

TEST_F(StringLocalizer, ClearKeepsTheChain) {
    first->setNextStringLocalizer(next);
    first->setLocalString(str("k"), str("first's"));
    next->setLocalString(str("k"), str("next's"));
    first->clear();
    EXPECT_EQ(get(first, "k"), "next's");
    next->clear();
    EXPECT_EQ(get(first, "k"), "default");
}

TEST_F(StringLocalizer, LinksAreReplacedAndReleased) {
    first->setNextStringLocalizer(next);
    EXPECT_EQ(next->getRefCount(), 2);
    P<CStringLocalizer> other = newObj<CStringLocalizer>();
    other->setLocalString(str("k"), str("other's"));
    first->setNextStringLocalizer(other);
    EXPECT_EQ(next->getRefCount(), 1);
    EXPECT_EQ(get(first, "k"), "other's");
    first->setNextStringLocalizer(nullptr);
    EXPECT_EQ(other->getRefCount(), 1);
    EXPECT_EQ(get(first, "k"), "default");
    EXPECT_THROW(first->setNextStringLocalizer(first), CInvalidArgError);
}

TEST_F(StringLocalizer, LinksThatCloseALoopAreRefused) {
    P<CStringLocalizer> third = newObj<CStringLocalizer>();
    first->setNextStringLocalizer(next);
    next->setNextStringLocalizer(third);
    EXPECT_THROW(third->setNextStringLocalizer(first), CInvalidArgError);
    EXPECT_THROW(next->setNextStringLocalizer(next), CInvalidArgError);
    // The links stay as they were.
    third->setLocalString(str("k"), str("third's"));
    EXPECT_EQ(get(first, "k"), "third's");
    EXPECT_EQ(get(third, "missing"), "default");
}

// Hands every lookup to another localizer.
class CForwarding : public CObject, public virtual IStringLocalizer {
public:
    String getLocalString(String const& key, String const& defaultText) const override {
        return target->getLocalString(key, defaultText);
    }
    P<IStringLocalizer> target;
};

TEST_F(StringLocalizer, ALookupComingBackThroughAnotherKindEndsWithTheDefault) {
    P<CForwarding> forwarding = newObj<CForwarding>();
    forwarding->target = first;
    first->setNextStringLocalizer(forwarding);
    first->setLocalString(str("k"), str("first's"));
    EXPECT_EQ(get(first, "k"), "first's");
    EXPECT_EQ(get(first, "missing"), "default");
    EXPECT_EQ(get(forwarding, "missing"), "default");
    // Break the cycle of references.
    forwarding->target = nullptr;
}

// A subclass that answers its own keys and passes the rest to the base lookup
// with a null default.
class CProgramLocalizer : public CStringLocalizer {
public:
    String getLocalString(String const& key, String const& defaultText) const override {
        if (key->equals("program.key", 0, -1)) return String(L"program's");
        String found = CStringLocalizer::getLocalString(key, String(nil));
        return found->isNull() ? defaultText : found;
    }
};

TEST_F(StringLocalizer, ASubclassAnswersThroughTheChain) {
    P<CProgramLocalizer> program = newObj<CProgramLocalizer>();
    first->setNextStringLocalizer(program);
    program->setLocalString(str("table"), str("from table"));
    EXPECT_EQ(get(first, "program.key"), "program's");
    EXPECT_EQ(get(first, "table"), "from table");
    EXPECT_EQ(get(first, "missing"), "default");
}

// An interface-only localizer keeps working: the changing operations say so.
class CAnswering : public CObject, public virtual IStringLocalizer {
public:
    String getLocalString(String const& key, String const&) const override { return key; }
};

TEST_F(StringLocalizer, ALocalizerThatOnlyAnswers) {
    P<IStringLocalizer> answering = newObj<CAnswering>();
    EXPECT_THROW(answering->clear(), CMethodNotImplementedError);
    EXPECT_THROW(answering->setLocalString(str("k"), str("t")), CMethodNotImplementedError);
    EXPECT_THROW(answering->setNextStringLocalizer(nullptr), CMethodNotImplementedError);
    first->setNextStringLocalizer(answering);
    EXPECT_EQ(get(first, "echo"), "echo");
}

TEST(StringLocalizerThreads, LookupsWhileAnotherThreadSetsTexts) {
    P<CStringLocalizer> first = newObj<CStringLocalizer>();
    P<CStringLocalizer> next = newObj<CStringLocalizer>();
    first->setNextStringLocalizer(next);
    next->setLocalString(str("shared"), str("next's"));
    std::vector<String> keys;
    for (int i = 0; i < 20; ++i) keys.push_back(str(("key" + std::to_string(i)).c_str()));
    String defaultText = str("default");

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread writer([&] {
        for (int round = 0; round < 200; ++round) {
            for (String const& key : keys) first->setLocalString(key, str("text"));
            if (round % 20 == 0) first->clear();
            next->setLocalString(str("shared"), str("next's"));
        }
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&] {
            do {
                for (String const& key : keys) {
                    std::string text = utf8(first->getLocalString(key, defaultText));
                    if (text != "text" && text != "default") ++wrong;
                }
                if (utf8(first->getLocalString(str("shared"), defaultText)) != "next's") ++wrong;
            } while (!stop);
        });
    }
    writer.join();
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(GlobalStringLocalizer, TheLibraryMakesAPlainLocalizer) {
    P<IStringLocalizer> made = createGlobalStringLocalizer();
    EXPECT_NE(nullptr, dynamic_cast<CStringLocalizer*>(made.get()));
    P<IStringLocalizer>& global = IStringLocalizer::getGlobalInstance();
    ASSERT_NE(nullptr, dynamic_cast<CStringLocalizer*>(global.get()));
    EXPECT_EQ(utf8(global->getLocalString(str("zuvo.Test.Unset"), str("unset"))), "unset");
}

} // namespace
