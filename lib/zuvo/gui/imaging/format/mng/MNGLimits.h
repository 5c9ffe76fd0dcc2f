// What decoding a PNG, JNG or MNG file through libmng will allocate, and how
// long libmng may work without calling back, read from its chunks before
// libmng sees them.
#ifndef ZUVO_GUI_FORMAT_MNG_MNGLIMITS_H
#define ZUVO_GUI_FORMAT_MNG_MNGLIMITS_H

#include <cstddef>
#include <cstdint>

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// How the file's pictures stand to the image limits once libmng decodes them.
// TooManyPixels: a picture (frame, IHDR, JHDR, BASI, the target of a PAST, or
// one magnified by MAGN as libmng sizes it, each of its rows counted at least
// 64 pixels wide) of more than 2^26 pixels. TooManyBytes: more than 256 MiB for
// the canvas (4 bytes a pixel) together with every picture object libmng keeps
// (IHDR, JHDR and BASI under their DEFI object id, clones, delta targets and
// promotions, each at the bytes per pixel libmng stores it in, up to 8) and its
// row buffers. libmng computes those sizes in 32 bits: a picture it would get
// wrong never reaches it. BadMagnification: a MAGN that libmng would carry out
// beyond the buffer it sizes for it (a factor of 0, or with the first Y method
// a bottom factor above the left one, which libmng takes for the height), or
// more than 65536 magnifications of objects in all.
//
// libmng's work is weighed in steps of looking an object up in its list: 32
// for going through a chunk, and for a chunk that walks ids (MOVE, CLIP, MAGN,
// SHOW, DISC, PAST) one for each object the file names (DEFI, CLON, and object
// 0) at each id; an ENDL looks back once for its LOOP, a step for each chunk
// in between (to the start of the file when there is none). A repeat (a LOOP,
// or the part a TERM repeats) calls back in each round after the first when
// the round holds a picture (IHDR, JHDR, BASI: libmng copies it every time),
// or when its frames or layers surely wait (libmng sets a timer and returns):
// in the whole file no FRAM sets a delay of 0, no LOOP has 0 iterations and
// the header is of today's form; and either the repeat holds no SEEK and
// either FRAMs that set framing mode 2 or 4 and none that sets another mode
// (for a TERM, none that keeps the mode before the first that sets it), or any
// FRAM when the file's first FRAM sets mode 2 or 4, none sets another and
// there is no TERM or SEEK; or the repeat holds a SHOW of mode 0 over an object
// that a DEFI or CLON named before it (after the TERM, if any), no FRAM in the
// file sets a mode other than 1 or 3, and there is no DISC, SEEK or CLON that
// renumbers (each layer then waits). Any other repeat is quiet.
//
// EmptyRepeat: libmng could go round without calling back anything that can
// stop it: the quiet repeats together weigh more than 1024 chunks in all their
// rounds (each counted with every round of the repeats around it), or a MOVE,
// CLIP or MAGN has the last id 65535 or a SHOW ids that libmng counts without
// end (its 16-bit counters never pass them). TooMuchWork: a round of a repeat,
// the ids walked outside repeats, or the ENDLs' looks back weigh more than
// 2^26 steps; or libmng decodes more pixels than the frame's: a repeat of
// more than one round whose pictures (IHDR, JHDR, BASI, with every round of
// the repeats inside it) take more than 4 times the frame's pixels for each
// of them or for each frame that surely waits in the round, and more than
// 2^20 pixels; or an MNG whose pictures, each counted once, take more than 4
// times the frame's pixels each, and more than 2^26 pixels. EmptyFrame: the frame (the MHDR's, or the header of a PNG or JNG
// file) has a side of 0: libmng would walk its rows for nothing. Stopped: the
// calling thread's decoding was stopped (isDecodeStopped) while the file was
// walked.
//
// The walk takes time linear in the file's size. Files that are no PNG, JNG
// or MNG file fit (libmng refuses them); a chunk cut short ends the walk, as
// it ends libmng's reading.
enum class DecodeFit {
    Fits,
    TooManyPixels,
    TooManyBytes,
    BadMagnification,
    EmptyRepeat,
    TooMuchWork,
    EmptyFrame,
    Stopped
};
ZUVO_API DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size);

// What a file that fits costs beyond its pictures.
struct SDecodeWork {
    // The work a callback of libmng stands for, in steps: a timer callback
    // (setting a timer or a refresh) the share of two rounds of the repeats
    // whose frames or layers surely wait, among the timers a round is sure to
    // set; an allocation the share of two rounds of the other repeats that
    // call back, among the pictures of a round (0 without such repeats).
    int64_t timerWork = 0;
    int64_t allocationWork = 0;
    // The steps the walk itself took (chunks read, repeats opened, closed and
    // looked up), whatever the result.
    int64_t scanSteps = 0;
};
ZUVO_API DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size, SDecodeWork* work);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
