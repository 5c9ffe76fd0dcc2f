#include "zuvo/gui/imaging/format/mng/MNGLimits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/format/mng/ChunkLayout.h"
#include "zuvo/gui/imaging/format/mng/PictureObjects.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

// What libmng goes round again: a LOOP up to its ENDL, or what follows a
// TERM that repeats. libmng is sure to call back in each of its rounds after
// the first when the round holds a picture (libmng allocates a copy of it each
// time, even for one it does not show), or when frames or layers surely wait
// there (see readFileFacts): then the work budget of a display handle can stop
// it, or the call ends at the timer. Any other repeat is quiet: libmng may go
// round it without calling back anything at all.
struct SRepeat {
    int level = -1;
    int64_t iterations = 1;
    bool term = false;
    // The rounds of it and of the repeats around it, multiplied (at most 64).
    int64_t roundsAround = 1;
    // The work of going through it once round (see ChunkWork), repeats inside
    // it included.
    int64_t work = 0;
    // Of that, the work of quiet repeats inside it.
    int64_t quietWork = 0;
    // What its rounds hold: pictures (each makes libmng call back at least
    // once a round), FRAMs.
    int64_t pictures = 0;
    int64_t frames = 0;
    // SHOWs that surely make a layer in each round (see readFileFacts).
    int64_t layers = 0;
    // The pictures libmng decodes in a round and their pixels, with every
    // round of the repeats inside it.
    int64_t decodes = 0;
    int64_t decodedPixels = 0;
    bool seek = false;
    // FRAMs that set framing mode 2 or 4, that set another mode, and one that
    // keeps the mode before any that sets it (a TERM's restart takes the mode
    // back to 1).
    bool framingFrame = false;
    bool otherMode = false;
    bool keptModeFirst = false;
};

// libmng's work, in steps of looking an object up in its list: going through
// a chunk counts this many, and a chunk that walks ids (MOVE, CLIP, MAGN,
// SHOW, DISC, PAST) counts one step for each object of its list at each id.
constexpr int64_t ChunkWork = 32;
// The work libmng may do without calling back, over all rounds of all quiet
// repeats: 1024 chunks.
constexpr int64_t MaxQuietWork = 1024 * ChunkWork;
// The work of one round of a repeat, and of the ids walked outside repeats:
// about what decoding a picture of the pixel limit takes.
constexpr int64_t MaxRoundWork = MaxDecodedImagePixels;
// An iteration count that means no end.
constexpr int64_t Endless = 0x7fffffff;
// Pixels libmng decodes: a picture decoded again in every round of a repeat,
// and each picture of the file once, may take this many times the frame's
// pixels on average, beyond a round of 2^20 pixels and a file of a picture of
// the pixel limit.
constexpr int64_t DecodedPixelsPerFrame = 4;
constexpr int64_t FreeRoundPixels = int64_t(1) << 20;
constexpr int64_t FreeFilePixels = MaxDecodedImagePixels;
// Counts of pictures and pixels stop here.
constexpr int64_t MaxDecodedCount = int64_t(1) << 60;

int64_t addCapped(int64_t a, int64_t b, int64_t cap) {
    return std::min(a + b, cap + 1);
}

int64_t multiplyCapped(int64_t a, int64_t b, int64_t cap) {
    if (a <= 0 || b <= 0) return 0;
    return a > (cap + 1) / b ? cap + 1 : std::min(a * b, cap + 1);
}

// Whether pictures of that many pixels in all, decoded for that many
// pictures or frames, take more than their share of the frame's pixels
// beyond the pixels that are free.
bool decodesTooMuch(int64_t pixels, int64_t shown, int64_t framePixels, int64_t free) {
    int64_t const share = multiplyCapped(multiplyCapped(std::max<int64_t>(shown, 1), DecodedPixelsPerFrame,
                                                        MaxDecodedCount),
                                         std::max<int64_t>(framePixels, 1), MaxDecodedCount);
    return pixels > std::max(share, free);
}

// Pictures that libmng stores whole, and copies again in every round of a
// repeat. A DHDR is none: a delta that changes nothing allocates nothing.
bool isPicture(unsigned char const* chunk) {
    return isType(chunk, "IHDR") || isType(chunk, "JHDR") || isType(chunk, "BASI");
}

// The framing mode a FRAM sets (0: it keeps the current one) and whether it
// changes the interframe delay to 0, as libmng reads it; a changed delay
// that is not all there counts as 0.
struct SFrame {
    int mode = 0;
    bool zeroDelay = false;
};

SFrame readFrame(unsigned char const* data, uint32_t length) {
    SFrame frame;
    if (length == 0) return frame;
    frame.mode = data[0];
    // The name ends at the first 0 byte after the mode; the rest starts
    // with the change flags, then the delay.
    unsigned char const* separator = length > 1 ? static_cast<unsigned char const*>(
                                                      std::memchr(data + 1, 0, length - 1))
                                                : nullptr;
    if (!separator) return frame;
    uint32_t const remain = length - static_cast<uint32_t>(separator - data) - 1;
    unsigned char const* rest = separator + 1;
    if (remain >= 1 && rest[0] != 0) frame.zeroDelay = remain < 8 || be32(rest + 4) == 0;
    return frame;
}

// What the whole file tells before its repeats are weighed. waits: every
// frame that ends with framing mode 2 or 4 after one of those modes waits,
// which makes libmng set a timer and return; the interframe delay is never 0
// (no FRAM sets it so; it starts at 1 tick and a TERM raises it to at least
// 1), no LOOP has 0 iterations (libmng skips what it holds, timers included,
// and may go on skipping past its end), and the header is not of the old kind
// whose framing modes libmng numbers otherwise. modesStay: besides, the first
// FRAM sets mode 2 or 4, no FRAM sets another, and no TERM or SEEK takes the
// mode back to 1: every FRAM after the first then ends such a frame.
// layersWait: waits holds, no FRAM sets a framing mode other than 1 or 3 (the
// mode is always one of them: libmng sets a timer after every layer but the
// first), and no DISC, SEEK or CLON that renumbers takes an object away:
// every SHOW of mode 0 over an object that exists makes a layer. objects: the
// most objects libmng's list may hold (every id a DEFI or CLON names, and
// object 0). stopped: the decoding was stopped meanwhile.
struct SFileFacts {
    bool waits = true;
    bool modesStay = true;
    bool layersWait = true;
    int64_t objects = 1;
    bool stopped = false;
};

// How many chunks the walks go through between two looks at the stop.
constexpr int64_t StopPollChunks = 1024;

SFileFacts readFileFacts(unsigned char const* bytes, size_t size, int64_t& steps) {
    SFileFacts facts;
    bool first = true;
    bool frameSeen = false;
    std::vector<bool> named(0x10000, false);
    auto name = [&](uint32_t id) {
        if (id != 0 && !named[id]) {
            named[id] = true;
            ++facts.objects;
        }
    };
    int64_t chunks = 0;
    for (size_t at = SignatureBytes; size - at >= FrameBytes;) {
        ++steps;
        if (++chunks % StopPollChunks == 0 && isDecodeStopped()) {
            facts.stopped = true;
            break;
        }
        unsigned char const* chunk = bytes + at;
        uint32_t const length = be32(chunk);
        if (length > MaxChunkLength || size - at - FrameBytes < length) break;
        unsigned char const* data = chunk + 8;
        at += FrameBytes + length;
        if (first && isType(chunk, "MHDR") && length != 28) facts.waits = false;
        first = false;
        if (isType(chunk, "FRAM")) {
            SFrame const frame = readFrame(data, length);
            if (frame.zeroDelay) facts.waits = false;
            bool const staying = frame.mode == 2 || frame.mode == 4 || (frame.mode == 0 && frameSeen);
            if (!staying) facts.modesStay = false;
            if (frame.mode != 0 && frame.mode != 1 && frame.mode != 3) facts.layersWait = false;
            frameSeen = true;
        } else if (isType(chunk, "LOOP")) {
            if (length < 5 || be32(data + 1) == 0) facts.waits = false;
        } else if (isType(chunk, "TERM")) {
            facts.modesStay = false;
        } else if (isType(chunk, "SEEK")) {
            facts.modesStay = false;
            facts.layersWait = false;
        } else if (isType(chunk, "DISC")) {
            facts.layersWait = false;
        } else if (isType(chunk, "DEFI")) {
            if (length >= 2) name(be16(data));
        } else if (isType(chunk, "CLON")) {
            if (length >= 4) name(be16(data + 2));
            if (length >= 5 && data[4] == 2) facts.layersWait = false;
        }
    }
    facts.modesStay = facts.modesStay && facts.waits;
    facts.layersWait = facts.layersWait && facts.waits;
    return facts;
}

// Whether libmng goes through the ids of a MOVE, CLIP or MAGN without end:
// it counts them in 16 bits up to the last, which 65535 never passes.
bool walksIdsForever(uint32_t lastId) {
    return lastId == 0xffff;
}

// The first and last id of a SHOW as libmng reads them, and how it counts
// between them: as signed 16-bit numbers, up when the last is not below the
// first, else down.
struct SShowRange {
    int from = 1;
    int to = -1;
    int step = 1;
    bool cycles = false;
};

SShowRange readShow(unsigned char const* data, uint32_t length) {
    SShowRange range;
    if (length == 0) return range;
    uint32_t const first = length >= 2 ? be16(data) : 0;
    uint32_t const last = length >= 4 ? be16(data + 2) : first;
    int const mode = length >= 5 ? data[4] : 0;
    range.from = static_cast<int16_t>(first);
    range.to = static_cast<int16_t>(last);
    range.step = last >= first ? 1 : -1;
    range.cycles = mode == 6 || mode == 7;
    return range;
}

// Whether libmng goes through the ids of a SHOW without end: its counter
// never passes 32767 going up, nor -32768 going down.
bool showsIdsForever(SShowRange const& range) {
    return range.step > 0 ? range.to == INT16_MAX : range.to == INT16_MIN;
}

// The ids libmng looks up for a SHOW, at most (two passes when it cycles).
int64_t showIds(SShowRange const& range) {
    int64_t const span = range.step > 0 ? range.to - range.from : range.from - range.to;
    return (span < 0 ? 1 : span + 1) * (range.cycles ? 2 : 1);
}

// Whether libmng surely makes a layer for the SHOW: mode 0 shows every object
// of its range that exists, and one of them was named (ids up to 32767,
// counted alike as signed numbers).
bool showsNamedObject(unsigned char const* data, uint32_t length, std::set<uint32_t> const& named) {
    if (length < 2) return false;
    uint32_t const first = be16(data);
    uint32_t const last = length >= 4 ? be16(data + 2) : first;
    int const mode = length >= 5 ? data[4] : 0;
    if (mode != 0 || first > 0x7fff || last > 0x7fff) return false;
    auto const found = named.lower_bound(std::min(first, last));
    return found != named.end() && *found <= std::max(first, last);
}

// The ids libmng looks up for the chunk (see ChunkWork).
int64_t idsLookedUp(unsigned char const* chunk, unsigned char const* data, uint32_t length) {
    if (isType(chunk, "MOVE") || isType(chunk, "CLIP") || isType(chunk, "MAGN")) {
        uint32_t const first = length > 0 ? be16(data) : 0;
        uint32_t const last = length > 2 ? be16(data + 2) : first;
        return last >= first ? int64_t(last) - first + 1 : 0;
    }
    if (isType(chunk, "SHOW")) return showIds(readShow(data, length));
    if (isType(chunk, "DISC")) return length / 2 + 1;
    if (isType(chunk, "PAST")) return length / 30 + 1;
    return 0;
}

// What the walk found, most severe first.
DecodeFit fitOf(CBudget const& budget, bool emptyRepeat, bool tooMuchWork) {
    if (budget.badMagnification()) return DecodeFit::BadMagnification;
    if (emptyRepeat) return DecodeFit::EmptyRepeat;
    if (tooMuchWork) return DecodeFit::TooMuchWork;
    int64_t const total = budget.total();
    if (total < 0) return DecodeFit::TooManyPixels;
    if (budget.emptyFrame()) return DecodeFit::EmptyFrame;
    return total <= MaxDecodedImageBytes ? DecodeFit::Fits : DecodeFit::TooManyBytes;
}

} // namespace

DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size) {
    return checkDecodeLimits(bytes, size, nullptr);
}

DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size, SDecodeWork* work) {
    SDecodeWork unused;
    SDecodeWork& cost = work ? *work : unused;
    cost = SDecodeWork();
    if (!bytes || size < SignatureBytes || std::memcmp(bytes + 2, "NG\r\n\x1a\n", 6) != 0) return DecodeFit::Fits;
    unsigned char const kind = bytes[0];
    bool const animation = kind == 0x8a && bytes[1] == 'M';
    bool const picture = (kind == 0x89 && bytes[1] == 'P') || (kind == 0x8b && bytes[1] == 'J');
    if (!animation && !picture) return DecodeFit::Fits;

    int64_t& steps = cost.scanSteps;
    SFileFacts const facts = animation ? readFileFacts(bytes, size, steps) : SFileFacts{false, false, false, 1, false};
    if (facts.stopped) return DecodeFit::Stopped;

    CBudget budget;
    // The object an IHDR, JHDR or BASI fills: DEFI names it; 0 after a
    // picture ended (libmng's object 0, counted apart in case it is used).
    uint32_t current = 0;
    bool delta = false;
    uint32_t deltaTarget = 0;
    bool canvasSeen = false;
    // Where DEFI last placed and clipped object 0 (a PAST into it takes that size).
    int64_t zeroX = 0;
    int64_t zeroY = 0;
    int64_t zeroClipWidth = 0;
    int64_t zeroClipHeight = 0;
    // The repeats open at a chunk, innermost last; the one a TERM opens stays
    // at the bottom until the end. For each LOOP level, where its open
    // repeats stand in that list, innermost last.
    std::vector<SRepeat> repeats;
    std::array<std::vector<size_t>, 256> openAtLevel;
    // For each LOOP level, the chunk of its last LOOP (an ENDL looks back to
    // it), -1 before the first.
    std::array<int64_t, 256> lastLoopChunk;
    lastLoopChunk.fill(-1);
    int64_t chunkIndex = 0;
    // The ids DEFI and CLON named since the start (or the TERM that repeats).
    std::set<uint32_t> named;
    // The work of quiet repeats in all their rounds, and whether it is too
    // much (or ids are walked without end).
    int64_t quietWork = 0;
    bool emptyRepeat = false;
    // The ids walked outside repeats, the ENDLs' looks back, and whether a
    // round of a repeat or those take too much work.
    int64_t outsideWork = 0;
    int64_t lookBackWork = 0;
    bool tooMuchWork = false;
    bool stopped = false;
    // The frame's pixels, and the pictures of the file with their pixels,
    // each once.
    int64_t framePixels = 0;
    int64_t filePictures = 0;
    int64_t filePixels = 0;
    // Closes the innermost repeat. A quiet one counts with all its rounds; one
    // that calls back with one round (the first may be quiet) and with all
    // rounds of the quiet repeats inside it, and charges its callbacks with
    // the work of two rounds: its timers where frames or layers wait, else
    // its pictures. What it holds counts for the one around it.
    auto close = [&]() {
        ++steps;
        SRepeat const closed = repeats.back();
        repeats.pop_back();
        if (closed.level >= 0) openAtLevel[static_cast<size_t>(closed.level)].pop_back();
        bool const frames =
            facts.waits && !closed.seek &&
            ((facts.modesStay && closed.frames > 0) ||
             (closed.framingFrame && !closed.otherMode && !(closed.term && closed.keptModeFirst)));
        bool const layers = facts.layersWait && closed.layers > 0;
        int64_t const rounds = std::max<int64_t>(closed.iterations, 1);
        int64_t const perRound = addCapped(closed.work, ChunkWork, MaxRoundWork);
        int64_t quiet = 0;
        int64_t done = 0;
        // A repeat decodes its pictures again in each round after the first:
        // each of them, or each frame that surely waits, may take its share.
        if (closed.iterations >= 2 && budget.fits()) {
            int64_t const waits = addCapped(frames ? closed.frames : 0, layers ? closed.layers : 0, Endless);
            if (decodesTooMuch(closed.decodedPixels, std::max(closed.decodes, waits), framePixels, FreeRoundPixels)) {
                tooMuchWork = true;
            }
        }
        if (closed.pictures > 0 || frames || layers) {
            if (perRound > MaxRoundWork) tooMuchWork = true;
            int64_t const timers = addCapped(frames ? closed.frames : 0, layers ? closed.layers : 0, Endless);
            int64_t const callbacks = timers > 0 ? timers : closed.pictures;
            int64_t& share = timers > 0 ? cost.timerWork : cost.allocationWork;
            share = std::max(share, (2 * perRound + callbacks - 1) / callbacks);
            quiet = multiplyCapped(rounds, closed.quietWork, MaxQuietWork);
            done = addCapped(perRound, quiet, MaxRoundWork);
        } else {
            quiet = multiplyCapped(rounds, perRound, MaxQuietWork);
            done = quiet;
        }
        if (quiet > MaxQuietWork) emptyRepeat = true;
        if (repeats.empty()) {
            quietWork = addCapped(quietWork, quiet, MaxQuietWork);
            if (quietWork > MaxQuietWork) emptyRepeat = true;
            return;
        }
        SRepeat& outer = repeats.back();
        outer.work = addCapped(outer.work, done, MaxRoundWork);
        outer.quietWork = addCapped(outer.quietWork, quiet, MaxQuietWork);
        outer.pictures = addCapped(outer.pictures, closed.pictures, Endless);
        outer.decodes =
            addCapped(outer.decodes, multiplyCapped(rounds, closed.decodes, MaxDecodedCount), MaxDecodedCount);
        outer.decodedPixels = addCapped(
            outer.decodedPixels, multiplyCapped(rounds, closed.decodedPixels, MaxDecodedCount), MaxDecodedCount);
        outer.frames = addCapped(outer.frames, closed.frames, Endless);
        outer.layers = addCapped(outer.layers, closed.layers, Endless);
        outer.seek = outer.seek || closed.seek;
        if (!outer.framingFrame && !outer.otherMode) outer.keptModeFirst = outer.keptModeFirst || closed.keptModeFirst;
        outer.framingFrame = outer.framingFrame || closed.framingFrame;
        outer.otherMode = outer.otherMode || closed.otherMode;
    };
    auto open = [&](SRepeat repeat) {
        ++steps;
        int64_t const around = repeats.empty() ? 1 : repeats.back().roundsAround;
        repeat.roundsAround = std::min<int64_t>(around * std::max<int64_t>(repeat.iterations, 1), 64);
        if (repeat.level >= 0) openAtLevel[static_cast<size_t>(repeat.level)].push_back(repeats.size());
        repeats.push_back(repeat);
    };
    // A picture libmng decodes: in every round of the repeats around it.
    auto decoded = [&](uint32_t width, uint32_t height) {
        int64_t const pixels = multiplyCapped(width, height, MaxDecodedCount);
        filePictures = addCapped(filePictures, 1, MaxDecodedCount);
        filePixels = addCapped(filePixels, pixels, MaxDecodedCount);
        if (repeats.empty()) return;
        SRepeat& inner = repeats.back();
        inner.decodes = addCapped(inner.decodes, 1, MaxDecodedCount);
        inner.decodedPixels = addCapped(inner.decodedPixels, pixels, MaxDecodedCount);
    };
    for (size_t at = SignatureBytes; size - at >= FrameBytes && budget.fits() && !emptyRepeat && !tooMuchWork;
         ++chunkIndex) {
        ++steps;
        if ((chunkIndex + 1) % StopPollChunks == 0 && isDecodeStopped()) {
            stopped = true;
            break;
        }
        unsigned char const* chunk = bytes + at;
        uint32_t const length = be32(chunk);
        if (length > MaxChunkLength || size - at - FrameBytes < length) break;
        unsigned char const* data = chunk + 8;
        at += FrameBytes + length;

        int64_t const walked = multiplyCapped(idsLookedUp(chunk, data, length), facts.objects, MaxRoundWork);
        if (repeats.empty()) {
            outsideWork = addCapped(outsideWork, walked, MaxRoundWork);
            if (outsideWork > MaxRoundWork) tooMuchWork = true;
        } else {
            SRepeat& inner = repeats.back();
            inner.work = addCapped(inner.work, addCapped(ChunkWork, walked, MaxRoundWork), MaxRoundWork);
            if (isPicture(chunk)) {
                inner.pictures = addCapped(inner.pictures, 1, Endless);
            } else if (isType(chunk, "SEEK")) {
                inner.seek = true;
            } else if (isType(chunk, "FRAM")) {
                int const mode = readFrame(data, length).mode;
                inner.frames = addCapped(inner.frames, 1, Endless);
                if (mode == 2 || mode == 4) inner.framingFrame = true;
                else if (mode != 0) inner.otherMode = true;
                else if (!inner.framingFrame && !inner.otherMode) inner.keptModeFirst = true;
            } else if (isType(chunk, "SHOW")) {
                if (facts.layersWait && showsNamedObject(data, length, named)) {
                    inner.layers = addCapped(inner.layers, 1, Endless);
                }
            }
        }
        if (isType(chunk, "MHDR")) {
            if (length >= 8 && !canvasSeen) {
                budget.canvas(be32(data), be32(data + 4));
                framePixels = multiplyCapped(be32(data), be32(data + 4), MaxDecodedCount);
            }
            canvasSeen = true;
        } else if (isType(chunk, "IHDR") || isType(chunk, "BASI")) {
            if (length < 10) continue;
            uint32_t const width = be32(data);
            uint32_t const height = be32(data + 4);
            bool const wide = data[8] > 8;
            int64_t const perPixel = sampleBytes(data[9], wide);
            if (!animation && !canvasSeen) budget.canvas(width, height);
            canvasSeen = true;
            budget.define(current, width, height, perPixel, wide);
            if (delta) budget.define(deltaTarget, width, height, perPixel, wide);
            decoded(width, height);
        } else if (isType(chunk, "JHDR")) {
            if (length < 13) continue;
            uint32_t const width = be32(data);
            uint32_t const height = be32(data + 4);
            bool const wide = data[9] > 8 || data[12] > 8;
            int64_t const perPixel = sampleBytes(data[8], wide);
            if (!animation && !canvasSeen) budget.canvas(width, height);
            canvasSeen = true;
            budget.define(current, width, height, perPixel, wide);
            if (delta) budget.define(deltaTarget, width, height, perPixel, wide);
            decoded(width, height);
        } else if (isType(chunk, "DEFI")) {
            if (length < 2) continue;
            current = be16(data);
            if (current != 0) named.insert(current);
            if (current == 0 && length >= 12) {
                zeroX = static_cast<int32_t>(be32(data + 4));
                zeroY = static_cast<int32_t>(be32(data + 8));
            }
            if (current == 0 && length >= 28) {
                zeroClipWidth = static_cast<int64_t>(static_cast<int32_t>(be32(data + 16))) - zeroX;
                zeroClipHeight = static_cast<int64_t>(static_cast<int32_t>(be32(data + 24))) - zeroY;
            }
        } else if (isType(chunk, "CLON")) {
            if (length < 4) continue;
            budget.clone(be16(data), be16(data + 2));
            if (be16(data + 2) != 0) named.insert(be16(data + 2));
        } else if (isType(chunk, "DHDR")) {
            if (length < 2) continue;
            delta = true;
            deltaTarget = be16(data);
        } else if (isType(chunk, "PROM")) {
            if (length < 2) continue;
            bool const wide = data[1] > 8;
            int64_t const perPixel = sampleBytes(data[0], wide);
            budget.promote(delta ? deltaTarget : current, perPixel, wide);
            budget.promote(0, perPixel, wide);
        } else if (isType(chunk, "PAST")) {
            // The target becomes RGBA; object 0 takes the size of its clipping.
            if (length < 2) continue;
            uint32_t const target = be16(data);
            if (target == 0 && zeroClipWidth > 0 && zeroClipHeight > 0) {
                budget.define(0, zeroClipWidth, zeroClipHeight, 4, false);
            }
            budget.promoteToRGBA(target);
        } else if (isType(chunk, "MOVE") || isType(chunk, "CLIP")) {
            if (length >= 4 && walksIdsForever(be16(data + 2))) emptyRepeat = true;
        } else if (isType(chunk, "SHOW")) {
            if (showsIdsForever(readShow(data, length))) emptyRepeat = true;
        } else if (isType(chunk, "MAGN")) {
            // Fields that start within the data are read whole, as libmng does.
            uint32_t const first = length > 0 ? be16(data) : 0;
            uint32_t const last = length > 2 ? be16(data + 2) : first;
            if (walksIdsForever(last)) {
                emptyRepeat = true;
                continue;
            }
            // Every round of the repeats around the chunk magnifies the
            // objects once more (64 times make any of them too large).
            int64_t const times = repeats.empty() ? 1 : repeats.back().roundsAround;
            budget.magnify(first, last, readMagnification(data, length), times);
        } else if (isType(chunk, "LOOP")) {
            if (length < 5) continue;
            SRepeat repeat;
            repeat.level = data[0];
            repeat.iterations = std::min<int64_t>(be32(data + 1), Endless);
            lastLoopChunk[data[0]] = chunkIndex;
            open(repeat);
        } else if (isType(chunk, "ENDL")) {
            if (length < 1) continue;
            // libmng looks back for the last LOOP of the level once, through
            // every chunk in between.
            int64_t const loop = lastLoopChunk[data[0]];
            lookBackWork = addCapped(lookBackWork, chunkIndex - loop, MaxRoundWork);
            if (lookBackWork > MaxRoundWork) tooMuchWork = true;
            // It ends the LOOP of the same level and those inside it.
            ++steps;
            std::vector<size_t> const& sameLevel = openAtLevel[data[0]];
            if (sameLevel.empty()) continue;
            size_t const keep = sameLevel.back();
            while (repeats.size() > keep) close();
        } else if (isType(chunk, "TERM")) {
            // Action 3 repeats what follows, up to the end.
            if (length < 1 || data[0] != 3 || !repeats.empty()) continue;
            SRepeat repeat;
            repeat.term = true;
            repeat.iterations = length >= 10 ? std::min<int64_t>(be32(data + 6), Endless) : Endless;
            open(repeat);
            // Each round starts from the state before the objects were made.
            named.clear();
        } else if (isType(chunk, "IEND")) {
            delta = false;
            current = 0;
        }
    }
    if (stopped) return DecodeFit::Stopped;
    while (!repeats.empty() && !emptyRepeat && !tooMuchWork) close();
    if (animation && budget.fits() && decodesTooMuch(filePixels, filePictures, framePixels, FreeFilePixels)) {
        tooMuchWork = true;
    }
    DecodeFit const fit = fitOf(budget, emptyRepeat, tooMuchWork);
    if (fit != DecodeFit::Fits) cost.timerWork = cost.allocationWork = 0;
    return fit;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
