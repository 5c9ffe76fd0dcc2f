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
// owner, group and mode given; the folder becomes Carol's and the group's,
// of its mode.
std::string makeFile(std::string const& folder, mode_t folderMode, unsigned int owner, unsigned int group,
                     mode_t mode) {
    EXPECT_EQ(0, chown(folder.c_str(), carol, group));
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

} // namespace

// A file of two names is never written in place where no lock works, nor
// replaced by a new file, which would part it from its other name: its save
// is refused before anything is written, and so is putting back the journal
// that a save where locks work left (offered at once: this computer's save,
// whose process is gone); "open as it is" removes that. No lock is asked for.
TEST(WhereNoLockWorks, AFileOfTwoNamesIsNeverWrittenInPlace) {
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

        EXPECT_EQ(EMLINK, writeText(path, "saved here"));
        EXPECT_EQ(firstContent, readFile(link));
        EXPECT_EQ(names, namesIn(place.server()));

        {
            CChild cut("SaveInPlace", saveRequest(place.server() + "/project.slvprj", 100, 'n', "half", "local"));
            ASSERT_TRUE(cut.waitStopped()) << cut.output();
            cut.killNow();
        }
        std::string const mixed = readFile(path);
        zuvo::SUnfinishedSave found;
        ASSERT_TRUE(zuvo::findUnfinishedSave(path, found, &holdsOneLetter));
        EXPECT_EQ(place.client() + "/.link.slvprj.bak", found.copy);
        EXPECT_EQ("", found.host);
        EXPECT_EQ(EMLINK, zuvo::restoreUnfinishedSave(path, found));
        EXPECT_EQ(mixed, readFile(link));
        EXPECT_EQ(0, zuvo::discardUnfinishedSave(path, found));
        EXPECT_EQ(names, namesIn(place.server()));
        struct stat one, other;
        ASSERT_EQ(0, stat(path.c_str(), &one));
        ASSERT_EQ(0, stat(link.c_str(), &other));
        EXPECT_EQ(one.st_ino, other.st_ino);
        EXPECT_EQ("", place.locks());
    }
}

// Where no lock works, another user's file is replaced whole by a new file
// of the saving user's only where everyone keeps the access they had: the
// group (which the user must be in), the owner's (through the group, an
// entry of the ACL, or what all may) and the ACL itself; a folder that lets
// only a file's owner replace it refuses. A refused save writes nothing.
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
    } const cases[] = {
        {"the owner in the group", 02775, carol, nogroup, 0664, "", aliceAs, 0},
        {"the owner not in the group", 02775, carol, team, 0664, "", aliceInTeam, ENOLCK},
        {"open to all", 02775, carol, team, 0666, "", aliceInTeam, 0},
        {"the owner named in the ACL", 02775, carol, team, 0660, acl, aliceInTeam, 0},
        {"the owner not in the ACL", 02775, carol, team, 0660, aclWithoutOwner, aliceInTeam, ENOLCK},
        {"a sticky folder", 03777, carol, nogroup, 0666, "", aliceAs, ENOLCK},
        {"a group the saver is not in", 02775, alice, team, 0664, "", aliceAs, ENOLCK},
    };
    for (char const* kind : shares) {
        for (SCase const& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            CSharePlace place(kind, "access");
            if (!place.ready()) {
                std::printf("[ SKIPPED  ] %s: %s\n", kind, place.why().c_str());
                break;
            }
            std::string const server = makeFile(place.server(), c.folderMode, c.owner, c.group, c.mode);
            if (!c.acl.empty() && (std::string(kind) == "fuse" ||
                                   setxattr(server.c_str(), "system.posix_acl_access", c.acl.data(), c.acl.size(),
                                            0) != 0)) {
                std::printf("[ SKIPPED  ] %s: %s: no ACLs here\n", kind, c.what);
                continue;
            }
            std::string const client = place.client() + "/project.slvprj";
            EXPECT_EQ("saved " + std::to_string(c.result),
                      save({"SAFEFILE_AS=" + c.saver}, client, 100, 'n', place.clientSystem()));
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
