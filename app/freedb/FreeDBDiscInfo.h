// A disc as the CD database sees it (track offsets, length, disc id) and one
// match that a query returns.
#ifndef FREEDB_FREEDBDISCINFO_H
#define FREEDB_FREEDBDISCINFO_H

#include "zuvo/core/SimpleArray.h"
#include "zuvo/core/String.h"

namespace freedb {

// Frames are 1/75 second. Start frames are counted from the start of the
// program area; the offsets that the protocol uses add the 150-frame lead-in.
class CFreeDBDiscInfo : public zuvo::CObject {
public:
    static const unsigned int NoDiscID = 0xFFFFFFFFu;
    static const int LeadInFrames = 150;
    static const int FramesPerSecond = 75;

    CFreeDBDiscInfo();
    CFreeDBDiscInfo(CFreeDBDiscInfo const& other);
    CFreeDBDiscInfo& operator=(CFreeDBDiscInfo const& other);
    ~CFreeDBDiscInfo() override;

    // Appends a track (first frame, length in frames) and forgets the disc id;
    // offsets and length stay as the last updateDiscID left them.
    void AddTrack(int startFrame, int frameCount);
    // Rebuilds the offsets and computes the length in seconds and the disc id.
    // Without a track: no offsets, length 0, no disc id.
    void updateDiscID();

    int getTrackCount() const;
    // The offset (lead-in included) of a track; index below getTrackCount(),
    // after updateDiscID.
    int getTrackOffsetFrames(int index) const;
    int getLengthSeconds() const;
    unsigned int getDiscID() const;
    void setDiscID(unsigned int id);

    // The sum of the decimal digits; 0 below 1.
    static int calcDigitSum(int value);
    // The disc id of the offsets (lead-in included) and the end frame; NoDiscID
    // without a track.
    static unsigned int calcDiscID(int const* offsets, int trackCount, int endFrame);

private:
    unsigned int m_discID;
    zuvo::TSimpleArray<int> m_startFrames;
    zuvo::TSimpleArray<int> m_frameCounts;
    zuvo::TSimpleArray<int> m_offsets;
    int m_lengthSeconds;
};

// One match of a query: category, disc id and the "artist / title" text as
// the server sent them. Not changed after construction.
class CFreeDBDiscDesc : public zuvo::CObject {
public:
    // A null category or text is kept as the empty string.
    CFreeDBDiscDesc(zuvo::String const& category, unsigned int discID, zuvo::String const& artistTitle);
    ~CFreeDBDiscDesc() override;

    zuvo::String getCategory() const { return m_category; }
    unsigned int getDiscID() const { return m_discID; }
    zuvo::String getArtistTitle() const { return m_artistTitle; }

private:
    zuvo::String m_category;
    unsigned int m_discID;
    zuvo::String m_artistTitle;
};

} // namespace freedb

#endif
