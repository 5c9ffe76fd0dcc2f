// Saves in place of a file that several users and computers share. A
// colleague's journal of a save that did not finish never comes back over a
// save finished since, and the word by which a save tells its content, which
// any colleague may set, retires none; a computer of this host name that
// started apart from this one counts as another computer; another computer's
// save never mixes its bytes with a save here, and one that ended holds no
// save up. After every sequence the file holds one whole version that a save
// reported, and no save that reported success is lost untold.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/wx/disk/share_support.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace disktest;

// The name of the path's last part; "-" for none.
std::string nameOf(std::string const& path) {
    return path.empty() ? std::string("-") : path.substr(path.rfind('/') + 1);
}

// As "ACTION PATH" asks (SAFEFILE_LOOK), as the user SAFEFILE_AS and on the
// machine SAFEFILE_MACHINE (each when set), without locks with
// SAFEFILE_SYSTEM "remote"; the file reads whole when it holds one letter.
// "find" tells "copy C host H ignored I others O retired R remote M on MH"
// (each path's name, "-" for none; the counts), "restore" the found journal
// put back, "restored ERRNO", "forge" the word of a finished save set to the
// file's digest, "forged ERRNO", "discard" the remote journal removed,
// "discarded ERRNO", "tidy" the file's stale temporaries removed, "tidied
// all".
// A journal is offered only where its content holds one letter too. Tells
// the saves' steps.
TEST(Child, DISABLED_LookAtJournals) {
    char const* request = getenv("SAFEFILE_LOOK");
    ASSERT_NE(nullptr, request);
    char action[16], path[PATH_MAX];
    ASSERT_EQ(2, std::sscanf(request, "%15s %4095s", action, path));
    becomeRequestedMachine();
    becomeRequestedUser();
    char const* system = getenv("SAFEFILE_SYSTEM");
    if (system != nullptr && std::strcmp(system, "remote") == 0)
        zuvo::setLocalFileSystemForTests([](int) { return false; });
    zuvo::setSaveStepForTests([](char const* step) {
        std::printf("step %s\n", step);
        std::fflush(stdout);
    });
    if (std::strcmp(action, "forge") == 0) {
        int const fd = open(path, O_RDONLY | O_CLOEXEC);
        std::string digest;
        int error = fd >= 0 && zuvo::digestOfFile(fd, digest) ? 0 : EIO;
        std::string text;
        char pair[3];
        for (unsigned char c : digest) {
            std::snprintf(pair, sizeof pair, "%02x", c);
            text += pair;
        }
        if (error == 0 && fsetxattr(fd, "user.zuvo.saved", text.data(), text.size(), 0) != 0) error = errno;
        if (fd >= 0) close(fd);
        std::printf("forged %d\n", error);
    } else if (std::strcmp(action, "tidy") == 0) {
        zuvo::removeStaleTemporaries(path);
        std::printf("tidied all\n");
    } else {
        zuvo::SUnfinishedSave found;
        bool const offered = zuvo::findUnfinishedSave(path, found, &holdsOneLetter, &keptHoldsOneLetter);
        if (std::strcmp(action, "find") == 0) {
            std::printf("copy %s host %s ignored %zu others %zu retired %zu remote %s on %s\n",
                        nameOf(found.copy).c_str(), found.host.empty() ? "-" : found.host.c_str(),
                        found.ignored.size(), found.others.size(), found.retired.size(),
                        nameOf(found.remoteCopy).c_str(), found.remoteHost.empty() ? "-" : found.remoteHost.c_str());
        } else if (std::strcmp(action, "restore") == 0) {
            std::printf("restored %d\n", offered ? zuvo::restoreUnfinishedSave(path, found) : ENOENT);
        } else {
            std::printf("discarded %d\n", zuvo::discardRemoteSave(path, found));
        }
    }
    std::fflush(stdout);
    // No leak check and no tidying as another user or machine.
    _exit(0);
}

std::string lookAs(std::string const& user, std::string const& action, std::string const& path) {
    return look({"SAFEFILE_AS=" + user}, action, path);
}

std::string saveAsUser(std::string const& user, std::string const& path, size_t length, char letter) {
    return save({"SAFEFILE_AS=" + user}, path, length, letter);
}

// A save as the user cut short at the step (killed there).
void saveCutShortAs(std::string const& user, std::string const& path, size_t length, char letter, char const* stop) {
    std::unique_ptr<CChild> child = saveChild({"SAFEFILE_AS=" + user}, path, length, letter, stop, "local");
    ASSERT_TRUE(child->waitStopped()) << child->output();
    child->killNow();
}

// Whether user attributes can be set in the scratch folder.
bool hasUserAttributes() {
    std::string const probe = makeFolder("probe") + "/file";
    writeFile(probe, "");
    return setxattr(probe.c_str(), "user.zuvo.probe", "1", 1, 0) == 0;
}

// Carol's file "project.slvprj" of the first content in the folder, which
// becomes her group's with the mode given; the file is open to the group.
std::string makeCarolsFile(std::string const& folder, unsigned int group, mode_t folderMode) {
    EXPECT_EQ(0, chown(folder.c_str(), carol, group));
    EXPECT_EQ(0, chmod(folder.c_str(), folderMode));
    std::string const path = folder + "/project.slvprj";
    writeFile(path, firstContent);
    EXPECT_EQ(0, chown(path.c_str(), carol, group));
    EXPECT_EQ(0, chmod(path.c_str(), 0664));
    return path;
}

} // namespace

// Carol's project in a group folder, written in place by Alice and Bob of her
// group (neither can give a new file Carol's ownership). Bob's save ends
// right after making its journal (the file still whole) or in mid-write;
// Alice, told of his journal as his, saves. Bob's journal then guards
// nothing: his open is never offered it (it is retired, and he is told), and
// his next save keeps Alice's version, not his older one, while it writes.
// Nothing is left beside the file.
TEST(SharedFile, AColleaguesUnfinishedSaveNeverComesBackOverALaterFinishedOne) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    if (!hasUserAttributes()) GTEST_SKIP() << "no user attributes here";
    openScratchToOthers();
    struct SCase {
        char const* moment; // where Bob's save ends
        std::string then;   // what Bob does after Alice's save
    } const cases[] = {{"copied", "open"}, {"half", "open"}, {"half", "save cut short"}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.moment) + ", then " + c.then);
        std::string const folder = makeFolder("group");
        std::string const path = makeCarolsFile(folder, team, 02775);
        std::string const aliceInTeam = std::to_string(alice) + " " + std::to_string(team);
        std::string const bobInTeam = std::to_string(bob) + " " + std::to_string(team);
        std::string const bobs = folder + "/.project.slvprj.bak";

        saveCutShortAs(bobInTeam, path, 100, 'b', c.moment);
        ASSERT_EQ(static_cast<long>(bob), ownerOf(bobs));
        EXPECT_EQ("copy - host - ignored 0 others 1 retired 0 remote - on -", lookAs(aliceInTeam, "find", path));
        std::string const alices(200, 'a');
        EXPECT_EQ("saved 0", saveAsUser(aliceInTeam, path, alices.size(), 'a'));
        EXPECT_EQ(alices, readFile(path));
        // His: her save could neither take it over nor remove it.
        EXPECT_EQ(static_cast<long>(bob), ownerOf(bobs));

        if (c.then == "open") {
            EXPECT_EQ("copy - host - ignored 0 others 0 retired 1 remote - on -", lookAs(bobInTeam, "find", path));
            EXPECT_EQ(-1, ownerOf(bobs));
            EXPECT_EQ("restored 2", lookAs(bobInTeam, "restore", path));
        } else {
            // His next save cut short in turn keeps her version, beside his
            // older journal (her word that she finished is no proof).
            saveCutShortAs(bobInTeam, path, 100, 'c', "half");
            std::vector<std::string> const names = listFolder(folder);
            ASSERT_EQ(3u, names.size());
            std::string const newer = names[0] == ".project.slvprj.bak" ? names[1] : names[0];
            EXPECT_EQ(alices, journalContent(folder + "/" + newer));
            EXPECT_EQ(firstContent, journalContent(bobs));
            EXPECT_EQ("copy " + newer + " host - ignored 0 others 0 retired 0 remote - on -",
                      lookAs(bobInTeam, "find", path));
            EXPECT_EQ("restored 0", lookAs(bobInTeam, "restore", path));
        }
        EXPECT_EQ(alices, readFile(path));
        EXPECT_EQ("saved 0", saveAsUser(bobInTeam, path, 300, 'b'));
        EXPECT_EQ("saved 0", saveAsUser(aliceInTeam, path, 400, 'a'));
        EXPECT_EQ(std::string(400, 'a'), readFile(path));
        EXPECT_EQ("copy - host - ignored 0 others 0 retired 0 remote - on -", lookAs(bobInTeam, "find", path));
        EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
        struct stat info;
        ASSERT_EQ(0, stat(path.c_str(), &info));
        EXPECT_EQ(carol, info.st_uid);
        EXPECT_EQ(team, info.st_gid);
        EXPECT_EQ(0664u, info.st_mode & 07777);
    }
}

// In a group folder with the sticky bit, Bob's in-place save of Carol's file
// ends in mid-write; Alice, who can neither read nor remove his journal,
// sets the word of a finished save to the damaged file's digest. Bob's open
// offers his journal all the same, here and where no lock works, and puts
// the first version back (where no lock works, the folder lets only Carol
// replace her file: refused there, it is put back where locks work); his
// save completes over the damaged file and leaves nothing; cut short, it
// keeps the damaged content beside his journal, which his open never offers
// (it does not read whole, whatever the word says): his first journal is
// offered and puts the first version back, and the newer one then guards
// nothing (retired at the next open).
TEST(SharedFile, AForgedWordOfAFinishedSaveRetiresNoJournal) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    if (!hasUserAttributes()) GTEST_SKIP() << "no user attributes here";
    openScratchToOthers();
    struct SCase {
        char const* place;
        char const* then;
    } const cases[] = {{"local", "open"}, {"local", "save"}, {"local", "save cut short"}, {"seam", "open"},
                       {"fuse", "open"}};
    for (SCase const& c : cases) {
        std::string const then = c.then;
        SCOPED_TRACE(std::string(c.place) + ", then " + then);
        CSharePlace place(c.place, "forged");
        if (!place.ready()) {
            std::printf("[ SKIPPED  ] %s: %s\n", c.place, place.why().c_str());
            continue;
        }
        std::string const folder = place.server();
        std::string const path = makeCarolsFile(folder, nogroup, 03775);
        std::string const client = place.client() + "/project.slvprj";
        std::vector<std::string> const here = {std::string("SAFEFILE_AS=") + bobAs,
                                               std::string("SAFEFILE_SYSTEM=") + place.clientSystem()};
        std::string const bobs = folder + "/.project.slvprj.bak";
        saveCutShortAs(bobAs, path, 100, 'b', "half");
        std::string const damaged = readFile(path);
        ASSERT_NE(firstContent, damaged);
        EXPECT_EQ("forged 0", look({std::string("SAFEFILE_AS=") + aliceAs}, "forge", client));
        EXPECT_EQ(static_cast<long>(bob), ownerOf(bobs));
        if (then == "open") {
            EXPECT_EQ("copy .project.slvprj.bak host - ignored 0 others 0 retired 0 remote - on -",
                      look(here, "find", client));
            if (place.kind() != "local") {
                EXPECT_EQ("restored " + std::to_string(ENOLCK), look(here, "restore", client));
                EXPECT_EQ(damaged, readFile(path));
            }
            EXPECT_EQ("restored 0", lookAs(bobAs, "restore", path));
            EXPECT_EQ(firstContent, readFile(path));
        } else if (then == "save") {
            EXPECT_EQ("saved 0", saveAsUser(bobAs, path, 300, 'c'));
            EXPECT_EQ(std::string(300, 'c'), readFile(path));
        } else {
            saveCutShortAs(bobAs, path, 100, 'c', "half");
            std::vector<std::string> const names = listFolder(folder);
            ASSERT_EQ(3u, names.size());
            std::string const newer = names[0] == ".project.slvprj.bak" ? names[1] : names[0];
            EXPECT_EQ(damaged, journalContent(folder + "/" + newer));
            EXPECT_EQ("copy .project.slvprj.bak host - ignored 0 others 0 retired 0 remote - on -",
                      lookAs(bobAs, "find", path));
            EXPECT_EQ("restored 0", lookAs(bobAs, "restore", path));
            EXPECT_EQ(firstContent, readFile(path));
            EXPECT_EQ(damaged, journalContent(folder + "/" + newer));
            EXPECT_EQ("copy - host - ignored 0 others 0 retired 1 remote - on -", lookAs(bobAs, "find", path));
        }
        EXPECT_EQ("copy - host - ignored 0 others 0 retired 0 remote - on -", look(here, "find", client));
        EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, namesIn(folder));
    }
}

// A colleague's file at the journal's plain name pushes a save's journal to
// another name; the file names it. Once the plain name is free again, the
// journal is still found (the folder is not read then), offered and put
// back.
TEST(SharedFile, AJournalUnderAnotherNameIsFoundByTheNameTheFileGivesIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    if (!hasUserAttributes()) GTEST_SKIP() << "no user attributes here";
    openScratchToOthers();
    std::string const folder = makeFolder("pushed");
    ASSERT_EQ(0, chmod(folder.c_str(), 01777));
    std::string const path = folder + "/project.slvprj";
    std::string const plain = folder + "/.project.slvprj.bak";
    writeFile(path, firstContent);
    ASSERT_EQ(0, chown(path.c_str(), carol, nogroup));
    ASSERT_EQ(0, chmod(path.c_str(), 0666));
    std::string const bobAlone = std::to_string(bob) + " " + std::to_string(bob);
    {
        CChild planter("Plant", "SAFEFILE_PLANT=65531 65531 file " + plain + " " + path);
        ASSERT_TRUE(planter.waitStopped()) << planter.output();
        planter.killNow();
    }
    saveCutShortAs(bobAlone, path, 100, 'b', "half");
    std::vector<std::string> const names = listFolder(folder);
    ASSERT_EQ(3u, names.size());
    std::string const pushed = names[0] == ".project.slvprj.bak" ? names[1] : names[0];
    EXPECT_EQ(0u, pushed.find(".project.slvprj.")) << pushed;
    EXPECT_EQ(static_cast<long>(bob), ownerOf(folder + "/" + pushed));
    ASSERT_EQ(0, unlink(plain.c_str()));
    EXPECT_EQ("copy " + pushed + " host - ignored 0 others 0 retired 0 remote - on -",
              lookAs(bobAlone, "find", path));
    EXPECT_EQ("restored 0", lookAs(bobAlone, "restore", path));
    EXPECT_EQ(firstContent, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
}

namespace {

// What stands for a second computer that serves the shared folder (its
// saves run where locks work, in place) while this one saves where no lock
// works (the seam, or the real user-space file system over that folder).
struct SComputer {
    char const* system; // "seam" or "fuse"
    char const* player; // "namespace": a host-name and mount namespace with
                        // a boot id of its own; "record": its journal's
                        // record rewritten to another machine's
    char const* host;   // empty: this computer's name
};

std::string thisHostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// Rewrites the host and boot words of the journal's record.
void setRecordMachine(std::string const& journal, std::string const& host, std::string const& boot) {
    std::string bytes = readFile(journal);
    ASSERT_LE(512u, bytes.size());
    std::string record = bytes.substr(bytes.size() - 512);
    size_t const by = record.find("\nby ");
    ASSERT_NE(std::string::npos, by);
    size_t const start = record.find(' ', by + 4) + 1;
    size_t const end = record.find(' ', record.find(' ', start) + 1);
    record.replace(start, end - start, host + " " + boot);
    record.resize(record.find_last_not_of(' ', 510) + 1);
    record.resize(511, ' ');
    record += '\n';
    bytes.replace(bytes.size() - 512, 512, record);
    int const fd = open(journal.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_LE(0, fd);
    ASSERT_EQ(0, zuvo::writeAllBytes(fd, bytes.data(), bytes.size()));
    close(fd);
}

SComputer const computers[] = {
    {"seam", "namespace", ""},
    {"seam", "record", ""},
    {"fuse", "namespace", ""},
    {"fuse", "record", "other-pc"},
};

std::string traceOf(SComputer const& computer) {
    return std::string(computer.system) + ", " + computer.player + ", " +
           (computer.host[0] != '\0' ? computer.host : "this host name");
}

// Carol's file in a shared folder of her group, saved by Bob on the second
// computer and here, while it lives.
class CSharedFile {
public:
    explicit CSharedFile(SComputer const& computer)
        : m_computer(computer), m_place(computer.system, "computers"),
          m_host(computer.host[0] != '\0' ? std::string(computer.host) : thisHostName()) {
        if (!m_place.ready()) return;
        makeCarolsFile(m_place.server(), nogroup, 02775);
        m_server = m_place.server() + "/project.slvprj";
        m_client = m_place.client() + "/project.slvprj";
    }

    bool ready() const { return m_place.ready(); }
    std::string const& why() const { return m_place.why(); }
    // Carol's file of the first content again (a save by a new file made it
    // its saver's).
    void reset() { makeCarolsFile(m_place.server(), nogroup, 02775); }
    // The file as the second computer sees it, and as this one does.
    std::string const& server() const { return m_server; }
    std::string const& client() const { return m_client; }
    std::string journal() const { return m_place.server() + "/.project.slvprj.bak"; }
    std::string const& host() const { return m_host; }
    std::vector<std::string> names() const { return namesIn(m_place.server()); }
    std::string locks() const { return m_place.locks(); }

    // Bob's variables here: his, and without locks where the seam plays them.
    std::vector<std::string> here() const {
        return {std::string("SAFEFILE_AS=") + bobAs,
                std::string("SAFEFILE_SYSTEM=") + m_place.clientSystem()};
    }
    char const* clientSystem() const { return m_place.clientSystem(); }

    // Bob's save of LENGTH bytes of LETTER on the second computer, stopped at
    // the step; null (with the reason in `why`) where it cannot be played.
    std::unique_ptr<CChild> saveElsewhere(size_t length, char letter, char const* stop, std::string& why) {
        std::vector<std::string> variables = {std::string("SAFEFILE_AS=") + bobAs};
        if (std::strcmp(m_computer.player, "namespace") == 0) variables.push_back(machineNamed(m_host));
        std::unique_ptr<CChild> child = saveChild(variables, m_server, length, letter, stop, "local");
        if (!child->waitStopped()) {
            why = child->output().find("no namespace") != std::string::npos
                      ? "no host-name and mount namespace can be made here"
                      : "the save did not stop: " + child->output();
            return nullptr;
        }
        if (std::strcmp(m_computer.player, "record") == 0) {
            std::string const boot = readFile(otherBootFile());
            setRecordMachine(journal(), m_host, boot.substr(0, boot.find('\n')));
        }
        return child;
    }

private:
    SComputer m_computer;
    CSharePlace m_place;
    std::string m_host;
    std::string m_server;
    std::string m_client;
};

} // namespace

// Bob's save on a second computer of this host name but another start (or of
// another name), where locks work, is cut short in mid-write. Here, where no
// lock works, his open offers its journal only with that computer named;
// putting it back waits for it and, once it has finished, writes nothing. A
// save here, while the second computer's runs, replaces the file whole at
// once; that save, going on, writes no byte into it and does not report
// success. No lock is asked for here.
TEST(SharedFile, AComputerOfThisNameThatStartedApartIsAnotherComputer) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    openScratchToOthers();
    for (SComputer const& computer : computers) {
        SCOPED_TRACE(traceOf(computer));
        CSharedFile file(computer);
        if (!file.ready()) {
            std::printf("[ SKIPPED  ] %s: %s\n", traceOf(computer).c_str(), file.why().c_str());
            continue;
        }
        std::string why;
        std::unique_ptr<CChild> other = file.saveElsewhere(2000, 'r', "half", why);
        if (!other) {
            std::printf("[ SKIPPED  ] %s: %s\n", traceOf(computer).c_str(), why.c_str());
            continue;
        }
        EXPECT_EQ("copy .project.slvprj.bak host " + file.host() + " ignored 0 others 0 retired 0 remote - on -",
                  look(file.here(), "find", file.client()));
        {
            std::unique_ptr<CChild> restore = lookChild(file.here(), "restore", file.client());
            ASSERT_TRUE(restore->readUntil("step waiting")) << restore->output();
            other->signal(SIGCONT);
            EXPECT_EQ(0, other->finish());
            EXPECT_EQ("saved 0", lineOf(other->output(), "saved ")) << other->output();
            EXPECT_EQ(0, restore->finish());
            EXPECT_EQ("restored " + std::to_string(ESTALE), lineOf(restore->output(), "restored "));
        }
        EXPECT_EQ(std::string(2000, 'r'), readFile(file.client()));

        // A save here while the other computer's runs.
        other = file.saveElsewhere(1500, 's', "half", why);
        ASSERT_TRUE(other) << why;
        std::string steps;
        EXPECT_EQ("saved 0", save(file.here(), file.client(), 1000, 'h', file.clientSystem(), &steps));
        EXPECT_EQ(std::string::npos, steps.find("step waiting")) << steps;
        other->signal(SIGCONT);
        EXPECT_EQ(0, other->finish());
        EXPECT_EQ("saved " + std::to_string(ESTALE), lineOf(other->output(), "saved ")) << other->output();
        EXPECT_EQ(std::string(1000, 'h'), readFile(file.client()));
        EXPECT_EQ("copy - host - ignored 0 others 0 retired 0 remote - on -", look(file.here(), "find", file.client()));
        EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, file.names());
        EXPECT_EQ("", file.locks());
    }
}

// Bob's save on a second computer ends right after making its journal (the
// file whole, as it was). Here, where no lock works, his open names that
// computer and lets him remove the journal; a save here replaces the file
// whole at once, and the journal, which then guards a file that is gone,
// goes with a later save once it has been left alone for a while. Nothing is
// left beside the file.
TEST(SharedFile, AnotherComputersDeadSaveHoldsNoSaveUp) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    openScratchToOthers();
    for (SComputer const& computer : computers) {
        SCOPED_TRACE(traceOf(computer));
        CSharedFile file(computer);
        if (!file.ready()) {
            std::printf("[ SKIPPED  ] %s: %s\n", traceOf(computer).c_str(), file.why().c_str());
            continue;
        }
        for (std::string const then : {"save", "remove"}) {
            SCOPED_TRACE(then);
            file.reset();
            std::string why;
            std::unique_ptr<CChild> other = file.saveElsewhere(100, 'd', "copied", why);
            if (!other) {
                std::printf("[ SKIPPED  ] %s: %s\n", traceOf(computer).c_str(), why.c_str());
                break;
            }
            other->killNow();
            std::string const whole = readFile(file.client());
            EXPECT_EQ(whole, journalContent(file.journal()));
            EXPECT_EQ("copy - host - ignored 0 others 0 retired 0 remote .project.slvprj.bak on " + file.host(),
                      look(file.here(), "find", file.client()));
            EXPECT_EQ(whole, readFile(file.client()));
            std::string steps;
            if (then == "remove") {
                EXPECT_EQ("discarded 0", look(file.here(), "discard", file.client()));
                EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, file.names());
            }
            EXPECT_EQ("saved 0", save(file.here(), file.client(), 200, 'n', file.clientSystem(), &steps));
            EXPECT_EQ(std::string::npos, steps.find("step waiting")) << steps;
            EXPECT_EQ(std::string(200, 'n'), readFile(file.client()));
            if (then == "save") {
                // It guards the file that was replaced: no longer this one's.
                EXPECT_EQ("copy - host - ignored 1 others 0 retired 0 remote - on -",
                          look(file.here(), "find", file.client()));
                age(file.journal(), 600);
                EXPECT_EQ("saved 0", save(file.here(), file.client(), 300, 'n', file.clientSystem()));
            }
            EXPECT_EQ("copy - host - ignored 0 others 0 retired 0 remote - on -",
                      look(file.here(), "find", file.client()));
            EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, file.names());
        }
        EXPECT_EQ("", file.locks());
    }
}
