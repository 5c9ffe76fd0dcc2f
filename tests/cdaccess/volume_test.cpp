/*
 * Checks what a CVolume lists for its disc: the top folder of a mounted data disc, or the tracks
 * of an audio disc read from a simulated drive. An audio test fills the FakeDrive that the scratch
 * platform keeps under a device node, then builds a volume on that same node and calls loadTOC(),
 * so the drive has to be set up before that call. The results come back as volume items, with
 * disc-wide facts such as CD-Text left on the volume itself. Failures take two forms, an empty
 * list or an exception, and several tests pin down which one applies. After audio reads, some also
 * look at the backend's open handles, which must be gone whether the read succeeded or threw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cdaccess/Volume.h"
#include "cdaccess/fake_platform.h"
#include "zuvo/core/Exception.h"

using cdaccess::CVolume;
using namespace cdtest;

namespace {

// The name must be the one whose drive the test has filled, since the node path built from it is
// what links the volume to its FakeDrive. The final true marks the volume as audio before anything
// is read, so hasAudio() holds even when reading fails.
zuvo::P<CVolume> AudioVolume(CScratchPlatform& platform, std::string const& name = "sr0") {
    return zuvo::newObj<CVolume>(cdaccess::StringFromPath(platform.node(name)), zuvo::String("Audio"),
                                 zuvo::String(""), true);
}

// Takes the base type, so handlers for CError and for CException can both use it.
std::string ErrorText(zuvo::CException const& error) {
    return Text(error.getText());
}

} // namespace

TEST(Volume, DataDiscListsTheTopFolderWithoutDeviceRequests) {
    CScratchPlatform platform;
    std::string disc = platform.root() + "/media/DATA";
    CScratchPlatform::writeFile(disc + "/notes.txt", std::string(1234, 'n'));
    CScratchPlatform::writeFile(disc + "/README", "read me");
    CScratchPlatform::writeFile(disc + "/.hidden", "h");
    CScratchPlatform::writeFile(disc + "/Photos/deep.jpg", "below");
    zuvo::P<CVolume> volume = zuvo::newObj<CVolume>(cdaccess::StringFromPath(platform.node("sr0")),
                                                    cdaccess::StringFromPath(disc), cdaccess::StringFromPath(disc));
    cdaccess::VolumeItems items = volume->loadTOC();

    EXPECT_TRUE(volume->hasData());
    EXPECT_FALSE(volume->hasAudio());
    EXPECT_FALSE(volume->hasCDText());
    // The volume was given a device node too, so a count of zero shows that the listing came from
    // the folder alone.
    EXPECT_EQ(0, platform.backend().requests);
    std::map<std::string, zuvo::P<cdaccess::CVolumeItem>> byName;
    for (auto& item : items) byName[Text(item->getName())] = item;
    ASSERT_EQ(4u, items.size());
    // Entries that share a name would collapse into one map slot, so equal counts show four
    // distinct names.
    ASSERT_EQ(4u, byName.size());
    // The item's name drops the extension, while getFilename() keeps the full path with it.
    auto notes = byName.at("notes");
    EXPECT_EQ(1234, notes->getSize());
    EXPECT_FALSE(notes->isDirectory());
    EXPECT_EQ(disc + "/notes.txt", Text(notes->getFilename()));
    // A file has no track number, and -1 says so; the folder below uses the same value for its
    // missing size.
    EXPECT_EQ(-1, notes->getSerial());
    auto photos = byName.at("Photos");
    EXPECT_TRUE(photos->isDirectory());
    EXPECT_EQ(-1, photos->getSize());
    EXPECT_EQ(7, byName.at("README")->getSize());
    // wxFileName takes a leading dot as part of the name.
    EXPECT_EQ(1u, byName.count(".hidden"));
    EXPECT_EQ(0u, byName.count("deep"));
}

TEST(Volume, MissingMountPointListsNothing) {
    CScratchPlatform platform;
    zuvo::P<CVolume> volume = zuvo::newObj<CVolume>(zuvo::String("/dev/sr0"), zuvo::String("x"),
                                                    cdaccess::StringFromPath(platform.root() + "/gone"));
    // A folder that is not there gives an empty list, not an exception, and the volume still
    // counts as a data disc.
    EXPECT_TRUE(volume->loadTOC().empty());
    EXPECT_TRUE(volume->hasData());
}

TEST(Volume, TwelveTracksFromTheTableOfContents) {
    CScratchPlatform platform;
    FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
    int start = 0;
    std::vector<int> starts;
    for (int t = 1; t <= 12; ++t) {
        starts.push_back(start);
        drive.tracks.push_back({start, false});
        // Lengths differ from track to track (10137 frames, then 10274, and so on), so an item
        // given its neighbour's length would be noticed. After the last round start holds the end
        // of track 12, which becomes the lead-out.
        start += 10000 + 137 * t;
    }
    drive.leadOut = start;
    zuvo::P<CVolume> volume = AudioVolume(platform);
    cdaccess::VolumeItems items = volume->loadTOC();

    EXPECT_TRUE(volume->hasAudio());
    EXPECT_FALSE(volume->hasData());
    EXPECT_FALSE(volume->hasCDText());
    EXPECT_EQ("", Text(volume->getTitle()));
    ASSERT_EQ(12u, items.size());
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // A track ends where the next one starts, and the last ends at the lead-out. Track 1 runs
        // from 0 to 10137, which makes 10137 frames and, at 75 frames a second with the rest
        // dropped, 135 seconds.
        int frames = (i + 1 < 12 ? starts[size_t(i) + 1] : start) - starts[size_t(i)];
        EXPECT_EQ(i + 1, items[size_t(i)]->getSerial());
        EXPECT_TRUE(items[size_t(i)]->isAudio());
        EXPECT_EQ(starts[size_t(i)], items[size_t(i)]->getStartFrame());
        EXPECT_EQ(frames, items[size_t(i)]->getFrames());
        EXPECT_EQ(frames / 75, items[size_t(i)]->getDurationSeconds());
        EXPECT_EQ(-1, items[size_t(i)]->getSize());
        EXPECT_EQ("", Text(items[size_t(i)]->getFilename()));
        EXPECT_EQ("", Text(items[size_t(i)]->getTitle()));
    }
    // The device is closed by the time loadTOC() has returned, although the volume and its items
    // are still in use.
    EXPECT_TRUE(platform.backend().openHandles.empty());
}

TEST(Volume, CDExtraLeavesTheSessionGapOutAndListsTheDataTrack) {
    CScratchPlatform platform;
    FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
    drive.tracks = {{0, false}, {20000, false}, {45000, true}};
    drive.leadOut = 90000;
    cdaccess::VolumeItems items = AudioVolume(platform)->loadTOC();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(20000, items[0]->getFrames());
    // The audio track before the data track loses the 11400 frames between the sessions: 45000 -
    // 20000 - 11400 leaves 13600 frames, or 181 whole seconds. Track 1, followed by audio, keeps
    // its full 20000, and the data track runs undiminished to the lead-out.
    EXPECT_EQ(45000 - 20000 - 11400, items[1]->getFrames());
    EXPECT_EQ((45000 - 20000 - 11400) / 75, items[1]->getDurationSeconds());
    EXPECT_EQ(3, items[2]->getSerial());
    EXPECT_EQ(45000, items[2]->getStartFrame());
    EXPECT_EQ(45000, items[2]->getFrames());
}

TEST(Volume, TracksNumberedFromTheFirstTrackAndAFailingEntryGivesZeros) {
    CScratchPlatform platform;
    FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
    drive.firstTrack = 3;
    drive.tracks = {{0, false}, {1500, false}, {3000, false}};
    drive.leadOut = 4500;
    // This is a track number, not an index: with numbering from 3 the tracks are 3, 4 and 5, so
    // the failing entry belongs to items[1]. Its start reads 0 instead of 1500, while track 5
    // still gets 4500 - 3000 = 1500 frames.
    drive.failingEntries = {4};
    cdaccess::VolumeItems items = AudioVolume(platform)->loadTOC();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(3, items[0]->getSerial());
    EXPECT_EQ(0, items[0]->getFrames()); // its end is unknown
    EXPECT_EQ(0, items[1]->getStartFrame());
    EXPECT_EQ(0, items[1]->getFrames());
    EXPECT_EQ(0, items[1]->getDurationSeconds());
    EXPECT_EQ(1500, items[2]->getFrames());
}

TEST(Volume, HeaderErrorsAreNamedAndCloseTheDevice) {
    struct Case {
        int number;
        char const* name;
    } const cases[] = {{9, "EBADF"}, {22, "EINVAL"}, {25, "ENOTTY"}, {5, "Error"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CScratchPlatform platform;
        FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
        drive.headerError = c.number;
        zuvo::P<CVolume> volume = AudioVolume(platform);
        try {
            volume->loadTOC();
            ADD_FAILURE() << "no error";
        } catch (zuvo::CError const& error) {
            EXPECT_EQ(std::string("Reading the disc failed (") + c.name + ").", ErrorText(error));
        }
        // The throwing path has to close the device as well, and the volume remains an audio
        // volume afterwards.
        EXPECT_TRUE(platform.backend().openHandles.empty());
        EXPECT_TRUE(volume->hasAudio());
    }
}

TEST(Volume, SystemBackendOnDevNullReportsENOTTY) {
    cdaccess::SetPlatform(cdaccess::CPlatform());
    // The null device opens without trouble but does not answer CD requests, so the failure comes
    // from the first request and not from opening.
    zuvo::P<CVolume> volume =
        zuvo::newObj<CVolume>(zuvo::String("/dev/null"), zuvo::String("null"), zuvo::String(""), true);
    try {
        volume->loadTOC();
        ADD_FAILURE() << "no error";
    } catch (zuvo::CError const& error) {
        EXPECT_NE(std::string::npos, ErrorText(error).find("ENOTTY")) << ErrorText(error);
    }
}

TEST(Volume, UnopenableDeviceGivesNoTracks) {
    CScratchPlatform platform;
    platform.backend().drives[platform.node("sr0")].openError = EACCES;
    zuvo::P<CVolume> volume = AudioVolume(platform);
    // A device that cannot be opened yields an empty list, unlike a failing header read, which
    // throws.
    EXPECT_TRUE(volume->loadTOC().empty());
    EXPECT_TRUE(volume->hasAudio());
}

TEST(Volume, CDTextGoesToTheVolumeAndToEachTrack) {
    CScratchPlatform platform;
    FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
    drive.tracks = {{0, false}, {1000, false}, {2000, false}};
    drive.leadOut = 3000;
    // The second argument is the track where a pack's text begins, with 0 for the disc, and a zero
    // byte moves on to the next track. "Band" is therefore the disc's performer, the two empty
    // strings belong to tracks 1 and 2, and "Drum" to track 3. The message pack starts at track 3,
    // which leaves the volume's message empty.
    drive.cdText = Reply({Pack(0x80, 0, 0, 0, Bytes("Album\0One\0Two\0")), Pack(0x80, 3, 0, 0, Bytes("Three\0")),
                          Pack(0x81, 0, 0, 0, Bytes("Band\0\0\0Drum\0")), Pack(0x85, 3, 0, 0, Bytes("Note\0"))});
    zuvo::P<CVolume> volume = AudioVolume(platform);
    cdaccess::VolumeItems items = volume->loadTOC();
    ASSERT_TRUE(volume->hasCDText());
    EXPECT_EQ("Album", Text(volume->getTitle()));
    EXPECT_EQ("Band", Text(volume->getPerformer()));
    EXPECT_EQ("", Text(volume->getMessage()));
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ("One", Text(items[0]->getTitle()));
    EXPECT_EQ("Three", Text(items[2]->getTitle()));
    EXPECT_EQ("Drum", Text(items[2]->getPerformer()));
    EXPECT_EQ("Note", Text(items[2]->getMessage()));
    EXPECT_EQ("", Text(items[1]->getPerformer()));
}

TEST(Volume, FileExists) {
    CScratchPlatform platform;
    EXPECT_TRUE(CVolume::fileExists(cdaccess::StringFromPath(platform.mountTable())));
    EXPECT_FALSE(CVolume::fileExists(cdaccess::StringFromPath(platform.root() + "/none")));
}

TEST(Volume, AddressesOutsideADiscAreRefusedAndLengthsComputedIn64Bits) {
    CScratchPlatform platform;
    FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
    // Track 2 claims frame -2^31 (0 - that overflowed 32 bits); track 4 lies
    // past the last frame a disc has; the lead-out is 2^31 - 1.
    drive.tracks = {{0, false}, {INT32_MIN, false}, {30000, false}, {cdaccess::MaxDiscFrames + 1, false},
                    {cdaccess::MaxDiscFrames, false}};
    drive.leadOut = INT32_MAX;
    cdaccess::VolumeItems items = AudioVolume(platform)->loadTOC();
    ASSERT_EQ(5u, items.size());
    // Next to a refused address a track's length is unknown.
    EXPECT_EQ(0, items[0]->getFrames());
    // Indexes 1 and 3 are tracks 2 and 4, whose addresses fall outside the range from 0 to
    // MaxDiscFrames. Both are reported with zeros while their places in the list are kept.
    for (size_t i : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, items[i]->getStartFrame());
        EXPECT_EQ(0, items[i]->getFrames());
        EXPECT_EQ(0, items[i]->getDurationSeconds());
    }
    // Track 3 has a good start, but its end would be the refused address of track 4.
    EXPECT_EQ(0, items[2]->getFrames());
    // MaxDiscFrames itself is accepted as a start, one more is not. The length is still 0 because
    // the lead-out lies out of range.
    EXPECT_EQ(cdaccess::MaxDiscFrames, items[4]->getStartFrame());
    EXPECT_EQ(0, items[4]->getFrames());
    // The last frame a disc has is an address like any other.
    drive.tracks = {{0, false}, {cdaccess::MaxDiscFrames - 75, false}};
    drive.leadOut = cdaccess::MaxDiscFrames;
    items = AudioVolume(platform)->loadTOC();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(cdaccess::MaxDiscFrames - 75, items[0]->getFrames());
    EXPECT_EQ(75, items[1]->getFrames());
    EXPECT_EQ(1, items[1]->getDurationSeconds());
}

// A folder's entries come in name order, whatever order the file system
// keeps them in: numbers by their value, letters without regard to case.
TEST(Volume, AFolderListsItsEntriesInNameOrder) {
    CScratchPlatform platform;
    std::string const disc = platform.root() + "/media/MIX";
    // Numbered files first (digits before letters), a folder, then tracks
    // 1 to 12 written "Track" and "track" by turns.
    std::vector<std::string> ordered;
    for (int number : {1396, 2352, 3621, 10007, 20468, 31999, 40000, 58123}) {
        // Five digits, ".txt" and the terminator take 10 of the 16 bytes.
        char name[16];
        snprintf(name, sizeof name, "%05d.txt", number);
        ordered.push_back(name);
    }
    ordered.push_back("Extras");
    for (int track = 1; track <= 12; ++track)
        ordered.push_back((track % 2 == 0 ? "track " : "Track ") + std::to_string(track) + ".wav");
    std::vector<std::string> made = ordered;
    // The fixed seed repeats the same creation order from run to run, so a failure can be
    // reproduced.
    std::shuffle(made.begin(), made.end(), std::mt19937(153));
    for (std::string const& name : made) {
        if (name == "Extras")
            std::filesystem::create_directories(disc + "/" + name);
        else
            CScratchPlatform::writeFile(disc + "/" + name, name);
    }
    std::vector<std::string> kept;
    for (auto const& entry : std::filesystem::directory_iterator(disc)) kept.push_back(entry.path().filename());
    ASSERT_NE(kept, ordered) << "the file system keeps the names sorted: nothing to show";

    zuvo::P<CVolume> volume = zuvo::newObj<CVolume>(zuvo::String(""), cdaccess::StringFromPath(disc),
                                                    cdaccess::StringFromPath(disc));
    cdaccess::VolumeItems const items = volume->loadTOC();
    std::vector<std::string> listed;
    // Items carry full paths, so these are cut to the last part before the comparison.
    for (auto const& item : items) listed.push_back(std::filesystem::path(Text(item->getFilename())).filename());
    EXPECT_EQ(listed, ordered);
    ASSERT_EQ(items.size(), ordered.size());
    // Eight numbered files take indexes 0 to 7, which puts "Extras" at 8 and "Track 1.wav" at 9.
    // That file holds its own name as content, hence its 11 bytes.
    EXPECT_TRUE(items[8]->isDirectory());
    EXPECT_EQ(11, items[9]->getSize());
}

// As many entries as a disc lists come in whole; one more is refused with
// a message that names the folder (a line break of its name written out),
// and nothing is listed.
TEST(Volume, AFolderOfMoreEntriesThanADiscListsIsRefused) {
    CScratchPlatform platform;
    std::string const disc = platform.root() + "/media/MANY\nAll is well.";
    ASSERT_TRUE(CScratchPlatform::writeEmptyFiles(disc, cdaccess::MaxFolderEntries));
    zuvo::P<CVolume> volume = zuvo::newObj<CVolume>(zuvo::String(""), cdaccess::StringFromPath(disc),
                                                    cdaccess::StringFromPath(disc));
    cdaccess::VolumeItems items = volume->loadTOC();
    ASSERT_EQ(cdaccess::MaxFolderEntries, items.size());
    EXPECT_EQ(disc + "/0000000", Text(items.front()->getFilename()));
    EXPECT_EQ(0, items.front()->getSize());
    items.clear();

    CScratchPlatform::writeFile(disc + "/one more", "");
    cdaccess::VolumeItems none;
    bool refused = false;
    try {
        // readPath() fills a list owned by the caller, which makes it possible to see that a
        // refused folder leaves no partial entries behind.
        volume->readPath(none);
    } catch (zuvo::CException const& error) {
        refused = true;
        // The folder's line break must appear as a backslash and an n, so that a folder name
        // cannot add a line of its own to the message.
        EXPECT_EQ("The folder \"" + platform.root() + "/media/MANY\\nAll is well.\" holds more than " +
                      std::to_string(cdaccess::MaxFolderEntries) + " files and folders; a disc's list holds at most " +
                      std::to_string(cdaccess::MaxFolderEntries) + ".",
                  ErrorText(error));
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(disc);
}
