// The stream factory for files on the local disk.
#ifndef ZUVO_WX_DISKSTREAMFACTORY_H
#define ZUVO_WX_DISKSTREAMFACTORY_H

#include "zuvo/io/StreamManager.h"

namespace zuvo {
namespace wx {

// Serves "file" URIs and URIs without a scheme with disk streams (in-streams
// read, out-streams write, in/out streams both); tryCreate gives null for any
// other scheme. A served URI that cannot be opened throws (CFileNotFoundError),
// also from tryCreate. Stateless.
class ZUVO_API CDiskStreamFactory : public CObject, public virtual IStreamFactory {
public:
    CDiskStreamFactory() {}

    PT<IInStream> tryCreateInStream(IURI const& uri, InShare share) override;
    PT<IInStream> createInStream(IURI const& uri, InShare share) override;
    PT<IResetableInStream> tryCreateResetableInStream(IURI const& uri, InShare share) override;
    PT<IResetableInStream> createResetableInStream(IURI const& uri, InShare share) override;
    PT<ISeekableInStream> tryCreateSeekableInStream(IURI const& uri, InShare share) override;
    PT<ISeekableInStream> createSeekableInStream(IURI const& uri, InShare share) override;
    PT<IOutStream> tryCreateOutStream(IURI const& uri, OutShare share, OpenType openType, bool flag) override;
    PT<IOutStream> createOutStream(IURI const& uri, OutShare share, OpenType openType, bool flag) override;
    PT<IResetableOutStream> tryCreateResetableOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                        bool flag) override;
    PT<IResetableOutStream> createResetableOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                     bool flag) override;
    PT<ISeekableOutStream> tryCreateSeekableOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                      bool flag) override;
    PT<ISeekableOutStream> createSeekableOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                   bool flag) override;
    PT<IIOStream> tryCreateIOStream(IURI const& uri, IOShare share, OpenType openType, bool flag) override;
    PT<IIOStream> createIOStream(IURI const& uri, IOShare share, OpenType openType, bool flag) override;
    PT<IResetableIOStream> tryCreateResetableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                      bool flag) override;
    PT<IResetableIOStream> createResetableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                   bool flag) override;
    PT<ISeekableIOStream> tryCreateSeekableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                    bool flag) override;
    PT<ISeekableIOStream> createSeekableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                 bool flag) override;
};

} // namespace wx
} // namespace zuvo

#endif
