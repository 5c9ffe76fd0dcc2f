/*
 * Records what a signal reported about a crash and lets a crash handler write it to a file with
 * bare POSIX calls. CCrashManager calls prepare before any crash, where the base folder may still
 * be converted and copied with allocations and errors thrown; initCrashInfo then runs inside the
 * signal handler and only fills fields of the object. The getters and the report writer read those
 * fields afterwards. File names are joined in the object's own path buffer, so opening a file in
 * the handler allocates nothing. Objects return to their manager's free chain while they are
 * linked to one.
 */
#include "zuvo/wx/CrashTools.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"
#include "zuvo/wx/CrashManager.h"

namespace zuvo {
namespace wx {

namespace {

// A handle carries the descriptor plus one, so that descriptor 0 is a handle
// too and the null handle stays "no file".
void* handleOf(int fd) {
    // Descriptor 0 becomes 1 and descriptor 3 becomes 4; fdOf takes the one off again.
    return reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1);
}

// Expects a handle that is not null, since null would turn into descriptor -1; the file functions
// test for that first.
int fdOf(void* handle) {
    return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1);
}

// Counts the bytes before the terminator, so callers that copy a whole text add one.
int textLength(char const* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

void copyBytes(char* to, char const* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

// Gives string literals only, so the pointer can be kept in m_crashType without copying or
// freeing. Signals without a case of their own, such as SIGTRAP or SIGTERM, come out as "unknown".
char const* crashTypeOf(siginfo_t const* info) {
    switch (info->si_signo) {
    case SIGQUIT:
        return "terminal quit signal";
    case SIGILL:
        return "illegal instruction";
    case SIGABRT:
        return "process abort signal";
    case SIGFPE:
        if (info->si_code == FPE_INTDIV) return "invalid arithmetic operation (integer divide by zero)";
        if (info->si_code == FPE_FLTDIV) return "invalid arithmetic operation (floating point divide by zero)";
        return "invalid arithmetic operation";
    case SIGBUS:
        if (info->si_code == BUS_ADRALN) return "access violation (invalid address alignment)";
        return "access violation";
    case SIGSEGV:
        return "access violation";
    case SIGSYS:
        return "bad system call";
    default:
        return "unknown";
    }
}

} // namespace

CCrashTools::CCrashTools()
    : m_baseLength(0), m_crashType(""), m_hasCodeAddress(false), m_codeAddress(nullptr),
      m_hasMemAddress(false), m_memAddress(nullptr) {
    std::memset(&m_info, 0, sizeof m_info);
    m_path[0] = '\0';
}

CCrashTools::~CCrashTools() {}

void CCrashTools::addRefImpl() const {
    m_refs.add();
}

void CCrashTools::releaseImpl() const {
    if (m_refs.drop()) deleteThis();
}

// Reached when the last reference is dropped. With a manager the object is chained for reuse by
// newCrashTools; deleteCrashTools cuts the manager link last, so an object released from the free
// chain is really deleted, as are the global crash tools, whose link setGlobalCrashHandler clears.
void CCrashTools::deleteThis() const {
    if (CCrashManager* manager = m_manager.get()) {
        manager->deleteCrashTools(const_cast<CCrashTools*>(this));
        return;
    }
    m_refs.markDeleting();
    delete this;
}

char const* CCrashTools::getCrashTypeString() {
    return m_crashType;
}

// Leaves the address untouched when it returns false; only SIGBUS and SIGSEGV supply one.
bool CCrashTools::getCrashMemoryAddress(void*& address) {
    if (!m_hasMemAddress) return false;
    address = m_memAddress;
    return true;
}

bool CCrashTools::getCrashCodeAddress(void*& address) {
    if (!m_hasCodeAddress) return false;
    address = m_codeAddress;
    return true;
}

// Modules are not looked up: this getter and the next two answer null, null and false for every
// crash.
char const* CCrashTools::getCrashModuleName() {
    return nullptr;
}

char const* CCrashTools::getCrashModulePath() {
    return nullptr;
}

bool CCrashTools::getCrashModuleBaseAddress(void*&) {
    return false;
}

void* CCrashTools::fileOpen(char const* path, OpenType type) {
    if (!path) return nullptr;
    int flags;
    switch (type) {
    case OpenRead:
        flags = O_RDONLY;
        break;
    case OpenReadWrite:
        // Keeps the contents of an existing file and starts at byte 0, so a caller that wants to
        // append must seek to the end first.
        flags = O_RDWR | O_CREAT;
        break;
    case OpenReadWriteTruncate:
        flags = O_RDWR | O_CREAT | O_TRUNC;
        break;
    default:
        return nullptr;
    }
    char const* target = path;
    if (path[0] != '/' && path[0] != '\0') {
        int length = textLength(path);
        // Counts the terminator: a base of 10 bytes and "crash.xml" with 9 need 20 bytes. The name
        // is written behind the base, over the one from the previous call, and m_baseLength stays
        // as it is.
        if (m_baseLength + length + 1 > PathBufferSize) return nullptr;
        copyBytes(m_path + m_baseLength, path, length + 1);
        target = m_path;
    }
    // A file created here can be read and written by its owner only, and the descriptor is not
    // inherited across exec.
    int fd = ::open(target, flags | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    return handleOf(fd);
}

// May return fewer bytes than asked for; 0 means end of file and -1 an error. A read interrupted
// by a signal is repeated.
int CCrashTools::fileRead(void* handle, void* buffer, int size) {
    if (!handle || size < 0) return -1;
    ssize_t result;
    do {
        result = ::read(fdOf(handle), buffer, static_cast<size_t>(size));
    } while (result < 0 && errno == EINTR);
    return static_cast<int>(result);
}

// Carries on after a partial write: if 60 of 100 bytes were taken, the next call offers the
// remaining 40 from offset 60. On false, part of the data may already be in the file.
bool CCrashTools::fileWrite(void* handle, void const* data, int size) {
    if (!handle || size < 0) return false;
    char const* bytes = static_cast<char const*>(data);
    int done = 0;
    while (done < size) {
        ssize_t result = ::write(fdOf(handle), bytes + done, static_cast<size_t>(size - done));
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Without this exit a write that takes nothing would repeat for ever.
        if (result == 0) return false;
        done += static_cast<int>(result);
    }
    return true;
}

bool CCrashTools::fileSeek(void* handle, long long position) {
    if (!handle) return false;
    return ::lseek(fdOf(handle), static_cast<off_t>(position), SEEK_SET) != -1;
}

long long CCrashTools::fileGetPosition(void* handle) {
    if (!handle) return -1;
    off_t position = ::lseek(fdOf(handle), 0, SEEK_CUR);
    return position < 0 ? -1 : static_cast<long long>(position);
}

long long CCrashTools::fileGetLength(void* handle) {
    if (!handle) return -1;
    // Measuring moves the file position to the end, so it is noted first and put back after. A
    // file that cannot seek yields -1 here, and seeking back to -1 fails too, which makes the
    // result -1.
    long long position = fileGetPosition(handle);
    off_t end = ::lseek(fdOf(handle), 0, SEEK_END);
    long long length = end < 0 ? -1 : static_cast<long long>(end);
    if (!fileSeek(handle, position)) return -1;
    return length;
}

void CCrashTools::fileClose(void* handle) {
    if (!handle) return;
    ::close(fdOf(handle));
}

// Stops at the first failed write, so false can leave a truncated report behind.
bool CCrashTools::fileWriteXMLCrashReportExtendedInfo(void* handle) {
    struct SIntElement {
        char const* open;
        int32_t value;
        char const* close;
    };
    struct SPointerElement {
        char const* open;
        void* value;
        char const* close;
    };
    // The signal information as it was; some fields mean nothing for some signals.
    SIntElement const head[] = {
        {"  <WX_signo>", static_cast<int32_t>(m_info.si_signo), "</WX_signo>\n"},
        {"  <WX_code>", static_cast<int32_t>(m_info.si_code), "</WX_code>\n"},
    };
    SPointerElement const address = {"  <WX_addr>", m_info.si_addr, "</WX_addr>\n"};
    SIntElement const middle[] = {
        {"  <WX_errno>", static_cast<int32_t>(m_info.si_errno), "</WX_errno>\n"},
        {"  <WX_pid>", static_cast<int32_t>(m_info.si_pid), "</WX_pid>\n"},
        {"  <WX_uid>", static_cast<int32_t>(m_info.si_uid), "</WX_uid>\n"},
        {"  <WX_status>", static_cast<int32_t>(m_info.si_status), "</WX_status>\n"},
        {"  <WX_band>", static_cast<int32_t>(m_info.si_band), "</WX_band>\n"},
    };
    SPointerElement const valuePointer = {"  <WX_value_ptr>", m_info.si_value.sival_ptr, "</WX_value_ptr>\n"};
    SIntElement const valueInt = {"  <WX_value_int>", static_cast<int32_t>(m_info.si_value.sival_int),
                                  "</WX_value_int>\n"};

    auto writeInt = [&](SIntElement const& e) {
        return fileWriteText(handle, e.open) && fileWriteInt(handle, e.value, 10, 1) &&
               fileWriteText(handle, e.close);
    };
    auto writePointer = [&](SPointerElement const& e) {
        return fileWriteText(handle, e.open) && fileWritePointer(handle, e.value) &&
               fileWriteText(handle, e.close);
    };
    for (SIntElement const& e : head) {
        if (!writeInt(e)) return false;
    }
    if (!writePointer(address)) return false;
    for (SIntElement const& e : middle) {
        if (!writeInt(e)) return false;
    }
    return writePointer(valuePointer) && writeInt(valueInt);
}

void CCrashTools::prepare(IURI const* baseFolder) {
    if (baseFolder) {
        String native = ISystem::getGlobalInstance()->uriToNativePath(*baseFolder, false);
        String bytes = toCPZ(native);
        char const* data = bytes->isNull() ? nullptr : reinterpret_cast<char const*>(bytes->getData());
        int length = data ? textLength(data) : 0;
        // Checked before m_path is touched, and keeps at least RelativeNameRoom bytes free behind
        // the base for the names fileOpen appends.
        if (length + RelativeNameRoom > PathBufferSize) {
            throw CInvalidArgError(String("CCrashTools baseFolderPath"), String(""), nullptr, nullptr);
        }
        if (data) copyBytes(m_path, data, length + 1);
        else m_path[0] = '\0';
        m_baseLength = length;
    } else {
        // With an empty base, relative names are resolved against the current directory of the
        // process.
        m_path[0] = '\0';
        m_baseLength = 0;
    }
    // Recycled objects still carry the type and addresses of an earlier crash.
    m_crashType = "";
    m_hasCodeAddress = false;
    m_hasMemAddress = false;
}

void CCrashTools::initCrashInfo(siginfo_t const* info) {
    m_hasCodeAddress = false;
    m_hasMemAddress = false;
    m_crashType = crashTypeOf(info);
    switch (info->si_signo) {
    case SIGBUS:
    case SIGSEGV:
        // For these two signals si_addr is the memory address whose access failed; for SIGILL and
        // SIGFPE below it is the address of the failing instruction.
        m_memAddress = info->si_addr;
        m_hasMemAddress = true;
        break;
    case SIGILL:
    case SIGFPE:
        m_codeAddress = info->si_addr;
        m_hasCodeAddress = true;
        break;
    default:
        break;
    }
    // Copied whole because the signal's own structure is gone once the handler is left, while
    // catchLocalCrash hands these tools to its caller after the jump.
    copyBytes(reinterpret_cast<char*>(&m_info), reinterpret_cast<char const*>(info), static_cast<int>(sizeof m_info));
}

// Decides what deleteThis does: reuse through this manager, or real deletion for null.
void CCrashTools::setManager(CCrashManager* manager) {
    m_manager = manager;
}

CCrashManager* CCrashTools::getManager() const {
    return m_manager.get();
}

// Links the free chain; newCrashTools clears the link when it takes an object out.
void CCrashTools::setNext(CCrashTools* next) {
    m_next = next;
}

PT<CCrashTools> CCrashTools::getNext() const {
    return PT<CCrashTools>(m_next.get());
}

} // namespace wx
} // namespace zuvo
