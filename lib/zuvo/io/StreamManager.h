// Opening streams by URI: stream factories and the manager that asks them in turn.
#ifndef ZUVO_STREAMMANAGER_H
#define ZUVO_STREAMMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/core/SimpleArray.h"
#include "zuvo/io/Stream.h"

namespace zuvo {

// Each tryCreate operation returns null for a URI that the factory does not serve,
// and a new open stream of its kind at position 0 for one that it serves; it
// throws when it serves the URI but cannot open it. Each create operation does
// the same but throws CFileNotFoundError instead of returning null.
class ZUVO_API IStreamFactory : public virtual IBase {
public:
    // Sharing asked for when reading.
    enum InShare { InShareNone = 0, InShareRead = 1, InShareReadWrite = 2 };
    // Sharing asked for when writing.
    enum OutShare { OutShareNone = 0, OutShareWrite = 1, OutShareRead = 2 };
    // Sharing asked for when reading and writing.
    enum IOShare { IOShareNone = 0, IOShareRead = 1, IOShareReadWrite = 2 };
    // How a stream that writes meets the resource: 1 keeps an existing one, 2 and 3
    // write it anew.
    enum OpenType { OpenTypeOpenExisting = 1, OpenTypeCreate = 2, OpenTypeCreateOrTruncate = 3 };

    virtual PT<IInStream> tryCreateInStream(IURI const& uri, InShare share) = 0;
    virtual PT<IInStream> createInStream(IURI const& uri, InShare share) = 0;
    virtual PT<IResetableInStream> tryCreateResetableInStream(IURI const& uri, InShare share) = 0;
    virtual PT<IResetableInStream> createResetableInStream(IURI const& uri, InShare share) = 0;
    virtual PT<ISeekableInStream> tryCreateSeekableInStream(IURI const& uri, InShare share) = 0;
    virtual PT<ISeekableInStream> createSeekableInStream(IURI const& uri, InShare share) = 0;

    virtual PT<IOutStream> tryCreateOutStream(IURI const& uri, OutShare share, OpenType openType, bool flag) = 0;
    virtual PT<IOutStream> createOutStream(IURI const& uri, OutShare share, OpenType openType, bool flag) = 0;
    virtual PT<IResetableOutStream> tryCreateResetableOutStream(IURI const& uri, OutShare share,
                                                                OpenType openType, bool flag) = 0;
    virtual PT<IResetableOutStream> createResetableOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                             bool flag) = 0;
    virtual PT<ISeekableOutStream> tryCreateSeekableOutStream(IURI const& uri, OutShare share,
                                                              OpenType openType, bool flag) = 0;
    virtual PT<ISeekableOutStream> createSeekableOutStream(IURI const& uri, OutShare share, OpenType openType,
                                                           bool flag) = 0;

    virtual PT<IIOStream> tryCreateIOStream(IURI const& uri, IOShare share, OpenType openType, bool flag) = 0;
    virtual PT<IIOStream> createIOStream(IURI const& uri, IOShare share, OpenType openType, bool flag) = 0;
    virtual PT<IResetableIOStream> tryCreateResetableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                              bool flag) = 0;
    virtual PT<IResetableIOStream> createResetableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                           bool flag) = 0;
    virtual PT<ISeekableIOStream> tryCreateSeekableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                            bool flag) = 0;
    virtual PT<ISeekableIOStream> createSeekableIOStream(IURI const& uri, IOShare share, OpenType openType,
                                                         bool flag) = 0;
};

// A factory over an ordered list of factories.
class ZUVO_API IStreamManager : public virtual IStreamFactory {
public:
    virtual void addStreamFactory(IStreamFactory* factory) = 0;
    virtual void removeStreamFactory(IStreamFactory* factory) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IStreamManager)
};

// Asks its factories from the first added to the last; the first stream returned
// wins, and an exception of a factory ends the search. Holds its own mutex across
// the whole search, so a factory must not call back into the manager.
class ZUVO_API CStreamManager : public CObject, public virtual IStreamManager {
public:
    CStreamManager();
    ~CStreamManager() override;
    CStreamManager(CStreamManager const&) = delete;
    CStreamManager& operator=(CStreamManager const&) = delete;

    // Appends the factory (also when it is there already).
    void addStreamFactory(IStreamFactory* factory) override;
    // Removes the first entry that is the same object; ignores one that is not listed.
    void removeStreamFactory(IStreamFactory* factory) override;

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

private:
    template <class T, class... A>
    PT<T> search(PT<T> (IStreamFactory::*tryCreate)(IURI const&, A...), IURI const& uri, A... args);

    P<IMutex> m_mutex;
    TCleaningSimpleArray<P<IStreamFactory>> m_factories;
};

// The process-wide manager: a CStreamManager with the platform's disk stream factory.
ZUVO_API PT<IStreamManager> createGlobalStreamManager();

} // namespace zuvo

#endif
