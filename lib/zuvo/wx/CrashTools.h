// The crash tools of the platform: crash facts from the POSIX signal
// information and file operations over raw file descriptors.
#ifndef ZUVO_WX_CRASHTOOLS_H
#define ZUVO_WX_CRASHTOOLS_H

#include <signal.h>

#include <atomic>
#include <cstdint>

#include "zuvo/services/CrashReportWriter.h"
#include "zuvo/core/URI.h"

namespace zuvo {
namespace wx {

class CCrashManager;

// The reference count of an object that its crash manager takes back into a
// free chain when the last reference goes. The count starts again from 0
// there; the base class's count, parked far below 0 once it reached 0, would
// never reach 0 again for a recycled object.
class ZUVO_API CRecyclingRefCount {
public:
    void add() const { m_count.fetch_add(1, std::memory_order_relaxed); }
    // True when this was the last reference.
    bool drop() const { return m_count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    // While the object is destroyed, references taken and given back stay far from 0.
    void markDeleting() const { m_count.store(CReferencable::DeletingRefCount, std::memory_order_relaxed); }
    int32_t get() const { return m_count.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int32_t> m_count{1};
};

// Everything but prepare() is safe inside a signal handler: nothing is
// allocated and only open, read, write, lseek and close are called.
class ZUVO_API CCrashTools : public CCrashToolsBase {
public:
    static const int PathBufferSize = 10000;
    // Room kept behind the base folder for relative names.
    static const int RelativeNameRoom = 1000;

    CCrashTools();
    ~CCrashTools() override;
    CCrashTools(CCrashTools const&) = delete;
    CCrashTools& operator=(CCrashTools const&) = delete;

    void addRefImpl() const override;
    void releaseImpl() const override;
    // With a manager the object goes back to the manager's free chain.
    void deleteThis() const override;

    char const* getCrashTypeString() override;
    bool getCrashMemoryAddress(void*& address) override;
    bool getCrashCodeAddress(void*& address) override;
    // Not known on this platform: null, null and false.
    char const* getCrashModuleName() override;
    char const* getCrashModulePath() override;
    bool getCrashModuleBaseAddress(void*& address) override;

    // A relative path (not starting with "/") is put right behind the base
    // folder, without a separator between them. Files are created with the
    // permissions 0600 and are not inherited by started programs.
    void* fileOpen(char const* path, OpenType type) override;
    // Interrupted calls are repeated.
    int fileRead(void* handle, void* buffer, int size) override;
    // Writes until every byte is written or a write fails.
    bool fileWrite(void* handle, void const* data, int size) override;
    bool fileSeek(void* handle, long long position) override;
    long long fileGetPosition(void* handle) override;
    // Leaves the position where it was.
    long long fileGetLength(void* handle) override;
    void fileClose(void* handle) override;

    // Ten elements with the raw signal information.
    bool fileWriteXMLCrashReportExtendedInfo(void* handle) override;

    // Sets the base folder (null: none) and clears the crash facts. Throws
    // CInvalidArgError for a base folder path of more than 9000 bytes, and then
    // changes nothing. Not for signal handlers.
    void prepare(IURI const* baseFolder);
    // Takes the crash facts from the signal information.
    void initCrashInfo(siginfo_t const* info);

    void setManager(CCrashManager* manager);
    CCrashManager* getManager() const;
    void setNext(CCrashTools* next);
    PT<CCrashTools> getNext() const;

private:
    CRecyclingRefCount m_refs;
    siginfo_t m_info;
    char m_path[PathBufferSize];
    int m_baseLength;
    char const* m_crashType;
    bool m_hasCodeAddress;
    void* m_codeAddress;
    bool m_hasMemAddress;
    void* m_memAddress;
    P<CCrashManager> m_manager;
    P<CCrashTools> m_next;
};

} // namespace wx
} // namespace zuvo

#endif
