#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "freedb/AudioCDInfo.h"
#include "support.h"

using freedb::CAudioCDInfo;
using freedb::CAudioTrackInfo;
using freedbtest::str;
using freedbtest::tracksOf;
using freedbtest::utf8;
using zuvo::P;
using zuvo::newObj;

namespace {

P<CAudioCDInfo> albumWith(int tracks, std::string const& prefix) {
    P<CAudioCDInfo> album = newObj<CAudioCDInfo>();
    album->setTitle(str(prefix + " Title"));
    album->setYear(str(prefix + " Year"));
    album->setArtist(str(prefix + " Artist"));
    album->setGenre(str(prefix + " Genre"));
    for (int i = 0; i < tracks; ++i) {
        CAudioTrackInfo* track = album->addTrack();
        track->setTitle(str(prefix + " T" + std::to_string(i)));
        track->setArtist(str(prefix + " A" + std::to_string(i)));
    }
    return album;
}

std::string textsOf(CAudioCDInfo const& album) {
    return utf8(album.getTitle()) + "|" + utf8(album.getYear()) + "|" + utf8(album.getArtist()) + "|" +
           utf8(album.getGenre());
}

TEST(AudioCDInfoTest, NewAndClearedRecordsAreEmpty) {
    CAudioCDInfo fresh;
    EXPECT_EQ("|||", textsOf(fresh));
    EXPECT_EQ(0, fresh.getTrackCount());
    CAudioTrackInfo track;
    EXPECT_EQ("", utf8(track.getTitle()));
    EXPECT_EQ("", utf8(track.getArtist()));
    P<CAudioCDInfo> album = albumWith(3, "x");
    album->clear();
    EXPECT_EQ("|||", textsOf(*album));
    EXPECT_EQ(0, album->getTrackCount());
}

TEST(AudioCDInfoTest, ACopySharesNoTrack) {
    P<CAudioCDInfo> album = albumWith(3, "src");
    CAudioCDInfo copy(*album);
    EXPECT_EQ(textsOf(*album), textsOf(copy));
    EXPECT_EQ(tracksOf(*album), tracksOf(copy));
    for (int i = 0; i < 3; ++i) EXPECT_NE(album->getTrack(i), copy.getTrack(i));
    copy.getTrack(1)->setTitle(str("changed"));
    EXPECT_EQ("src T1", utf8(album->getTrack(1)->getTitle()));
    album->getTrack(2)->appendTitle(str("+more"));
    EXPECT_EQ("src T2", utf8(copy.getTrack(2)->getTitle()));
}

TEST(AudioCDInfoTest, CopyContentsKeepsTheTrackCountAndObjects) {
    struct {
        int from;
        int into;
        std::vector<std::string> tracks;
    } const cases[] = {
        {5, 3, {"src A0|src T0", "src A1|src T1", "src A2|src T2"}},
        {2, 4, {"src A0|src T0", "src A1|src T1", "|", "|"}},
        {0, 2, {"|", "|"}},
    };
    for (auto const& c : cases) {
        P<CAudioCDInfo> source = albumWith(c.from, "src");
        P<CAudioCDInfo> target = albumWith(c.into, "dst");
        std::vector<P<CAudioTrackInfo>> before;
        for (int i = 0; i < target->getTrackCount(); ++i) before.push_back(target->getTrack(i));
        target->copyContents(*source);
        EXPECT_EQ(textsOf(*source), textsOf(*target));
        EXPECT_EQ(c.tracks, tracksOf(*target)) << c.from << " into " << c.into;
        // The same objects, which see the new texts.
        ASSERT_EQ(before.size(), static_cast<size_t>(target->getTrackCount()));
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(before[i].get(), target->getTrack(static_cast<int>(i)));
            EXPECT_EQ(tracksOf(*target)[i], utf8(before[i]->getArtist()) + "|" + utf8(before[i]->getTitle()));
        }
    }
}

TEST(AudioCDInfoTest, AssignmentReplacesTracksWithNewObjects) {
    P<CAudioCDInfo> source = albumWith(3, "src");
    P<CAudioCDInfo> target = albumWith(7, "dst");
    *target = *source;
    EXPECT_EQ(textsOf(*source), textsOf(*target));
    EXPECT_EQ(tracksOf(*source), tracksOf(*target));
    ASSERT_EQ(3, target->getTrackCount());
    for (int i = 0; i < 3; ++i) EXPECT_NE(source->getTrack(i), target->getTrack(i));
}

TEST(AudioCDInfoTest, SelfAssignmentAndSelfCopyChangeNothing) {
    P<CAudioCDInfo> album = albumWith(4, "same");
    std::vector<std::string> tracks = tracksOf(*album);
    CAudioTrackInfo* first = album->getTrack(0);
    CAudioCDInfo& alias = *album;
    *album = alias;
    EXPECT_EQ(tracks, tracksOf(*album));
    EXPECT_EQ(first, album->getTrack(0));
    album->copyContents(alias);
    EXPECT_EQ(tracks, tracksOf(*album));
    EXPECT_EQ("same Title|same Year|same Artist|same Genre", textsOf(*album));
}

TEST(AudioTrackInfoTest, AppendsJoinInOrderAndCopiesTakeTheWhole) {
    CAudioTrackInfo track;
    track.setTitle(str("Ab"));
    track.appendTitle(str("c"));
    EXPECT_EQ("Abc", utf8(track.getTitle()));
    track.appendTitle(str("-\xC3\xA9\xE2\x82\xAC"));
    track.appendTitle(str(""));
    EXPECT_EQ("Abc-\xC3\xA9\xE2\x82\xAC", utf8(track.getTitle()));
    CAudioTrackInfo copy(track);
    track.appendTitle(str("!"));
    EXPECT_EQ("Abc-\xC3\xA9\xE2\x82\xAC", utf8(copy.getTitle()));
    EXPECT_EQ("Abc-\xC3\xA9\xE2\x82\xAC!", utf8(track.getTitle()));
    track.setTitle(str("new"));
    track.appendTitle(str(" one"));
    EXPECT_EQ("new one", utf8(track.getTitle()));
    track.appendArtist(str("X"));
    track.appendArtist(str("Y"));
    EXPECT_EQ("XY", utf8(track.getArtist()));
    CAudioTrackInfo assigned;
    assigned = track;
    EXPECT_EQ("new one", utf8(assigned.getTitle()));
    EXPECT_EQ("XY", utf8(assigned.getArtist()));
}

} // namespace
