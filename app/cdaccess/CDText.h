// CD-Text: the titles, performers and other texts of an audio CD as the drive
// returns them (18-byte packs), joined into one string per track, pack type
// and block.
#ifndef CDACCESS_CDTEXT_H
#define CDACCESS_CDTEXT_H

#include <map>
#include <vector>

#include "zuvo/core/String.h"

namespace cdaccess {

// One pack as it comes from the drive.
struct CDTEXTDescriptor {
    unsigned char packType;
    unsigned char trackNumber;
    unsigned char sequenceNumber;
    // Bit 7 double-byte text, bits 6-4 block, bits 3-0 character position.
    unsigned char blockAndPosition;
    unsigned char text[12];
    unsigned char crc[2];
};

// The reply of the table-of-contents request in CD-Text format.
struct CDTEXT {
    // Big-endian: the bytes that follow this field.
    unsigned char dataLength[2];
    unsigned char reserved[2];
    CDTEXTDescriptor descriptors[113];
    unsigned char padding[10];
};
static_assert(sizeof(CDTEXTDescriptor) == 18, "a pack is 18 bytes");
static_assert(sizeof(CDTEXT) == 2048, "the reply buffer is 2048 bytes");

enum PackType : int {
    PackTitle = 0x80,
    PackPerformer = 0x81,
    PackSongwriter = 0x82,
    PackComposer = 0x83,
    PackArranger = 0x84,
    PackMessage = 0x85,
};

// The strings of one block, indexed by track number (0 is the disc), each a
// map from pack type to text.
struct CDBlock {
    std::vector<std::map<int, zuvo::String>> tracks;
};

class CCDText {
public:
    // Parses every pack of the buffer; malformed packs are used as they are.
    explicit CCDText(CDTEXT const* buffer);

    // A block holds any text.
    bool hasBlocks() const;
    // A copy of the default block: the highest-numbered one with text.
    CDBlock getBlock() const;
    // Block -1 is the default block. Empty when absent.
    zuvo::String getString(int track, PackType type, int block = -1);
    // The track must already have an entry in the block.
    void setString(int track, PackType type, zuvo::String const& value, int block = -1);

    // Adds the text of a pack; previous is the block's pack before it, or null.
    void AppendString(CDTEXTDescriptor const* pack, CDTEXTDescriptor const* previous);
    // The pack's text from a character position up to a terminator or the
    // end of its 12 bytes.
    static zuvo::String CreatePackString(CDTEXTDescriptor const* pack, int position);

private:
    int resolveBlock(int block) const { return block == -1 ? m_defaultBlock : block; }
    zuvo::String& slot(int block, int track, int type);

    std::map<int, CDBlock> m_blocks;
    int m_defaultBlock;
};

} // namespace cdaccess

#endif
