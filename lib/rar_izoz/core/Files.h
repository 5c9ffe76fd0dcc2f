// Shared functions of the internet services: path and settings-key texts,
// folders, input streams, copying and downloading, message boxes.
#ifndef RAR_IZOZ_FILES_H
#define RAR_IZOZ_FILES_H

#include "zuvo/core/Delegate.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/core/Signal.h"
#include "zuvo/io/Stream.h"
#include "zuvo/gui/controls/MessageBox.h"

namespace rar_izoz {

// ---------------------------------------------------------------- path texts
// A separator is "/" or "\"; the functions that add one add "\".

// False for the empty text.
ZUVO_API bool endsWithPathSeparator(zuvo::String const& path);
// A "\" appended unless the text ends with a separator ("\" for the empty text).
ZUVO_API zuvo::String ensureEndsWithPathSeparator(zuvo::String const& path);
// Without its one last separator, when it ends with one.
ZUVO_API zuvo::String cutOffPathSeparator(zuvo::String const& path);
// `second` after `first` with one separator between, unless either is empty.
ZUVO_API zuvo::String pathJoin(zuvo::String const& first, zuvo::String const& second);
// `first`, "\" and `second`; `first` alone when `second` is empty.
ZUVO_API zuvo::String joinRegKeys(zuvo::String const& first, zuvo::String const& second);

// Creates the folder of a native path through the system service; false on
// any failure.
ZUVO_API bool CreateDirectoryU(zuvo::String path);

// ---------------------------------------------------------------- streams

// An HTTP input stream for "http" and "https" addresses (any letter case), else the one the
// global stream manager makes (CFileNotFoundError for schemes it does not serve).
ZUVO_API zuvo::PT<zuvo::IInStream> createInStream(zuvo::IURI const& address);

// Bytes moved per pass and the size of the copy buffer.
int const CopyBufferSize = 16384;
// What a download into memory takes at most unless told otherwise.
int const DefaultDownloadLimit = 16 * 1024 * 1024;

// Copies the input to its end: true; false when the copy stopped because the
// cancel signal was set (what was written stays). Each pass: end of input?
// cancel? progress call, one read of at most CopyBufferSize bytes, one write.
// After a short read the GUI thread gives the system one worker step; other
// threads wait 10 ms after a read that brought nothing. Errors pass on.
ZUVO_API bool copyData(zuvo::IInStream& in, zuvo::IOutStream& out, zuvo::ISignal* cancel,
                       zuvo::TDelegate0V* progress);

// Copies the source into the target file (created or emptied); the result of
// copyData.
ZUVO_API bool downloadFile(zuvo::IURI const& source, zuvo::IURI const& target, zuvo::ISignal* cancel,
                           zuvo::TDelegate0V* progress);

// Milliseconds a download into memory may go without a byte (counted from the
// request), as the HTTP client's own bound.
int const DefaultDownloadIdleLimit = 60000;

// Bounds of a download into memory; 0 or less leaves that bound off.
struct SDownloadLimits {
    // Bytes the block may hold.
    int maxBytes = DefaultDownloadLimit;
    // Milliseconds without a byte, from the request on.
    int idleMillis = DefaultDownloadIdleLimit;
    // Milliseconds the whole download may take.
    int totalMillis = 0;
};

// The source's bytes in a new block; null when cancelled. A source larger than
// `limit` bytes (by its announced length, before anything is read, or by what
// arrives) throws zuvo::CStreamError; the block never holds more than `limit`.
// A source that sends nothing for DefaultDownloadIdleLimit ms throws
// zuvo::CStreamError as well.
ZUVO_API zuvo::PT<zuvo::IMemoryBlock> downloadFile(zuvo::IURI const& source, zuvo::ISignal* cancel,
                                                   zuvo::TDelegate0V* progress,
                                                   int limit = DefaultDownloadLimit);
// The same with every bound given; a run past the idle or the total bound
// throws zuvo::CStreamError. The idle bound also becomes the HTTP client's
// time limit.
ZUVO_API zuvo::PT<zuvo::IMemoryBlock> downloadFile(zuvo::IURI const& source, zuvo::ISignal* cancel,
                                                   zuvo::TDelegate0V* progress, SDownloadLimits const& limits);

// ---------------------------------------------------------------- message boxes

// Shows a modal box through the global message box factory, owned by the
// parent when one is given; the box's answer.
ZUVO_API int messageBox(zuvo::gui::IWindow* parent, zuvo::String text, zuvo::String caption,
                        zuvo::gui::IMessageBox::BoxType type, int buttons);

} // namespace rar_izoz

#endif
