// Saves where no lock works (a network or user-space file system, played by
// the seam or by the real user-space file system over a folder of the
// machine's own): a file is only ever replaced whole, so that saves at once,
// or one that was paused and goes on, leave one whole version, the last; a
// file that a new file could not take the place of is refused before
// anything is written. Users and computers are played by other ids and
// namespaces.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/wx/disk/share_support.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace disktest;

// The file "project.slvprj" of the first content in the folder, of the
// owner, group and mode given; the folder becomes its owner's (Carol's
// unless told) and the group's, of its mode.
std::string makeFile(std::string const& folder, mode_t folderMode, unsigned int owner, unsigned int group,
                     mode_t mode, unsigned int folderOwner = carol) {
    EXPECT_EQ(0, chown(folder.c_str(), folderOwner, group));
    EXPECT_EQ(0, chmod(folder.c_str(), folderMode));
    std::string const path = folder + "/project.slvprj";
    writeFile(path, firstContent);
    EXPECT_EQ(0, chown(path.c_str(), owner, group));
    EXPECT_EQ(0, chmod(path.c_str(), mode));
    return path;
}

// Sets the last change of the temporaries in the folder that many seconds
// back.
void ageTemporaries(std::string const& folder, int seconds) {
    for (std::string const& name : listFolder(folder)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) age(folder + "/" + name, seconds);
    }
}

std::string aclOfFile(std::string const& path) {
    char value[4096];
    ssize_t const size = getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(size));
}

char const* const shares[] = {"seam", "fuse"};

// Saves the text over the file; "saved ERRNO parted N", N the other names
// the save parted it from.
std::string savedParting(std::string const& path, std::string const& text) {
    unsigned long long parted = 99;
    int const error = zuvo::replaceFile(
        path, [&text](int fd) { return zuvo::writeAllBytes(fd, text.data(), text.size()); }, &parted);
    return "saved " + std::to_string(error) + " parted " + std::to_string(parted);
}

// The inode of what has the name; 0 when nothing has.
unsigned long long inodeOf(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_ino) : 0;
}

} // namespace

// Where no lock works, a file of two names is never written in place: its
// save replaces it whole, by a new file, which parts it from its other name
// (that keeps the content it had) and tells so, once; so does putting back
// the journal that a save where locks work left (offered at once: this
// computer's save, whose process is gone). No lock is asked for.
TEST(WhereNoLockWorks, AFileOfTwoNamesIsReplacedWholeAndItsOtherNameKeepsWhatItHad) {
    for (char const* kind : shares) {
        SCOPED_TRACE(kind);
        CSharePlace place(kind, "two-names");
        if (!place.ready()) {
            std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
            continue;
        }
        std::string const path = place.client() + "/project.slvprj";
        std::string const link = place.client() + "/link.slvprj";
        writeFile(place.server() + "/project.slvprj", firstContent);
        ASSERT_EQ(0, ::link((place.server() + "/project.slvprj").c_str(), (place.server() + "/link.slvprj").c_str()));
        std::vector<std::string> const names = {"link.slvprj", "project.slvprj"};

        std::string const saved(200, 's');
        EXPECT_EQ("saved 0 parted 1", savedParting(path, saved));
        EXPECT_EQ(saved, readFile(path));
        EXPECT_EQ(firstContent, readFile(link));
        EXPECT_NE(inodeOf(path), inodeOf(link));
        std::string const again(300, 't');
        EXPECT_EQ("saved 0 parted 0", savedParting(path, again));
        EXPECT_EQ(again, readFile(path));
        EXPECT_EQ(names, namesIn(place.server()));

        // Linked again, and cut short where locks work.
        ASSERT_EQ(0, unlink((place.server() + "/link.slvprj").c_str()));
        ASSERT_EQ(0, ::link((place.server() + "/project.slvprj").c_str(), (place.server() + "/link.slvprj").c_str()));
        {
            CChild cut("SaveInPlace", saveRequest(place.server() + "/project.slvprj", 100, 'n', "half", "local"));
            ASSERT_TRUE(cut.waitStopped()) << cut.output();
            cut.killNow();
        }
        std::string const mixed = readFile(path);
        ASSERT_NE(again, mixed);
        zuvo::SUnfinishedSave found;
        ASSERT_TRUE(zuvo::findUnfinishedSave(path, found, &holdsOneLetter, &keptHoldsOneLetter));
        EXPECT_EQ(place.client() + "/.link.slvprj.bak", found.copy);
        EXPECT_EQ("", found.host);
        unsigned long long parted = 99;
        EXPECT_EQ(0, zuvo::restoreUnfinishedSave(path, found, &parted));
        EXPECT_EQ(1u, parted);
        EXPECT_EQ(again, readFile(path));
        EXPECT_EQ(mixed, readFile(link));
        EXPECT_NE(inodeOf(path), inodeOf(link));
        EXPECT_EQ(names, namesIn(place.server()));
        EXPECT_EQ("", place.locks());
    }
}

// Bob, of Carol's group, links her group file into a folder of his own (as
// anyone who may read and write it may), or a backup of the share does.
// Where no lock works, her saves and Alice's go all the same: the file is
// replaced whole, and each save tells that it parted the file from its
// other name, which keeps the content it had. The next save parts nothing.
TEST(WhereNoLockWorks, AColleaguesLinkNeverBlocksTheOwnersSaves) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    openScratchToOthers();
    for (char const* kind : shares) {
        for (char const* saver : {carolAs, aliceAs}) {
            SCOPED_TRACE(std::string(kind) + ", saved as " + saver);
            CSharePlace place(kind, "linked");
            if (!place.ready()) {
                std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
                break;
            }
            std::string const server = makeFile(place.server(), 02775, carol, nogroup, 0664);
            std::string const bobs = makeFolder("bobs");
            ASSERT_EQ(0, chown(bobs.c_str(), bob, bob));
            ASSERT_EQ(0, ::link(server.c_str(), (bobs + "/kept.slvprj").c_str()));
            std::string const client = place.client() + "/project.slvprj";
            std::string steps;
            EXPECT_EQ("saved 0", save({as(saver)}, client, 100, 'n', place.clientSystem(), &steps));
            EXPECT_EQ("names parted 1", lineOf(steps, "names parted ")) << steps;
            EXPECT_EQ(std::string(100, 'n'), readFile(server));
            EXPECT_EQ(firstContent, readFile(bobs + "/kept.slvprj"));
            EXPECT_EQ(static_cast<long>(carol), ownerOf(bobs + "/kept.slvprj"));
            struct stat info;
            ASSERT_EQ(0, stat(server.c_str(), &info));
            EXPECT_EQ(1u, info.st_nlink);
            EXPECT_EQ(nogroup, info.st_gid);
            EXPECT_EQ(0664u, info.st_mode & 07777);
            // It tells no process that made it, as a temporary does.
            char writer[1024];
            EXPECT_GT(0, getxattr(server.c_str(), "user.zuvo.writer", writer, sizeof writer));
            EXPECT_EQ("saved 0", save({as(saver)}, client, 200, 'c', place.clientSystem(), &steps));
            EXPECT_EQ("names parted 0", lineOf(steps, "names parted ")) << steps;
            EXPECT_EQ(std::string(200, 'c'), readFile(server));
            EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, namesIn(place.server()));
            EXPECT_EQ(std::vector<std::string>{"kept.slvprj"}, listFolder(bobs));
            EXPECT_EQ("", place.locks());
        }
    }
}

// Where no lock works, a save of a file of two names killed at each step of
// its new file (the file that learns a new file's owner and group made, the
// new file half written, complete before its rename) leaves the file and
// its other name as they were, and a temporary beside them that no tidy
// removes while its save may still go on; once its process has ended, the
// next start's tidy removes it. The superuser plays Carol (its own saves
// need to learn nothing of new files).
TEST(WhereNoLockWorks, AKilledSavesTemporaryGoesAtTheNextStart) {
    bool const root = geteuid() == 0;
    if (root) openScratchToOthers();
    std::vector<std::string> user;
    if (root) user.push_back(as(carolAs));
    for (char const* kind : shares) {
        for (char const* stop : {"probed", "writing", "renaming"}) {
            SCOPED_TRACE(std::string(kind) + ", stopped at " + stop);
            CSharePlace place(kind, "killed");
            if (!place.ready()) {
                std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
                break;
            }
            if (root) makeFile(place.server(), 0755, carol, nogroup, 0644);
            else writeFile(place.server() + "/project.slvprj", firstContent);
            ASSERT_EQ(0,
                      ::link((place.server() + "/project.slvprj").c_str(), (place.server() + "/link.slvprj").c_str()));
            std::vector<std::string> const names = {"link.slvprj", "project.slvprj"};
            std::string const client = place.client() + "/project.slvprj";
            std::vector<std::string> here = user;
            here.push_back(std::string("SAFEFILE_SYSTEM=") + place.clientSystem());
            std::unique_ptr<CChild> cut = saveChild(user, client, 2000, 'n', stop, place.clientSystem());
            ASSERT_TRUE(cut->waitStopped()) << cut->output();
            ASSERT_EQ(3u, namesIn(place.server()).size());
            // Made a while before the next start, well within a day.
            ageTemporaries(place.server(), 60);
            EXPECT_EQ("tidied all", look(here, "tidy", client));
            EXPECT_EQ(3u, namesIn(place.server()).size());
            cut->killNow();
            EXPECT_EQ("tidied all", look(here, "tidy", client));
            EXPECT_EQ(names, namesIn(place.server()));
            EXPECT_EQ(firstContent, readFile(place.server() + "/project.slvprj"));
            EXPECT_EQ(firstContent, readFile(place.server() + "/link.slvprj"));
            EXPECT_EQ("", place.locks());
        }
    }
}

// Where no lock works, another user's file is replaced whole by a new file
// of the saving user's only where everyone keeps the access they had: the
// group (which the user must be in), the owner's (through the group, an
// entry of the ACL, or what all may) and the ACL itself; a folder that lets
// only a file's owner replace it refuses. An owner this machine does not
// know (Bob, a number only), of a group it does not know, counts as in the
// group where only the group's members beside the folder's owner may make
// files there. A refused save writes nothing and tells the one reason that
// held, with the user or group that would lose access.
TEST(WhereNoLockWorks, AnotherUsersFileIsReplacedWholeOnlyWhereEveryoneKeepsAccess) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    openScratchToOthers();
    std::string const aliceInTeam = std::to_string(alice) + " " + std::to_string(team);
    std::string const acl = aclOf({{AclUserObj, 6, AclNoId},
                                   {AclUser, 6, carol},
                                   {AclGroupObj, 6, AclNoId},
                                   {AclMask, 6, AclNoId},
                                   {AclOther, 0, AclNoId}});
    std::string const aclWithoutOwner =
        aclOf({{AclUserObj, 6, AclNoId}, {AclGroupObj, 6, AclNoId}, {AclMask, 6, AclNoId}, {AclOther, 0, AclNoId}});
    struct SCase {
        char const* what;
        mode_t folderMode;
        unsigned int owner;
        unsigned int group;
        mode_t mode;
        std::string acl; // empty: none
        std::string saver;
        int result;
        // Refused: the reason and whose access.
        zuvo::SSaveRefusal::EReason reason;
        unsigned int whose;
        unsigned int folderOwner;
    } const cases[] = {
        {"the owner in the group", 02775, carol, nogroup, 0664, "", aliceAs, 0, {}, 0, carol},
        {"the owner not in the group", 02775, carol, team, 0664, "", aliceInTeam, ENOLCK,
         zuvo::SSaveRefusal::OwnerWouldLose, carol, carol},
        {"open to all", 02775, carol, team, 0666, "", aliceInTeam, 0, {}, 0, carol},
        {"the owner named in the ACL", 02775, carol, team, 0660, acl, aliceInTeam, 0, {}, 0, carol},
        {"the owner not in the ACL", 02775, carol, team, 0660, aclWithoutOwner, aliceInTeam, ENOLCK,
         zuvo::SSaveRefusal::OwnerWouldLose, carol, carol},
        {"a sticky folder", 03777, carol, nogroup, 0666, "", aliceAs, ENOLCK, zuvo::SSaveRefusal::OnlyOwnerReplaces,
         carol, carol},
        {"a group the saver is not in", 02775, alice, team, 0664, "", aliceAs, ENOLCK,
         zuvo::SSaveRefusal::GroupWouldLose, team, carol},
        {"an unknown owner in the folder's group", 02775, bob, team, 0664, "", aliceInTeam, 0, {}, 0, carol},
        {"an unknown owner's own folder", 02775, bob, team, 0664, "", aliceInTeam, ENOLCK,
         zuvo::SSaveRefusal::OwnerWouldLose, bob, bob},
        {"an unknown owner where all may make files", 02777, bob, team, 0664, "", aliceInTeam, ENOLCK,
         zuvo::SSaveRefusal::OwnerWouldLose, bob, carol},
    };
    for (char const* kind : shares) {
        for (SCase const& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            CSharePlace place(kind, "access");
            if (!place.ready()) {
                std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
                break;
            }
            std::string const server =
                makeFile(place.server(), c.folderMode, c.owner, c.group, c.mode, c.folderOwner);
            if (!c.acl.empty() && (std::string(kind) == "fuse" ||
                                   setxattr(server.c_str(), "system.posix_acl_access", c.acl.data(), c.acl.size(),
                                            0) != 0)) {
                std::printf("[ SKIPPED  ] %s: %s: no ACLs here\n", kind, c.what);
                continue;
            }
            std::string const client = place.client() + "/project.slvprj";
            std::string output;
            EXPECT_EQ("saved " + std::to_string(c.result),
                      save({"SAFEFILE_AS=" + c.saver}, client, 100, 'n', place.clientSystem(), &output));
            if (c.result == ENOLCK) {
                EXPECT_EQ("refused for " + std::to_string(static_cast<int>(c.reason)) + " " + std::to_string(c.whose),
                          lineOf(output, "refused for "));
            }
            struct stat info;
            ASSERT_EQ(0, stat(server.c_str(), &info));
            unsigned int saver = 0;
            ASSERT_EQ(1, std::sscanf(c.saver.c_str(), "%u", &saver));
            EXPECT_EQ(c.result == 0 ? std::string(100, 'n') : firstContent, readFile(server));
            EXPECT_EQ(c.result == 0 ? saver : c.owner, info.st_uid);
            EXPECT_EQ(c.group, info.st_gid);
            EXPECT_EQ(c.mode, info.st_mode & 07777);
            if (!c.acl.empty()) {
                EXPECT_EQ(c.acl, aclOfFile(server));
            }
            EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, namesIn(place.server()));
        }
    }
}

#ifdef ZUVO_LOCKFS
// A share that gives every new file one owner (mounted for one account, or
// whose server maps its users to one): the user's own project shows that
// owner, and so does each new file of the user's there. Its save replaces it
// whole, by a new file that keeps owner, group and permissions, as on any
// share; a folder that lets only a file's owner replace it refuses as ever.
TEST(WhereNoLockWorks, AShareThatGivesEveryFileOneOwnerSavesItsFilesWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to mount a share for other users";
    openScratchToOthers();
    for (mode_t const folderMode : {0755, 01777}) {
        SCOPED_TRACE(folderMode);
        CLockFs fs(makeFolder("one-owner"), "slow", "owner");
        if (!fs.mounted()) GTEST_SKIP() << "no file system in user space can be mounted here";
        ASSERT_EQ(0, chmod(fs.backing().c_str(), folderMode));
        std::string const server = fs.backing() + "/project.slvprj";
        writeFile(server, firstContent);
        // Its group may write it, which the user is not in.
        ASSERT_EQ(0, chmod(server.c_str(), 0664));
        struct stat before;
        ASSERT_EQ(0, stat(server.c_str(), &before));
        int const result = folderMode == 0755 ? 0 : ENOLCK;
        EXPECT_EQ("saved " + std::to_string(result),
                  save({as(aliceAs)}, fs.mountPoint() + "/project.slvprj", 100, 'n', "local"));
        struct stat info;
        ASSERT_EQ(0, stat(server.c_str(), &info));
        EXPECT_EQ(result == 0 ? std::string(100, 'n') : firstContent, readFile(server));
        EXPECT_EQ(result == 0, info.st_ino != before.st_ino);
        EXPECT_EQ(before.st_uid, info.st_uid);
        EXPECT_EQ(before.st_gid, info.st_gid);
        EXPECT_EQ(0664u, info.st_mode & 07777);
        EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, namesIn(fs.backing()));
        EXPECT_EQ("", fs.locks());
    }
}
#endif

// Alice's laptop saves Carol's group file where no lock works and is paused
// in mid-write or just before its new file takes the file's place, for
// longer than another computer's save counts as running. Meanwhile Bob, on a
// second computer, saves, or puts back the journal that a save of his where
// locks work left (his open names the computer it ran on). The laptop goes
// on: its save, too, reports success, and the file holds its version whole,
// the last; nothing is left beside it.
TEST(WhereNoLockWorks, APausedSaveThatGoesOnLeavesOneWholeVersion) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to play other users and computers";
    openScratchToOthers();
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    for (char const* kind : shares) {
        for (char const* stop : {"writing", "renaming"}) {
            for (std::string const then : {"save", "put back"}) {
                SCOPED_TRACE(std::string(kind) + ", paused at " + stop + ", then " + then);
                CSharePlace place(kind, "paused");
                if (!place.ready()) {
                    std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
                    break;
                }
                std::string const server = makeFile(place.server(), 02775, carol, nogroup, 0664);
                std::string const client = place.client() + "/project.slvprj";
                if (then == "put back") {
                    std::unique_ptr<CChild> cut = saveChild({as(bobAs)}, server, 100, 'b', "half", "local");
                    ASSERT_TRUE(cut->waitStopped()) << cut->output();
                    cut->killNow();
                }
                std::unique_ptr<CChild> laptop =
                    saveChild({as(aliceAs), machineNamed("laptop")}, client, 2000, 'l', stop, place.clientSystem());
                if (!laptop->waitStopped()) {
                    std::printf("[ SKIPPED  ] no host-name and mount namespace can be made here: %s\n",
                                laptop->output().c_str());
                    return;
                }
                for (std::string const& name : namesIn(place.server())) age(place.server() + "/" + name, 600);
                ageTemporaries(place.server(), 600);
                std::vector<std::string> const desk = {as(bobAs), machineNamed("desk"),
                                                       std::string("SAFEFILE_SYSTEM=") + place.clientSystem()};
                if (then == "save") {
                    EXPECT_EQ("saved 0", save(desk, client, 1500, 'b', place.clientSystem()));
                    EXPECT_EQ(std::string(1500, 'b'), readFile(server));
                } else {
                    EXPECT_EQ("copy .project.slvprj.bak host " + std::string(host) +
                                  " ignored 0 others 0 retired 0 remote - on -",
                              look(desk, "find", client));
                    EXPECT_EQ("restored 0", look(desk, "restore", client));
                    EXPECT_EQ(firstContent, readFile(server));
                }
                laptop->signal(SIGCONT);
                EXPECT_EQ(0, laptop->finish());
                EXPECT_EQ("saved 0", lineOf(laptop->output(), "saved ")) << laptop->output();
                EXPECT_EQ(std::string(2000, 'l'), readFile(server));
                EXPECT_EQ("copy - host - ignored 0 others 0 retired 0 remote - on -", look(desk, "find", client));
                EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, namesIn(place.server()));
                EXPECT_EQ("", place.locks());
            }
        }
    }
}

// Bob's save of Carol's group file is slow (paused before it is done) and
// Alice saves meanwhile. Where locks work, hers waits for his and the file
// holds hers whole; where none does, hers replaces the file at once, his
// replaces hers when it is done, and the file holds his whole. Both report
// success.
TEST(WhereNoLockWorks, TwoUsersSavingAtOnceLeaveTheLastWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    openScratchToOthers();
    for (char const* kind : {"local", "seam", "fuse"}) {
        SCOPED_TRACE(kind);
        CSharePlace place(kind, "at-once");
        if (!place.ready()) {
            std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
            continue;
        }
        bool const locks = std::string(kind) == "local";
        std::string const server = makeFile(place.server(), 02775, carol, nogroup, 0664);
        std::string const client = place.client() + "/project.slvprj";
        std::unique_ptr<CChild> bobs =
            saveChild({as(bobAs)}, client, 2000, 'b', locks ? "half" : "renaming", place.clientSystem());
        ASSERT_TRUE(bobs->waitStopped()) << bobs->output();
        std::unique_ptr<CChild> alices = saveChild({as(aliceAs)}, client, 1000, 'a', "none", place.clientSystem());
        if (locks) {
            ASSERT_TRUE(alices->readUntil("step waiting")) << alices->output();
            bobs->signal(SIGCONT);
            EXPECT_EQ(0, bobs->finish());
            EXPECT_EQ(0, alices->finish());
        } else {
            EXPECT_EQ(0, alices->finish());
            EXPECT_EQ(std::string(1000, 'a'), readFile(server));
            bobs->signal(SIGCONT);
            EXPECT_EQ(0, bobs->finish());
        }
        EXPECT_EQ("saved 0", lineOf(bobs->output(), "saved ")) << bobs->output();
        EXPECT_EQ("saved 0", lineOf(alices->output(), "saved ")) << alices->output();
        EXPECT_EQ(locks ? std::string(1000, 'a') : std::string(2000, 'b'), readFile(server));
        EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, namesIn(place.server()));
    }
}
