// Markers for a forward-only input stream: while a marker lives, every byte taken
// from the source is copied into a cache (a temporary file opened through a
// stream manager), from which a reset replays it.
#ifndef ZUVO_RESETABLEINSTREAMEMULATOR_H
#define ZUVO_RESETABLEINSTREAMEMULATOR_H

#include "zuvo/core/Global.h"
#include "zuvo/core/SimpleArray.h"
#include "zuvo/io/StreamManager.h"

namespace zuvo {

// Without live markers reads and skips pass straight through: no copy, no file.
// The caller releases the markers before the emulator, or the emulator disposes
// them when it is destroyed. Operations are serialised on the emulator's own
// (re-entrant) mutex, held across the calls into the source and the cache.
class ZUVO_API CResetableInStreamEmulator : public CObject, public virtual IResetableInStream {
public:
    class ZUVO_API IMarker : public virtual IStreamMarker {
    public:
        // The emulator position at which the marker was taken.
        virtual long long getPosition() const = 0;
        // The cache's marker for the same point; null once disposed.
        virtual PT<IStreamMarker> getCacheMarker() const = 0;
    };

    class ZUVO_API CMarker : public CObject, public virtual IMarker {
    public:
        CMarker(CResetableInStreamEmulator* emulator, long long position, IStreamMarker* cacheMarker);
        ~CMarker() override;
        long long getPosition() const override;
        PT<IStreamMarker> getCacheMarker() const override;
        // Disposes the cache marker and tells the emulator; a second call does nothing.
        void dispose() override;

    private:
        CResetableInStreamEmulator* m_emulator;
        long long m_position;
        P<IStreamMarker> m_cacheMarker;
    };

    // The cache is opened through the given manager, else the process-wide one.
    explicit CResetableInStreamEmulator(IInStream* source,
                                        TOptArg<IStreamManager> streamManager = TOptArg<IStreamManager>());
    ~CResetableInStreamEmulator() override;
    CResetableInStreamEmulator(CResetableInStreamEmulator const&) = delete;
    CResetableInStreamEmulator& operator=(CResetableInStreamEmulator const&) = delete;

    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    int readAvailable(void* buffer, int count) override;
    int skip(int count) override;
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override;
    long long getPosition() const override;
    long long getLength() const override;
    bool isClosed() const override;
    // Closes the source and the cache; markers stay listed until disposed.
    void close() override;
    PCT<IURI> getURI() const override;
    PT<IStreamMarker> createMarker() override;
    // Only a live marker of this emulator, while its cache is open; anything else
    // of this kind throws CInvalidArgError and changes nothing.
    void resetToMarker(IStreamMarker const& marker) override;

private:
    enum Mode { Strict, Lax, Available };

    void openCache();
    void closeCache();
    void onMarkerDisposed(IMarker* marker);
    long long getUnreadCacheBytes() const;
    long long readFromCache(void*& buffer, int& count);
    long long skipFromCache(int& count);
    int onReadSubStreamData(void* data, int count);
    int onSkippedSubStreamData(int count);
    int onReadCacheData(void* data, int count);
    int onSkippedCacheData(int count);
    int readImpl(void* buffer, int count, Mode mode);
    int skipImpl(int count, Mode mode);
    int readSource(void* buffer, int count, Mode mode);

    P<IMutex> m_lock;
    P<IInStream> m_source;
    long long m_position;
    long long m_cacheEnd;
    P<IStreamManager> m_streamManager;
    P<IResetableIOStream> m_cache;
    P<IURI> m_cacheFile;
    TSimpleArray<IMarker*> m_markers;
    int m_skipBufferSize;
    unsigned char* m_skipBuffer;
};

} // namespace zuvo

#endif
