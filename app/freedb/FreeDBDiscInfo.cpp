/*
 * Gathers a disc's tracks and derives from them the figures that a CDDB query needs: offsets with
 * the lead-in, a length in seconds and a 32-bit id. AddTrack stores the raw frames and
 * updateDiscID turns them into the derived values, so it has to run after the last AddTrack and
 * before those values are read. CFreeDBDiscDesc carries one match from the reply parser to the
 * read command.
 */
#include "freedb/FreeDBDiscInfo.h"

namespace freedb {

namespace {
const int ListStep = 10;

void append(zuvo::TSimpleArray<int>& list, int value) {
    list.ensureAlloc(list.count + 1);
    list.data[list.count++] = value;
}
} // namespace

CFreeDBDiscInfo::CFreeDBDiscInfo()
    : m_discID(NoDiscID), m_startFrames(ListStep), m_frameCounts(ListStep), m_offsets(ListStep),
      m_lengthSeconds(0) {}

CFreeDBDiscInfo::CFreeDBDiscInfo(CFreeDBDiscInfo const& other)
    : zuvo::IBase(), zuvo::CObject(other), m_discID(other.m_discID), m_startFrames(other.m_startFrames),
      m_frameCounts(other.m_frameCounts), m_offsets(other.m_offsets), m_lengthSeconds(other.m_lengthSeconds) {}

CFreeDBDiscInfo& CFreeDBDiscInfo::operator=(CFreeDBDiscInfo const& other) {
    if (this != &other) {
        m_discID = other.m_discID;
        m_startFrames = other.m_startFrames;
        m_frameCounts = other.m_frameCounts;
        m_offsets = other.m_offsets;
        m_lengthSeconds = other.m_lengthSeconds;
    }
    return *this;
}

CFreeDBDiscInfo::~CFreeDBDiscInfo() {}

void CFreeDBDiscInfo::AddTrack(int startFrame, int frameCount) {
    append(m_startFrames, startFrame);
    append(m_frameCounts, frameCount);
    m_discID = NoDiscID;
}

void CFreeDBDiscInfo::updateDiscID() {
    // Drops the old entries first, so a second call rebuilds the offsets instead of appending to
    // them.
    m_offsets.count = 0;
    int count = m_frameCounts.count;
    if (count == 0) {
        m_lengthSeconds = 0;
        m_discID = NoDiscID;
        return;
    }
    // Wide arithmetic: values from a damaged table of contents must not overflow.
    for (int i = 0; i < count; ++i) {
        append(m_offsets, static_cast<int>(static_cast<long long>(m_startFrames.data[i]) + LeadInFrames));
    }
    long long first = m_offsets.data[0];
    int end = static_cast<int>(static_cast<long long>(m_offsets.data[count - 1]) + m_frameCounts.data[count - 1]);
    // The length divides the frame difference once, while calcDiscID divides both ends first, so
    // the two can differ by a second: from frame 224 to 375 this gives 151 / 75 = 2, but the id
    // holds 5 - 2 = 3.
    m_lengthSeconds = static_cast<int>((end - first) / FramesPerSecond);
    m_discID = calcDiscID(m_offsets.data, count, end);
}

int CFreeDBDiscInfo::getTrackCount() const {
    return m_frameCounts.count;
}

int CFreeDBDiscInfo::getTrackOffsetFrames(int index) const {
    return m_offsets[index];
}

int CFreeDBDiscInfo::getLengthSeconds() const {
    return m_lengthSeconds;
}

unsigned int CFreeDBDiscInfo::getDiscID() const {
    return m_discID;
}

void CFreeDBDiscInfo::setDiscID(unsigned int id) {
    m_discID = id;
}

int CFreeDBDiscInfo::calcDigitSum(int value) {
    int sum = 0;
    while (value > 0) {
        sum += value % 10;
        value /= 10;
    }
    return sum;
}

unsigned int CFreeDBDiscInfo::calcDiscID(int const* offsets, int trackCount, int endFrame) {
    if (!offsets || trackCount <= 0) return NoDiscID;
    unsigned int n = 0;
    // Offsets 150 and 15150 are seconds 2 and 202 with digit sums 2 and 4, so n is 6. With end
    // frame 30150, t is 402 - 2 = 400 (0x190), and two tracks give 0x06019002.
    for (int i = 0; i < trackCount; ++i) n += static_cast<unsigned int>(calcDigitSum(offsets[i] / FramesPerSecond));
    n %= 255u;
    long long t = static_cast<long long>(endFrame / FramesPerSecond) - offsets[0] / FramesPerSecond;
    return (n << 24) | (static_cast<unsigned int>(t) << 8) | static_cast<unsigned int>(trackCount);
}

CFreeDBDiscDesc::CFreeDBDiscDesc(zuvo::String const& category, unsigned int discID,
                                 zuvo::String const& artistTitle)
    : m_category(), m_discID(discID), m_artistTitle() {
    if (!category->isNull()) m_category = category;
    if (!artistTitle->isNull()) m_artistTitle = artistTitle;
}

CFreeDBDiscDesc::~CFreeDBDiscDesc() {}

} // namespace freedb
