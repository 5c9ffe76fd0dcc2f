#include "zuvo/wx/DiskStreamFactory.h"

#include "zuvo/core/Errors.h"
#include "zuvo/wx/DiskIOStream.h"

namespace zuvo {
namespace wx {

namespace {

bool serves(IURI const& uri) {
    return !uri.hasScheme() || uri.hasScheme(String("file"));
}

template <class T> PT<T> open(IURI const& uri, int share, int openType, CDiskIOStream::AccessType access, bool flag) {
    if (!serves(uri)) return nullptr;
    P<CDiskIOStream> stream = newObj<CDiskIOStream>(uri, share, openType, access, flag);
    return PT<T>(static_cast<T*>(stream.get()));
}

template <class T> PT<T> orNotFound(PT<T> stream, IURI const& uri) {
    if (stream.isNull()) throw CFileNotFoundError(uri);
    return stream;
}

} // namespace

PT<IInStream> CDiskStreamFactory::tryCreateInStream(IURI const& uri, InShare share) {
    return open<IInStream>(uri, share, 1, CDiskIOStream::AccessRead, false);
}

PT<IInStream> CDiskStreamFactory::createInStream(IURI const& uri, InShare share) {
    return orNotFound(tryCreateInStream(uri, share), uri);
}

PT<IResetableInStream> CDiskStreamFactory::tryCreateResetableInStream(IURI const& uri, InShare share) {
    return open<IResetableInStream>(uri, share, 1, CDiskIOStream::AccessRead, false);
}

PT<IResetableInStream> CDiskStreamFactory::createResetableInStream(IURI const& uri, InShare share) {
    return orNotFound(tryCreateResetableInStream(uri, share), uri);
}

PT<ISeekableInStream> CDiskStreamFactory::tryCreateSeekableInStream(IURI const& uri, InShare share) {
    return open<ISeekableInStream>(uri, share, 1, CDiskIOStream::AccessRead, false);
}

PT<ISeekableInStream> CDiskStreamFactory::createSeekableInStream(IURI const& uri, InShare share) {
    return orNotFound(tryCreateSeekableInStream(uri, share), uri);
}

PT<IOutStream> CDiskStreamFactory::tryCreateOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                      bool flag) {
    return open<IOutStream>(uri, share, openType, CDiskIOStream::AccessWrite, flag);
}

PT<IOutStream> CDiskStreamFactory::createOutStream(IURI const& uri, OutShare share, OpenType openType, bool flag) {
    return orNotFound(tryCreateOutStream(uri, share, openType, flag), uri);
}

PT<IResetableOutStream> CDiskStreamFactory::tryCreateResetableOutStream(IURI const& uri, OutShare share,
                                                                        OpenType openType, bool flag) {
    return open<IResetableOutStream>(uri, share, openType, CDiskIOStream::AccessWrite, flag);
}

PT<IResetableOutStream> CDiskStreamFactory::createResetableOutStream(IURI const& uri, OutShare share,
                                                                     OpenType openType, bool flag) {
    return orNotFound(tryCreateResetableOutStream(uri, share, openType, flag), uri);
}

PT<ISeekableOutStream> CDiskStreamFactory::tryCreateSeekableOutStream(IURI const& uri, OutShare share,
                                                                      OpenType openType, bool flag) {
    return open<ISeekableOutStream>(uri, share, openType, CDiskIOStream::AccessWrite, flag);
}

PT<ISeekableOutStream> CDiskStreamFactory::createSeekableOutStream(IURI const& uri, OutShare share,
                                                                   OpenType openType, bool flag) {
    return orNotFound(tryCreateSeekableOutStream(uri, share, openType, flag), uri);
}

PT<IIOStream> CDiskStreamFactory::tryCreateIOStream(IURI const& uri, IOShare share, OpenType openType, bool flag) {
    return open<IIOStream>(uri, share, openType, CDiskIOStream::AccessReadWrite, flag);
}

PT<IIOStream> CDiskStreamFactory::createIOStream(IURI const& uri, IOShare share, OpenType openType, bool flag) {
    return orNotFound(tryCreateIOStream(uri, share, openType, flag), uri);
}

PT<IResetableIOStream> CDiskStreamFactory::tryCreateResetableIOStream(IURI const& uri, IOShare share,
                                                                      OpenType openType, bool flag) {
    return open<IResetableIOStream>(uri, share, openType, CDiskIOStream::AccessReadWrite, flag);
}

PT<IResetableIOStream> CDiskStreamFactory::createResetableIOStream(IURI const& uri, IOShare share,
                                                                   OpenType openType, bool flag) {
    return orNotFound(tryCreateResetableIOStream(uri, share, openType, flag), uri);
}

PT<ISeekableIOStream> CDiskStreamFactory::tryCreateSeekableIOStream(IURI const& uri, IOShare share,
                                                                    OpenType openType, bool flag) {
    return open<ISeekableIOStream>(uri, share, openType, CDiskIOStream::AccessReadWrite, flag);
}

PT<ISeekableIOStream> CDiskStreamFactory::createSeekableIOStream(IURI const& uri, IOShare share,
                                                                 OpenType openType, bool flag) {
    return orNotFound(tryCreateSeekableIOStream(uri, share, openType, flag), uri);
}

} // namespace wx
} // namespace zuvo
