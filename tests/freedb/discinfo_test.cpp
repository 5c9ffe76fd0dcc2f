#include <discid/discid.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "freedb/FreeDBDiscInfo.h"
#include "support.h"

using freedb::CFreeDBDiscDesc;
using freedb::CFreeDBDiscInfo;
using freedbtest::hex;
using freedbtest::utf8;
using zuvo::P;
using zuvo::newObj;

namespace {

struct STrack {
    int start;
    int frames;
};

P<CFreeDBDiscInfo> discOf(std::vector<STrack> const& tracks) {
    P<CFreeDBDiscInfo> disc = newObj<CFreeDBDiscInfo>();
    for (STrack const& track : tracks) disc->AddTrack(track.start, track.frames);
    disc->updateDiscID();
    return disc;
}

std::vector<int> offsetsOf(CFreeDBDiscInfo const& disc) {
    std::vector<int> offsets;
    for (int i = 0; i < disc.getTrackCount(); ++i) offsets.push_back(disc.getTrackOffsetFrames(i));
    return offsets;
}

// libdiscid's id for the tracks' offsets (lead-in included) and the lead-out.
std::string referenceID(std::vector<int> const& offsets, int leadOut) {
    int table[100] = {0};
    table[0] = leadOut;
    for (size_t i = 0; i < offsets.size(); ++i) table[i + 1] = offsets[i];
    DiscId* disc = discid_new();
    std::string id = "<discid refused the table>";
    if (discid_put(disc, 1, static_cast<int>(offsets.size()), table)) id = discid_get_freedb_id(disc);
    discid_free(disc);
    return id;
}

// Back-to-back tracks of the given lengths, starting at frame 0.
std::vector<STrack> contiguous(std::vector<int> const& lengths) {
    std::vector<STrack> tracks;
    int start = 0;
    for (int frames : lengths) {
        tracks.push_back({start, frames});
        start += frames;
    }
    return tracks;
}

TEST(DiscInfoTest, ANewDiscInfoHasNoIDNoTracksAndNoLength) {
    CFreeDBDiscInfo disc;
    EXPECT_EQ(0xFFFFFFFFu, disc.getDiscID());
    EXPECT_EQ(0, disc.getTrackCount());
    EXPECT_EQ(0, disc.getLengthSeconds());
}

TEST(DiscInfoTest, ExamplesGiveOffsetsLengthAndID) {
    struct {
        std::vector<STrack> tracks;
        std::vector<int> offsets;
        int seconds;
        unsigned int id;
    } const cases[] = {
        {{{0, 4500}}, {150}, 60, 0x02003C01u},
        {{{0, 22500}, {22500, 15000}}, {150, 22650}, 500, 0x0701F402u},
        // The id truncates both ends to seconds before subtracting, the length does not.
        {{{74, 4430}}, {224}, 59, 0x02003C01u},
    };
    for (auto const& c : cases) {
        P<CFreeDBDiscInfo> disc = discOf(c.tracks);
        EXPECT_EQ(c.offsets, offsetsOf(*disc));
        EXPECT_EQ(c.seconds, disc->getLengthSeconds());
        EXPECT_EQ(hex(c.id), hex(disc->getDiscID()));
        int end = c.offsets.back() + c.tracks.back().frames;
        EXPECT_EQ(hex(c.id), hex(CFreeDBDiscInfo::calcDiscID(c.offsets.data(), static_cast<int>(c.offsets.size()), end)));
        EXPECT_EQ(hex(c.id), referenceID(c.offsets, end));
    }
}

TEST(DiscInfoTest, DigitSums) {
    struct {
        int value;
        int sum;
    } const cases[] = {{302, 5}, {0, 0}, {-5, 0}, {9, 9}, {2147483647, 46}};
    for (auto const& c : cases) EXPECT_EQ(c.sum, CFreeDBDiscInfo::calcDigitSum(c.value)) << c.value;
}

TEST(DiscInfoTest, TheTopByteIsTheDigitSumTotalModulo255) {
    // Offsets of 9999 s (digit sum 36) and of 9 s or less make up the total; the
    // time part stays below 65536 s, clear of the top byte.
    for (int total : {254, 255, 256, 510}) {
        std::vector<int> seconds(static_cast<size_t>(total / 36), 9999);
        int rest = total % 36;
        while (rest > 0) {
            int digit = rest < 9 ? rest : 9;
            seconds.insert(seconds.begin(), digit);
            rest -= digit;
        }
        std::vector<int> offsets;
        int sum = 0;
        for (int s : seconds) {
            offsets.push_back(s * 75);
            sum += CFreeDBDiscInfo::calcDigitSum(s);
        }
        ASSERT_EQ(total, sum);
        unsigned int id = CFreeDBDiscInfo::calcDiscID(offsets.data(), static_cast<int>(offsets.size()),
                                                      offsets.back() + 75);
        EXPECT_EQ(static_cast<unsigned int>(total % 255), id >> 24) << total;
        EXPECT_EQ(static_cast<unsigned int>(offsets.size()), id & 0xFFu);
    }
}

TEST(DiscInfoTest, AddTrackForgetsTheIDButKeepsTheLastComputation) {
    P<CFreeDBDiscInfo> disc = discOf({{0, 4500}});
    disc->AddTrack(4500, 750);
    EXPECT_EQ(0xFFFFFFFFu, disc->getDiscID());
    EXPECT_EQ(2, disc->getTrackCount());
    EXPECT_EQ(60, disc->getLengthSeconds());
    EXPECT_EQ(150, disc->getTrackOffsetFrames(0));
    disc->setDiscID(0x12345678u);
    EXPECT_EQ(0x12345678u, disc->getDiscID());
    disc->AddTrack(5250, 750);
    EXPECT_EQ(0xFFFFFFFFu, disc->getDiscID());
}

TEST(DiscInfoTest, UpdateDiscIDIsIdempotent) {
    P<CFreeDBDiscInfo> disc = discOf(contiguous({15000, 16000, 17000}));
    std::vector<int> offsets = offsetsOf(*disc);
    unsigned int id = disc->getDiscID();
    int seconds = disc->getLengthSeconds();
    disc->updateDiscID();
    disc->updateDiscID();
    EXPECT_EQ(offsets, offsetsOf(*disc));
    EXPECT_EQ(id, disc->getDiscID());
    EXPECT_EQ(seconds, disc->getLengthSeconds());
}

TEST(DiscInfoTest, WithoutTracksNothingIsReadPastTheList) {
    CFreeDBDiscInfo disc;
    disc.setDiscID(7);
    disc.updateDiscID();
    EXPECT_EQ(0xFFFFFFFFu, disc.getDiscID());
    EXPECT_EQ(0, disc.getLengthSeconds());
    EXPECT_EQ(0xFFFFFFFFu, CFreeDBDiscInfo::calcDiscID(nullptr, 0, 0));
}

TEST(DiscInfoTest, RealisticDiscsMatchLibdiscid) {
    // A 12-track album with a gap of two seconds after every track, starting
    // after a 32-frame pre-gap.
    std::vector<int> const lengths12 = {18935, 14377, 21004, 16620, 19785, 12840,
                                        23311, 17402, 15066, 20917, 13555, 26478};
    std::vector<STrack> album;
    int start = 32;
    for (int frames : lengths12) {
        album.push_back({start, frames});
        start += frames + 150;
    }
    // 99 tracks of uneven lengths (the most a disc holds).
    std::vector<int> lengths99;
    for (int i = 0; i < 99; ++i) lengths99.push_back(1200 + (i * 7919) % 2600);
    for (auto const& tracks : {album, contiguous(lengths99)}) {
        P<CFreeDBDiscInfo> disc = discOf(tracks);
        std::vector<int> offsets = offsetsOf(*disc);
        int leadOut = offsets.back() + tracks.back().frames;
        EXPECT_EQ(referenceID(offsets, leadOut), hex(disc->getDiscID())) << tracks.size();
        EXPECT_EQ(static_cast<unsigned int>(tracks.size()), disc->getDiscID() & 0xFFu);
        EXPECT_EQ((leadOut - offsets.front()) / 75, disc->getLengthSeconds());
    }
}

TEST(DiscInfoTest, ACopyIsIndependent) {
    P<CFreeDBDiscInfo> disc = discOf({{0, 22500}, {22500, 15000}});
    CFreeDBDiscInfo copy(*disc);
    EXPECT_EQ(disc->getDiscID(), copy.getDiscID());
    EXPECT_EQ(offsetsOf(*disc), offsetsOf(copy));
    EXPECT_EQ(disc->getLengthSeconds(), copy.getLengthSeconds());
    copy.AddTrack(37500, 3000);
    copy.updateDiscID();
    EXPECT_EQ(2, disc->getTrackCount());
    EXPECT_EQ(0x0701F402u, disc->getDiscID());
    EXPECT_EQ((std::vector<int>{150, 22650}), offsetsOf(*disc));
    CFreeDBDiscInfo assigned;
    assigned = copy;
    EXPECT_EQ(3, assigned.getTrackCount());
    EXPECT_EQ(copy.getDiscID(), assigned.getDiscID());
    assigned = assigned;
    EXPECT_EQ(offsetsOf(copy), offsetsOf(assigned));
}

TEST(DiscDescTest, NullStringsBecomeEmpty) {
    P<CFreeDBDiscDesc> empty = newObj<CFreeDBDiscDesc>(zuvo::String(zuvo::nil), 0xABCDu, zuvo::String(zuvo::nil));
    EXPECT_FALSE(empty->getCategory()->isNull());
    EXPECT_TRUE(empty->getCategory()->isEmpty());
    EXPECT_FALSE(empty->getArtistTitle()->isNull());
    EXPECT_TRUE(empty->getArtistTitle()->isEmpty());
    EXPECT_EQ(0xABCDu, empty->getDiscID());
    P<CFreeDBDiscDesc> full = newObj<CFreeDBDiscDesc>(zuvo::String("rock"), 7u, zuvo::String("A / B"));
    EXPECT_EQ("rock", utf8(full->getCategory()));
    EXPECT_EQ("A / B", utf8(full->getArtistTitle()));
}

} // namespace
