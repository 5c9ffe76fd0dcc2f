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
// 0) at each id. A repeat (a LOOP, or the part a TERM repeats) calls back in
// each round after the first when the round holds a picture (IHDR, JHDR, BASI:
// libmng copies it every time), or when its frames surely wait (libmng sets a
// timer and returns): in the whole file no FRAM sets a delay of 0, no LOOP has
// 0 iterations and the header is of today's form; and the repeat holds no
// SEEK and either FRAMs that set framing mode 2 or 4 and none that sets
// another mode (for a TERM, none that keeps the mode before the first that
// sets it), or any FRAM when the file's first FRAM sets mode 2 or 4, none sets
// another and there is no TERM or SEEK. Any other repeat is quiet.
//
// EmptyRepeat: libmng could go round without calling back anything that can
// stop it: the quiet repeats together weigh more than 1024 chunks in all their
// rounds (each counted with every round of the repeats around it), or a MOVE,
// CLIP or MAGN has the last id 65535 or a SHOW ids that libmng counts without
// end (its 16-bit counters never pass them). TooMuchWork: a round of a repeat,
// or the ids walked outside repeats, weigh more than 2^26 steps.
//
// Files that are no PNG, JNG or MNG file fit (libmng refuses them); a chunk
// cut short ends the walk, as it ends libmng's reading.
enum class DecodeFit { Fits, TooManyPixels, TooManyBytes, BadMagnification, EmptyRepeat, TooMuchWork };
ZUVO_API DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size);
// The same; a file that fits also gives the work a callback of libmng stands
// for: two rounds of the repeats that call back, shared among the callbacks a
// round is sure to make (0 without such repeats).
ZUVO_API DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size, int64_t* callbackWork);

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
