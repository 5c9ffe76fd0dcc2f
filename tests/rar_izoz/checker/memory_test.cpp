// The parsed tree of a channel's answer goes once its messages are taken:
// three checks of large answers, the first as large as the fetch takes,
// leave resident memory where the second left it, while the messages keep
// what they need.
#include <unistd.h>

#include <fstream>
#include <tinyxml.h>

#include "checker_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocator interface (g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using checktest::CCheckServer;
using checktest::CCheckSetup;
using checktest::info;
using checktest::messageList;
using rar_izoz::CChannelChecker;
using zuvo::P;

// The memory the process holds: under a sanitizer the allocator's bytes in
// use (its quarantine and the pages earlier tests of the process touched made
// resident memory swing by hundreds of MiB in a shuffled run), else the
// resident memory.
long long residentBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
#endif
}

struct AnswerMemory : ::testing::Test {
    void SetUp() override { wintest::startServices(); }
};

// One news message among elements the reader passes over, 4 KiB short of
// `bytes`.
std::string newsAmongElements(size_t bytes) {
    std::string const news = info(1, "effect=\"darken\"");
    std::string filler;
    std::string const element = "<x a=\"1\"/>";
    size_t const room = bytes - 4096 - news.size();
    filler.reserve(room);
    while (filler.size() + element.size() <= room) filler += element;
    return messageList(news + filler);
}

// The first answer is just below the fetch's 16 MiB, the largest it reads;
// the two after it are of 2 MiB, whose tree, kept, would hold 65 MiB (a tree
// holds about 32 times its answer: a kept tree of the 16 MiB answer grew the
// allocator's bytes by 524 MiB a check). The bound is 8 times the answer, as
// 128 MiB was for three answers of 16 MiB.
TEST_F(AnswerMemory, ThreeLargeAnswersDoNotGrowResidentMemory) {
    CCheckSetup setup({"big"}, "", rar_izoz::CConfigManager::FlagIgnoreDelay | rar_izoz::CConfigManager::FlagSilent);
    std::string const largest = checktest::bodyFile(setup.stores.scratch, "largest.xml", newsAmongElements(16u << 20));
    std::string const large = checktest::bodyFile(setup.stores.scratch, "large.xml", newsAmongElements(2u << 20));
    CCheckServer server(checktest::Routes{{"/largest", checktest::body(largest)}, {"/large", checktest::body(large)}});
    ASSERT_GT(server.port(), 0);

    // The checkers and their messages stay alive throughout.
    std::vector<P<CChannelChecker>> checkers;
    std::vector<long long> resident;
    for (int round = 0; round < 3; ++round) {
        setup.route("big", server.url(round == 0 ? "/largest" : "/large"));
        checkers.push_back(setup.checker());
        ASSERT_EQ(0, checkers.back()->execute(nullptr, 0)) << round;
        ASSERT_EQ(1, checkers.back()->getMessageCount());
        resident.push_back(residentBytes());
    }
    long long const mib = 1 << 20;
    RecordProperty("ResidentMiB", std::to_string(resident[0] / mib) + " " + std::to_string(resident[1] / mib) + " " +
                                      std::to_string(resident[2] / mib));
    EXPECT_LT(resident[2] - resident[1], 16 * mib)
        << resident[0] / mib << " -> " << resident[1] / mib << " -> " << resident[2] / mib << " MiB";

    // Each message still has its element, its html and its attributes.
    for (P<CChannelChecker> const& checker : checkers) {
        P<rar_izoz::CMessage> message = checker->getMessage(0);
        ASSERT_TRUE(message->getXmlElement());
        EXPECT_STREQ("info", message->getXmlElement()->Value());
        ASSERT_TRUE(message->getHtmlElement());
        TiXmlElement* body = message->getHtmlElement()->FirstChildElement("body");
        ASSERT_TRUE(body);
        EXPECT_STREQ("News 1", body->GetText());
        EXPECT_EQ(rar_izoz::CMessage::EffectDarken, message->getEffect());
    }
}

} // namespace
