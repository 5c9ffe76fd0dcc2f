#include "rar_izoz/core/Files.h"

#include <chrono>

#include <wx/thread.h>

#include "rar_izoz/core/Texts.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/text/Values.h"
#include "zuvo/net/http/HTTPInStream.h"

namespace rar_izoz {

using zuvo::IInStream;
using zuvo::IOutStream;
using zuvo::IURI;
using zuvo::P;
using zuvo::PT;
using zuvo::String;

namespace {

bool isSeparator(unsigned int c) {
    return c == '/' || c == '\\';
}

// The thread on which wxWidgets runs its events, once wxWidgets knows it.
bool isGUIThread() {
    return ::wxThread::GetMainId() != 0 && ::wxThread::IsMain();
}

typedef std::chrono::steady_clock Clock;

// What a download into memory may take, and what it took so far.
struct SLimit {
    // -1 for no size bound.
    long long maximum;
    long long taken;
    IURI const* source;
    // Bounds in milliseconds, 0 for none, and when the download began and last
    // brought a byte.
    int idleMillis;
    int totalMillis;
    Clock::time_point started;
    Clock::time_point lastByte;
};

[[noreturn]] void throwTooLarge(SLimit const& limit) {
    String text = zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(
        String("rar_izoz.downloadFile.tooLarge"), String("The download from '%URI%' is larger than %LIMIT% bytes."));
    text = text.cloneReplace(String("%LIMIT%"), zuvo::CInt64::toString(limit.maximum));
    throw zuvo::CStreamError(text, limit.source);
}

long long millisSince(Clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
}

// Throws when the download has gone too long in all or without a byte; the
// whole time is the reason when both are past (a download that never
// brought a byte passes both bounds at once when they are equal).
void checkTime(SLimit const& limit) {
    char const* key = nullptr;
    char const* text = nullptr;
    long long bound = 0;
    if (limit.totalMillis > 0 && millisSince(limit.started) > limit.totalMillis) {
        key = "rar_izoz.downloadFile.tooLong";
        text = "The download from '%URI%' took longer than %LIMIT% ms.";
        bound = limit.totalMillis;
    } else if (limit.idleMillis > 0 && millisSince(limit.lastByte) > limit.idleMillis) {
        key = "rar_izoz.downloadFile.idle";
        text = "The download from '%URI%' brought nothing for %LIMIT% ms.";
        bound = limit.idleMillis;
    } else {
        return;
    }
    String message = zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(text));
    message = message.cloneReplace(String("%LIMIT%"), zuvo::CInt64::toString(bound));
    throw zuvo::CStreamError(message, limit.source);
}

bool copy(IInStream& in, IOutStream& out, zuvo::ISignal* cancel, zuvo::TDelegate0V* progress, SLimit* limit) {
    P<zuvo::CMemoryBlock> buffer = zuvo::newObj<zuvo::CMemoryBlock>(CopyBufferSize);
    void* data = buffer->getData();
    for (;;) {
        if (in.isEndOfStream()) return true;
        if (cancel && cancel->isSet()) return false;
        if (progress) (*progress)();
        // The announced length is known before the first byte of the body.
        if (limit && limit->maximum >= 0 && in.getLength() > limit->maximum) throwTooLarge(*limit);
        int const n = in.readAvailable(data, CopyBufferSize);
        if (limit) {
            if (limit->maximum >= 0 && n > limit->maximum - limit->taken) throwTooLarge(*limit);
            limit->taken += n;
            if (n > 0) limit->lastByte = Clock::now();
            checkTime(*limit);
        }
        out.write(data, n);
        if (n < CopyBufferSize) {
            if (isGUIThread()) {
                zuvo::ISystem::getGlobalInstance()->work();
            } else if (n == 0) {
                // Nothing arrived: wait a little instead of spinning.
                if (cancel) {
                    cancel->wait(10);
                } else {
                    zuvo::IThreadManager::getGlobalInstance()->sleep(10);
                }
            }
        }
    }
}

} // namespace

// ---------------------------------------------------------------- path texts

bool endsWithPathSeparator(String const& path) {
    int const length = path->getLength();
    return length > 0 && isSeparator(path->getCharAt(length - 1));
}

String ensureEndsWithPathSeparator(String const& path) {
    if (endsWithPathSeparator(path)) return path;
    return String(path->cloneAppend("\\"));
}

String cutOffPathSeparator(String const& path) {
    if (!endsWithPathSeparator(path)) return path;
    return String(path->slice(0, path->getLength() - 1));
}

String pathJoin(String const& first, String const& second) {
    if (first->isEmpty()) return second;
    if (second->isEmpty()) return first;
    return cat(ensureEndsWithPathSeparator(first), second);
}

String joinRegKeys(String const& first, String const& second) {
    if (second->isEmpty()) return first;
    return cat(String(first->cloneAppend("\\")), second);
}

bool CreateDirectoryU(String path) {
    try {
        P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
        P<IURI> folder = system->nativePathToURI(path);
        system->createFolder(*folder, false);
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- streams

PT<IInStream> createInStream(IURI const& address) {
    if (address.hasScheme(String("http")) || address.hasScheme(String("https"))) {
        return zuvo::newObj<zuvo::net::CHTTPInStream>(address);
    }
    return zuvo::IStreamManager::getGlobalInstance()->createInStream(address, zuvo::IStreamFactory::InShareRead);
}

bool copyData(IInStream& in, IOutStream& out, zuvo::ISignal* cancel, zuvo::TDelegate0V* progress) {
    return copy(in, out, cancel, progress, nullptr);
}

bool downloadFile(IURI const& source, IURI const& target, zuvo::ISignal* cancel, zuvo::TDelegate0V* progress) {
    P<IInStream> in = createInStream(source);
    P<IOutStream> out = zuvo::IStreamManager::getGlobalInstance()->createOutStream(
        target, zuvo::IStreamFactory::OutShareNone, zuvo::IStreamFactory::OpenTypeCreate, false);
    bool const complete = copyData(*in, *out, cancel, progress);
    out = nullptr;
    in = nullptr;
    return complete;
}

namespace {

PT<zuvo::IMemoryBlock> downloadToMemory(IURI const& source, zuvo::ISignal* cancel, zuvo::TDelegate0V* progress,
                                        long long maximum, int idleMillis, int totalMillis) {
    Clock::time_point const started = Clock::now();
    P<IInStream> in = createInStream(source);
    if (zuvo::net::CHTTPInStream* http = zuvo::tryCast<zuvo::net::CHTTPInStream>(in.get())) {
        P<zuvo::net::CHTTPClient> client = http->getClient();
        if (client) client->setTimeLimit(idleMillis > 0 ? idleMillis : -1);
    }
    P<zuvo::IMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>();
    P<zuvo::CMemoryIOStream> out =
        zuvo::newObj<zuvo::CMemoryIOStream>(zuvo::TOptArg<zuvo::IMemoryBlock>(block.get()),
                                            zuvo::TConstOptArg<IURI>());
    SLimit taken = {maximum, 0, &source, idleMillis > 0 ? idleMillis : 0, totalMillis > 0 ? totalMillis : 0,
                    started, started};
    bool const complete = copy(*in, *out, cancel, progress, &taken);
    out = nullptr;
    in = nullptr;
    if (!complete) return PT<zuvo::IMemoryBlock>();
    return PT<zuvo::IMemoryBlock>(block);
}

} // namespace

PT<zuvo::IMemoryBlock> downloadFile(IURI const& source, zuvo::ISignal* cancel, zuvo::TDelegate0V* progress,
                                    int limit) {
    return downloadToMemory(source, cancel, progress, limit > 0 ? limit : 0, DefaultDownloadIdleLimit, 0);
}

PT<zuvo::IMemoryBlock> downloadFile(IURI const& source, zuvo::ISignal* cancel, zuvo::TDelegate0V* progress,
                                    SDownloadLimits const& limits) {
    return downloadToMemory(source, cancel, progress, limits.maxBytes > 0 ? limits.maxBytes : -1,
                            limits.idleMillis, limits.totalMillis);
}

// ---------------------------------------------------------------- message boxes

int messageBox(zuvo::gui::IWindow* parent, String text, String caption, zuvo::gui::IMessageBox::BoxType type,
               int buttons) {
    P<zuvo::gui::IMessageBoxFactory> factory = zuvo::gui::IMessageBoxFactory::getGlobalInstance();
    zuvo::TOptArg<zuvo::gui::IWindow> owner = parent ? zuvo::TOptArg<zuvo::gui::IWindow>(parent)
                                                     : zuvo::TOptArg<zuvo::gui::IWindow>();
    return factory->doMessageBox(owner, caption, text, type, buttons);
}

} // namespace rar_izoz
