// The process manager over fake process factories.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/ProcessManager.h"
#include "zuvo/containers/ValueList.h"

using namespace zuvo;
using services_test::str;
using services_test::utf8;

namespace {

// A process that is already over with exit code 0, so a test can be handed one without launching
// anything. The tests compare only its identity or check it for null.
class CFakeProcess : public CObject, public virtual IProcess {
public:
    bool hasTerminated() const override { return true; }
    int getExitCode() const override { return 0; }
};

// Serves (or declines) every request and writes down what it was given.
class CFakeFactory : public CObject, public virtual IProcessFactory {
public:
    // The journal is passed by pointer but kept as a reference, so it must not be null and must
    // outlive the factory. Factories made by the fixture share one journal, which is how a test
    // sees the order in which they were asked.
    CFakeFactory(std::string id, std::vector<std::string>* journal, bool serves)
        : m_id(std::move(id)), m_journal(*journal), m_serves(serves) {}

    PT<IProcess> tryCreateProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> folder,
                                  TConstOptArg<IValueList> options) override {
        m_journal.push_back(m_id + ":" + utf8(program.toString()) + ":" + utf8(arguments));
        // Plain pointers without a reference: they serve to compare identity while the caller
        // still holds the objects.
        lastFolder = folder.get();
        lastOptions = options.get();
        if (action) action();
        if (!m_serves) return nullptr;
        started = newObj<CFakeProcess>();
        return started;
    }
    // Leaves an entry ending in ":create", which lets a test prove that the manager went through
    // tryCreateProcess instead.
    PT<IProcess> createProcess(IURI const&, String const&, TConstOptArg<IURI>, TConstOptArg<IValueList>) override {
        m_journal.push_back(m_id + ":create");
        return nullptr;
    }

    // Keeps the last process handed out, so a test can check that the manager returned this very
    // object and not another one.
    P<IProcess> started;
    IURI const* lastFolder = nullptr;
    IValueList const* lastOptions = nullptr;
    std::function<void()> action;

private:
    std::string m_id;
    std::vector<std::string>& m_journal;
    bool m_serves;
};

struct ProcessManager : ::testing::Test {
    std::vector<std::string> journal;
    P<CProcessManager> manager = newObj<CProcessManager>();
    P<IURI> program = newObj<CURI>(str("file:///opt/setup.sh"));

    P<CFakeFactory> factory(char const* id, bool serves) { return newObj<CFakeFactory>(id, &journal, serves); }
    PT<IProcess> start() { return manager->tryCreateProcess(*program, str("-q"), nil, nil); }
};

TEST_F(ProcessManager, WithoutAFactoryNothingStarts) {
    EXPECT_TRUE(start().isNull());
    try {
        manager->createProcess(*program, str("-q"), nil, nil);
        FAIL() << "no error";
    } catch (CURITypeNotSupportedError const& error) {
        // The error carries the URI twice, inside its text and as an object, and both must name
        // the program that was asked for.
        EXPECT_EQ(utf8(error.getText()), "This type of URI ('file:///opt/setup.sh') is not supported.");
        ASSERT_FALSE(error.getURIImpl().isNull());
        EXPECT_EQ(utf8(error.getURIImpl()->toString()), "file:///opt/setup.sh");
    }
}

TEST_F(ProcessManager, TheFirstFactoryAddedThatServesWins) {
    P<CFakeFactory> declining = factory("D", false);
    P<CFakeFactory> first = factory("1", true);
    P<CFakeFactory> second = factory("2", true);
    manager->addProcessFactory(declining);
    manager->addProcessFactory(first);
    manager->addProcessFactory(second);
    P<IURI> folder = newObj<CURI>(str("file:///opt/"));
    P<IValueList> options = newObj<CValueList>(false);
    // "D" is asked and declines, "1" serves, and the walk ends there. The journal therefore has
    // two entries and none from "2".
    P<IProcess> process = manager->createProcess(*program, str("-q"), folder, options);
    EXPECT_EQ(process.get(), first->started.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"D:file:///opt/setup.sh:-q", "1:file:///opt/setup.sh:-q"}));
    // Folder and options must reach the factories as the same objects, the declining one included.
    EXPECT_EQ(declining->lastFolder, folder.get());
    EXPECT_EQ(declining->lastOptions, options.get());
    EXPECT_EQ(first->lastFolder, folder.get());
}

TEST_F(ProcessManager, ADecliningFactoryAddedTwiceIsAskedTwice) {
    P<CFakeFactory> declining = factory("D", false);
    manager->addProcessFactory(declining);
    // The manager keeps one entry per addition, so one request asks "D" twice. A single removal
    // takes out one entry, and the next request asks it once.
    manager->addProcessFactory(declining);
    EXPECT_TRUE(start().isNull());
    EXPECT_EQ(journal.size(), 2u);
    manager->removeProcessFactory(declining);
    journal.clear();
    // With no factory serving, createProcess throws where tryCreateProcess returns null, but it
    // still asks the remaining entry first.
    EXPECT_THROW(manager->createProcess(*program, str("-q"), nil, nil), CURITypeNotSupportedError);
    EXPECT_EQ(journal.size(), 1u);
    // A factory's own createProcess is never called.
    for (std::string const& entry : journal) EXPECT_EQ(entry.find(":create"), std::string::npos);
}

TEST_F(ProcessManager, RemovalKeepsTheOrderOfTheRest) {
    P<CFakeFactory> a = factory("A", false);
    P<CFakeFactory> b = factory("B", false);
    P<CFakeFactory> c = factory("C", false);
    for (CFakeFactory* f : {a.get(), b.get(), c.get()}) manager->addProcessFactory(f);
    manager->removeProcessFactory(a);
    // Removing a factory that was not added, and adding or removing null, must pass silently and
    // leave the list "B", "C" as it is.
    manager->removeProcessFactory(factory("stranger", true));
    manager->removeProcessFactory(nullptr);
    manager->addProcessFactory(nullptr);
    start();
    EXPECT_EQ(journal, (std::vector<std::string>{"B:file:///opt/setup.sh:-q", "C:file:///opt/setup.sh:-q"}));
    // Only the local pointer is left, so the manager gave back its reference on removal.
    EXPECT_EQ(a->getRefCount(), 1);
}

TEST_F(ProcessManager, AFailingFactoryStopsTheRequest) {
    P<CFakeFactory> failing = factory("F", true);
    P<CFakeFactory> later = factory("L", true);
    // The exception passes through the manager to the caller. It does not count as declining, so
    // "L" is not asked and the journal stays at one entry.
    failing->action = [] { throw CError(String(L"cannot start"), nil); };
    manager->addProcessFactory(failing);
    manager->addProcessFactory(later);
    EXPECT_THROW(start(), CError);
    EXPECT_EQ(journal.size(), 1u);
    // The lock was given back.
    failing->action = nullptr;
    EXPECT_FALSE(start().isNull());
}

TEST_F(ProcessManager, AFactoryCallingBackIsRefused) {
    P<CFakeFactory> echo = factory("E", false);
    manager->addProcessFactory(echo);
    // A manager added to itself would ask itself for ever.
    manager->addProcessFactory(manager);
    int refused = 0;
    // The first refusal is caught here, so "E" goes on to decline and the walk reaches the
    // manager's own entry. That nested request is refused too, and its exception is the one that
    // leaves start().
    echo->action = [&] {
        try {
            manager->addProcessFactory(echo);
        } catch (CInvalidObjectStateError const&) {
            ++refused;
        }
    };
    EXPECT_THROW(start(), CInvalidObjectStateError);
    EXPECT_EQ(refused, 1);
    echo->action = nullptr;
    manager->removeProcessFactory(manager);
    EXPECT_TRUE(start().isNull());
}

TEST_F(ProcessManager, ManyThreadsStartAndRegister) {
    // The factories have no lock of their own, yet four threads make "D" and "S" write to their
    // journals. The test depends on the manager running one request at a time.
    P<CFakeFactory> serving = factory("S", true);
    serving->action = nullptr;
    std::vector<std::string> ignored;
    std::vector<std::thread> threads;
    std::atomic<int> started{0};
    manager->addProcessFactory(newObj<CFakeFactory>("D", &ignored, false));
    manager->addProcessFactory(serving);
    // "S" was added before any "M", so it serves each request whatever the other threads register
    // meanwhile: 4 threads times 100 rounds gives 400.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            std::vector<std::string> own;
            P<CFakeFactory> mine = newObj<CFakeFactory>("M", &own, false);
            for (int i = 0; i < 100; ++i) {
                manager->addProcessFactory(mine);
                if (!start().isNull()) ++started;
                manager->removeProcessFactory(mine);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(started.load(), 400);
}

} // namespace
