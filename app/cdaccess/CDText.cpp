/*
 * Joins the packs of a CD-Text reply into strings. The constructor works out how many packs the
 * reply holds and feeds them to AppendString block by block, each with the pack before it in the
 * same block, because a text may begin in one pack and go on in the next. AppendString cuts packs
 * at their terminators with CreatePackString and stores the pieces through slot, which getString
 * and setString later address by track and type.
 */
#include "cdaccess/CDText.h"

namespace cdaccess {

namespace {

bool isTextPack(unsigned char type) {
    return type >= PackTitle && type <= PackMessage;
}

int blockOf(CDTEXTDescriptor const* pack) {
    return (pack->blockAndPosition >> 4) & 0x07;
}

bool isDoubleByte(CDTEXTDescriptor const* pack) {
    return (pack->blockAndPosition & 0x80) != 0;
}

zuvo::String concat(zuvo::String const& a, zuvo::String const& b) {
    if (a->isEmpty()) return b;
    if (b->isEmpty()) return a;
    return zuvo::String(a->cloneAppend(*b));
}

} // namespace

CCDText::CCDText(CDTEXT const* buffer) : m_defaultBlock(-1) {
    if (buffer == nullptr) return;
    int dataLength = (buffer->dataLength[0] << 8) | buffer->dataLength[1];
    // The length counts the two reserved bytes, so 20 is the least that holds one pack; 38 gives
    // (38 - 2) / 18 = 2 packs.
    if (dataLength < 20) return;
    int count = (dataLength - 2) / 18;
    int const capacity = int(sizeof(buffer->descriptors) / sizeof(buffer->descriptors[0]));
    if (count > capacity) count = capacity;
    int blockCount = 0;
    for (int i = 0; i < count; ++i) {
        int b = blockOf(&buffer->descriptors[i]);
        if (b + 1 > blockCount) blockCount = b + 1;
    }
    for (int b = 0; b < blockCount; ++b) {
        CDTEXTDescriptor const* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            CDTEXTDescriptor const* pack = &buffer->descriptors[i];
            if (blockOf(pack) != b) continue;
            if (isTextPack(pack->packType)) {
                // Blocks are visited in ascending order, so the last assignment leaves the highest
                // block with text.
                m_defaultBlock = b;
                AppendString(pack, previous);
            }
            // Packs of any type are the previous pack of the next one.
            previous = pack;
        }
    }
}

bool CCDText::hasBlocks() const {
    return m_defaultBlock >= 0;
}

CDBlock CCDText::getBlock() const {
    auto it = m_blocks.find(m_defaultBlock);
    return it != m_blocks.end() ? it->second : CDBlock();
}

zuvo::String CCDText::getString(int track, PackType type, int block) {
    // The lookup inserts an empty block when there is none, which is why this method is not const.
    CDBlock& entry = m_blocks[resolveBlock(block)];
    if (track < 0 || track >= int(entry.tracks.size())) return zuvo::String("");
    return entry.tracks[track][type];
}

void CCDText::setString(int track, PackType type, zuvo::String const& value, int block) {
    CDBlock& entry = m_blocks[resolveBlock(block)];
    if (track < 0 || track >= int(entry.tracks.size())) return;
    entry.tracks[track][type] = value;
}

zuvo::String& CCDText::slot(int block, int track, int type) {
    CDBlock& entry = m_blocks[block];
    if (int(entry.tracks.size()) <= track) entry.tracks.resize(track + 1);
    return entry.tracks[track][type];
}

void CCDText::AppendString(CDTEXTDescriptor const* pack, CDTEXTDescriptor const* previous) {
    int track = pack->trackNumber;
    int const block = blockOf(pack);
    int const type = pack->packType;
    int const carryCount = pack->blockAndPosition & 0x0F;
    int const limit = isDoubleByte(pack) ? 5 : 11;

    zuvo::String accumulated = slot(block, track, type);
    zuvo::String text = CreatePackString(pack, 0);
    zuvo::String carry("");
    // The position says how many characters of this text the previous pack already held: 6 in a
    // single-byte pack takes the previous pack from 12 - 6 = 6 on. A larger position than the
    // limit means the earlier part is already in the slot.
    if (previous != nullptr && carryCount <= limit) carry = CreatePackString(previous, limit + 1 - carryCount);
    int position = 0;
    for (;;) {
        slot(block, track, type) = concat(concat(accumulated, carry), text);
        position += text->getLength() + 1;
        // Track numbers are bytes: a pack never reaches past track 255 + 12.
        ++track;
        carry = zuvo::String("");
        text = CreatePackString(pack, position);
        // Text that runs to the pack's end is left for the next pack to carry over. "Hello", a
        // terminator and "World!" on track 1 store "Hello"; then 6 + 6 = 12 exceeds 11, and
        // "World!" waits for the pack of track 2.
        if (text->getLength() + position > limit) break;
        accumulated = slot(block, track, type);
    }
}

zuvo::String CCDText::CreatePackString(CDTEXTDescriptor const* pack, int position) {
    if (!isDoubleByte(pack)) {
        if (position < 0 || position > 11) return zuvo::String("");
        int end = position;
        while (end < 12 && pack->text[end] != 0) ++end;
        return zuvo::toLatin1StringObject(reinterpret_cast<char const*>(pack->text + position), end - position);
    }
    if (position < 0 || position > 5) return zuvo::String("");
    int end = position;
    while (end < 6 && (pack->text[2 * end] != 0 || pack->text[2 * end + 1] != 0)) ++end;
    return zuvo::toUTF16StringObject(pack->text + 2 * position, 2 * (end - position));
}

} // namespace cdaccess
