// Files on disk for the chunk-file and language-pack tests: a system service
// and a stream factory over C files that stand in for the platform's, and a
// scratch folder.
#ifndef CHF_TESTS_DISK_FILES_H
#define CHF_TESTS_DISK_FILES_H

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/services/System.h"

namespace chftest {

// Lets tests reach real files through the framework's own stream and system interfaces. A URI is
// resolved to a native path by the global system instance, CFileStreamFactory records the request
// and opens a stream on that path, and the stream classes pass their work to a CFileCore that
// holds the C file. Because paths are resolved through that global instance, useTestSystem has to
// run before the factory serves its first request. The functions at the end give tests a scratch
// folder and read or write whole files directly, without the streams.
inline std::string nativeBytes(zuvo::String const& text) {
    // The converted bytes stay in a local so that the pointer taken from them is still valid while
    // std::string copies them.
    zuvo::String bytes = zuvo::toCPZ(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// A URI that is a native path and nothing else.
class CPathURI : public zuvo::CObject, public virtual zuvo::IURI {
public:
    explicit CPathURI(zuvo::String const& path) : m_path(path) {}

    bool isEmpty() const override { return m_path->getLength() == 0; }
    // With no scheme reported, both CTestSystem and CFileStreamFactory treat this URI as a plain
    // native path.
    bool hasScheme(zuvo::String const&) const override { return false; }
    bool hasScheme() const override { return false; }
    bool hasHost() const override { return false; }
    zuvo::String getHost() const override { return zuvo::String(zuvo::nil); }
    // True even for an empty path; isEmpty is what tells the two apart.
    bool hasPath() const override { return true; }
    zuvo::String getPath() const override { return m_path; }
    zuvo::PT<zuvo::IURI> clone() const override { return zuvo::newObj<CPathURI>(m_path); }
    zuvo::String toStringImpl() const override { return m_path; }

private:
    zuvo::String m_path;
};

// The system service of these tests: native paths and URIs map one to one. The
// platform's own needs a display.
class CTestSystem : public zuvo::CObject, public virtual zuvo::ISystem {
public:
    void signalExit() override {}
    bool isExitSignalled() const override { return false; }
    zuvo::String uriToNativePath(zuvo::IURI const& uri, bool otherSchemesAsText) const override {
        // An empty URI is answered first, so it gives an empty path whatever it says about its
        // scheme.
        if (uri.isEmpty()) return zuvo::String("");
        // A URI without a scheme and a "file" URI give their path unchanged: a CPathURI for
        // "/tmp/a" comes back as "/tmp/a".
        if (!uri.hasScheme() || uri.hasScheme(zuvo::String("file"))) return uri.getPath();
        // For other schemes the caller chooses between the whole URI as text and an empty string,
        // which stands for "no native path".
        return otherSchemesAsText ? uri.toString() : zuvo::String("");
    }
    zuvo::PT<zuvo::IURI> nativePathToURI(zuvo::String const& path) const override {
        // A null path becomes an empty string, so the resulting URI answers isEmpty with true
        // instead of holding a null string.
        return zuvo::newObj<CPathURI>(path->isNull() ? zuvo::String("") : path);
    }
};

inline zuvo::PT<zuvo::ISystem> createTestSystem() {
    return zuvo::newObj<CTestSystem>();
}

// The part of a disk stream that the chunk files use, over a buffered C file
// as the platform's disk stream has it. It keeps its own position and length and
// moves the file's position only when an operation needs it elsewhere. Reading
// past the end consumes what is there and throws CEndOfStreamError.
class CFileCore {
public:
    // Keeps a clone of the URI, so the core does not depend on how long the caller's object lives.
    CFileCore(std::string const& path, char const* mode, zuvo::IURI const& uri)
        : m_file(std::fopen(path.c_str(), mode)), m_uri(uri.clone()), m_position(0), m_length(0), m_filePosition(0),
          m_lastWrite(false), m_closed(false) {
        // Thrown from the constructor, so the destructor does not run; there is no file to close
        // at this point. Every stream class reports a failed open this way.
        if (!m_file) throw zuvo::CFileNotFoundError(uri);
        // The length is measured once here and afterwards grows only through write, so changes
        // made to the file by others are not seen. It stays 0 if the seek to the end fails.
        if (std::fseek(m_file, 0, SEEK_END) == 0) m_length = ftello(m_file);
        // Back to the start, to agree with the zero positions set above.
        std::fseek(m_file, 0, SEEK_SET);
    }
    ~CFileCore() { close(); }
    // The core owns its C file; a copy would close the same file a second time.
    CFileCore(CFileCore const&) = delete;
    CFileCore& operator=(CFileCore const&) = delete;

    // The position, length and URI come from members, so they can still be asked for after close.
    long long position() const { return m_position; }
    long long length() const { return m_length; }
    bool closed() const { return m_closed; }
    void close() {
        // The flag makes a second close do nothing, which the destructor relies on when the stream
        // was already closed by hand. fclose also writes out what the C library still holds in its
        // buffer.
        if (!m_closed) std::fclose(m_file);
        m_closed = true;
    }
    zuvo::PCT<zuvo::IURI> uri() const { return zuvo::PCT<zuvo::IURI>(m_uri.get()); }

    // The strict read is the lax one plus a check. With 2 bytes left and a count of 5, the 2 bytes
    // land in the buffer, the position moves to the end, and then the exception is thrown.
    int read(void* buffer, int count) {
        int const got = readLax(buffer, count);
        if (got < count) throw zuvo::CEndOfStreamError();
        return got;
    }
    int readLax(void* buffer, int count) {
        checkOpen();
        // Limits the read to what is left. With length 10 and position 8, a count of 5 gives 2; at
        // position 12 the remainder is -2, which the outer max turns into 0.
        long long const n = std::max(0LL, std::min<long long>(count, m_length - m_position));
        if (n > 0) {
            place(false);
            // The count was already cut to the known length, so a short result here is a failure
            // and not the normal end of the file.
            if (std::fread(buffer, 1, static_cast<size_t>(n), m_file) != static_cast<size_t>(n)) {
                throw zuvo::CException(zuvo::String("read failed"), zuvo::String(zuvo::nil));
            }
        }
        m_position += n;
        m_filePosition = m_position;
        return static_cast<int>(n);
    }
    void write(void const* data, int count) {
        checkOpen();
        // Done even when the position is already right, since place also handles the change from
        // reading to writing.
        place(true);
        if (std::fwrite(data, 1, static_cast<size_t>(count), m_file) != static_cast<size_t>(count)) {
            throw zuvo::CException(zuvo::String("write failed"), zuvo::String(zuvo::nil));
        }
        // Reached only after a complete write; a failed one throws first and leaves position and
        // length as they were.
        m_position += count;
        m_filePosition = m_position;
        // Overwriting inside the file must not shorten it. With length 10, writing 3 bytes at 4
        // ends at 7 and keeps 10, while writing 3 bytes at 9 ends at 12 and makes the length 12.
        m_length = std::max(m_length, m_position);
    }
    // Only notes the new position, with no range check; the C file itself is moved by place when
    // bytes are next transferred.
    void seek(long long position) {
        checkOpen();
        m_position = position;
    }

private:
    void checkOpen() const {
        if (m_closed) throw zuvo::CStreamClosedError();
    }
    // The C library wants a seek between reading and writing.
    void place(bool write) {
        // Two reads of 4 bytes from the start need no seek, as the second begins where the first
        // ended. A write right after them does seek, to 8, because the direction changed. The
        // direction starts as reading, so the first write after opening seeks too.
        if (m_position != m_filePosition || write != m_lastWrite) {
            if (fseeko(m_file, m_position, SEEK_SET) != 0) {
                throw zuvo::CException(zuvo::String("seek failed"), zuvo::String(zuvo::nil));
            }
        }
        m_lastWrite = write;
    }

    // Owned by this object and invalid once m_closed is set, which is why checkOpen comes before
    // each use in reads and writes.
    std::FILE* m_file;
    zuvo::P<zuvo::IURI> m_uri;
    long long m_position;
    long long m_length;
    long long m_filePosition;
    bool m_lastWrite;
    bool m_closed;
};

// The operations every file stream shares, for the three kinds below.
#define CHFTEST_STREAM_BASE                                                                          \
    long long getPosition() const override { return m_core.position(); }                             \
    long long getLength() const override { return m_core.length(); }                                 \
    bool isClosed() const override { return m_core.closed(); }                                       \
    void close() override { m_core.close(); }                                                        \
    zuvo::PCT<zuvo::IURI> getURI() const override { return m_core.uri(); }                           \
    zuvo::PT<zuvo::IStreamMarker> createMarker() override {                                          \
        throw zuvo::CMethodNotImplementedError(zuvo::String(""), nullptr, nullptr);                 \
    }                                                                                                \
    void resetToMarker(zuvo::IStreamMarker const&) override {                                        \
        throw zuvo::CMethodNotImplementedError(zuvo::String(""), nullptr, nullptr);                 \
    }                                                                                                \
    void seek(long long position) override { m_core.seek(position); }                               \
    void seekFromEnd(long long offset) override { m_core.seek(m_core.length() + offset); }           \
    void seekRelative(long long offset) override { m_core.seek(m_core.position() + offset); }

// Needs a member m_core in the class that uses it. Only read insists on the full count; the lax
// and available forms both return what is left, as a disk file has no separate notion of bytes
// that have arrived so far. The end test uses >= because seek can put the position beyond the
// length.
#define CHFTEST_STREAM_READ                                                                          \
    int read(void* buffer, int count) override { return m_core.read(buffer, count); }                \
    int readLax(void* buffer, int count) override { return m_core.readLax(buffer, count); }          \
    int readAvailable(void* buffer, int count) override { return m_core.readLax(buffer, count); }    \
    int skip(int count) override {                                                                   \
        m_core.seek(m_core.position() + count);                                                      \
        return count;                                                                                \
    }                                                                                                \
    int skipLax(int count) override { return skip(count); }                                          \
    int skipAvailable(int count) override { return skip(count); }                                    \
    bool isEndOfStream() const override { return m_core.position() >= m_core.length(); }

// Needs a member m_core as well. A write either stores the full count or throws, so writeNoBlock
// can return the count as given. flushWrite does nothing: bytes may stay in the C library's buffer
// until a seek or close.
#define CHFTEST_STREAM_WRITE                                                                         \
    void write(void const* data, int count) override { m_core.write(data, count); }                  \
    int writeNoBlock(void const* data, int count) override {                                         \
        m_core.write(data, count);                                                                   \
        return count;                                                                                \
    }                                                                                                \
    void flushWrite() override {}

// Opening for reading never creates a file, so a missing path throws CFileNotFoundError from the
// constructor.
class CFileInStream : public zuvo::CObject, public virtual zuvo::ISeekableInStream {
public:
    CFileInStream(std::string const& path, zuvo::IURI const& uri) : m_core(path, "rb", uri) {}
    CHFTEST_STREAM_BASE
    CHFTEST_STREAM_READ
private:
    CFileCore m_core;
};

// Opening has an effect of its own: "wb" creates the file or empties an existing one before
// anything is written.
class CFileOutStream : public zuvo::CObject, public virtual zuvo::ISeekableOutStream {
public:
    CFileOutStream(std::string const& path, zuvo::IURI const& uri) : m_core(path, "wb", uri) {}
    CHFTEST_STREAM_BASE
    CHFTEST_STREAM_WRITE
private:
    CFileCore m_core;
};

class CFileIOStream : public zuvo::CObject, public virtual zuvo::ISeekableIOStream {
public:
    // With keep set, "r+b" leaves the content alone but needs the file to exist; otherwise "w+b"
    // creates or empties it. Both modes allow reading and writing through the one C file.
    CFileIOStream(std::string const& path, bool keep, zuvo::IURI const& uri)
        : m_core(path, keep ? "r+b" : "w+b", uri) {}
    CHFTEST_STREAM_BASE
    CHFTEST_STREAM_READ
    CHFTEST_STREAM_WRITE
private:
    CFileCore m_core;
};

// Serves "file" URIs and URIs without scheme as the disk stream factory does:
// open type 1 keeps an existing file for reading and writing, any other creates
// or empties it. Records the requests.
class CFileStreamFactory : public zuvo::CObject, public virtual zuvo::IStreamFactory {
public:
    // One opening as the factory saw it: kind is "in", "out" or "io", and path is the resolved
    // native path, not the URI text.
    struct Request {
        std::string kind;
        std::string path;
        int share;
        int openType;
    };

    // In order of arrival and public, so that a test can inspect or clear it. The factory itself
    // only appends.
    std::vector<Request> requests;

    // The plain and resetable variants all forward to the seekable ones, so a call adds one
    // request whichever variant was used.
    zuvo::PT<zuvo::IInStream> tryCreateInStream(zuvo::IURI const& u, InShare s) override {
        return tryCreateSeekableInStream(u, s);
    }
    zuvo::PT<zuvo::IInStream> createInStream(zuvo::IURI const& u, InShare s) override {
        return createSeekableInStream(u, s);
    }
    zuvo::PT<zuvo::IResetableInStream> tryCreateResetableInStream(zuvo::IURI const& u, InShare s) override {
        return tryCreateSeekableInStream(u, s);
    }
    zuvo::PT<zuvo::IResetableInStream> createResetableInStream(zuvo::IURI const& u, InShare s) override {
        return createSeekableInStream(u, s);
    }
    zuvo::PT<zuvo::ISeekableInStream> tryCreateSeekableInStream(zuvo::IURI const& u, InShare s) override {
        // Null means only that the scheme is not served. A file that cannot be opened throws
        // instead, from the stream's constructor.
        if (!serves(u)) return nullptr;
        std::string const path = pathOf(u);
        // Recorded before the file is opened, so failed openings are listed too. Input streams
        // take no open type, so the fixed 1, the type that keeps an existing file, is entered.
        requests.push_back({"in", path, s, 1});
        return zuvo::newObj<CFileInStream>(path, u);
    }
    zuvo::PT<zuvo::ISeekableInStream> createSeekableInStream(zuvo::IURI const& u, InShare s) override {
        return orNotFound(tryCreateSeekableInStream(u, s), u);
    }
    zuvo::PT<zuvo::IOutStream> tryCreateOutStream(zuvo::IURI const& u, OutShare s, OpenType t, bool f) override {
        return tryCreateSeekableOutStream(u, s, t, f);
    }
    zuvo::PT<zuvo::IOutStream> createOutStream(zuvo::IURI const& u, OutShare s, OpenType t, bool f) override {
        return createSeekableOutStream(u, s, t, f);
    }
    zuvo::PT<zuvo::IResetableOutStream> tryCreateResetableOutStream(zuvo::IURI const& u, OutShare s, OpenType t,
                                                                    bool f) override {
        return tryCreateSeekableOutStream(u, s, t, f);
    }
    zuvo::PT<zuvo::IResetableOutStream> createResetableOutStream(zuvo::IURI const& u, OutShare s, OpenType t,
                                                                 bool f) override {
        return createSeekableOutStream(u, s, t, f);
    }
    zuvo::PT<zuvo::ISeekableOutStream> tryCreateSeekableOutStream(zuvo::IURI const& u, OutShare s, OpenType t,
                                                                  bool) override {
        if (!serves(u)) return nullptr;
        std::string const path = pathOf(u);
        // The open type is recorded but does not select the mode here, since CFileOutStream has
        // just one.
        requests.push_back({"out", path, s, t});
        return zuvo::newObj<CFileOutStream>(path, u);
    }
    zuvo::PT<zuvo::ISeekableOutStream> createSeekableOutStream(zuvo::IURI const& u, OutShare s, OpenType t,
                                                               bool f) override {
        return orNotFound(tryCreateSeekableOutStream(u, s, t, f), u);
    }
    zuvo::PT<zuvo::IIOStream> tryCreateIOStream(zuvo::IURI const& u, IOShare s, OpenType t, bool f) override {
        return tryCreateSeekableIOStream(u, s, t, f);
    }
    zuvo::PT<zuvo::IIOStream> createIOStream(zuvo::IURI const& u, IOShare s, OpenType t, bool f) override {
        return createSeekableIOStream(u, s, t, f);
    }
    zuvo::PT<zuvo::IResetableIOStream> tryCreateResetableIOStream(zuvo::IURI const& u, IOShare s, OpenType t,
                                                                  bool f) override {
        return tryCreateSeekableIOStream(u, s, t, f);
    }
    zuvo::PT<zuvo::IResetableIOStream> createResetableIOStream(zuvo::IURI const& u, IOShare s, OpenType t,
                                                               bool f) override {
        return createSeekableIOStream(u, s, t, f);
    }
    zuvo::PT<zuvo::ISeekableIOStream> tryCreateSeekableIOStream(zuvo::IURI const& u, IOShare s, OpenType t,
                                                                bool) override {
        if (!serves(u)) return nullptr;
        std::string const path = pathOf(u);
        requests.push_back({"io", path, s, t});
        // Here the open type does matter: OpenTypeOpenExisting keeps the content and fails on a
        // missing file, any other type starts with an empty file.
        return zuvo::newObj<CFileIOStream>(path, t == OpenTypeOpenExisting, u);
    }
    zuvo::PT<zuvo::ISeekableIOStream> createSeekableIOStream(zuvo::IURI const& u, IOShare s, OpenType t,
                                                             bool f) override {
        return orNotFound(tryCreateSeekableIOStream(u, s, t, f), u);
    }

private:
    static bool serves(zuvo::IURI const& u) { return !u.hasScheme() || u.hasScheme(zuvo::String("file")); }
    static std::string pathOf(zuvo::IURI const& u) {
        // Callers check serves first, so the scheme is absent or "file" and the false, which gives
        // other schemes an empty path, does not come into play.
        return nativeBytes(zuvo::ISystem::getGlobalInstance()->uriToNativePath(u, false));
    }
    // Turns the null of a try method into an exception, which is the whole difference between the
    // try and create forms.
    template <class T> static zuvo::PT<T> orNotFound(zuvo::PT<T> stream, zuvo::IURI const& u) {
        if (stream.isNull()) throw zuvo::CFileNotFoundError(u);
        return stream;
    }
};

// Puts the test system in place; call before the system is first used.
inline void useTestSystem() {
    zuvo::ISystem::setCreationFunction(&createTestSystem);
}

// Adds the factory to the process-wide stream manager once and returns it.
inline CFileStreamFactory& fileStreamFactory() {
    // A static set by a lambda that is called at once, so the setup runs on the first call only
    // and later calls return the same factory.
    static CFileStreamFactory* factory = [] {
        // A manager of its own, so this factory is the only one asked for files.
        zuvo::IStreamManager::setCreationFunction(
            +[]() -> zuvo::PT<zuvo::IStreamManager> { return zuvo::newObj<zuvo::CStreamManager>(); });
        zuvo::P<CFileStreamFactory> f = zuvo::newObj<CFileStreamFactory>();
        // Comes after the creation function is set, because asking for the global instance may
        // already create the manager.
        zuvo::IStreamManager::getGlobalInstance()->addStreamFactory(f.get());
        // This extra reference is not given back, so the factory outlives the local f and the raw
        // pointer kept in the static stays valid to the end of the process.
        f->addRef();
        return f.get();
    }();
    return *factory;
}

// A folder of its own under the user's temporary folder, made on first use
// and removed when the process ends (or before).
inline std::string const& scratchFolder() {
    // The static also keeps the path alive, so returning it by reference is fine.
    static testsupport::CTempFolder const folder("chf-test");
    return folder.path();
}

inline std::string scratchPath(std::string const& name) {
    return scratchFolder() + "/" + name;
}

// Turns each byte into one wide character without decoding, so it suits ASCII text; the two UTF-8
// bytes of an accented letter would become two characters.
inline std::wstring widen(std::string const& text) {
    return std::wstring(text.begin(), text.end());
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<unsigned char> fileBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The file is closed when out goes out of scope, so the next reader
// sees all the bytes.
inline void writeFileBytes(std::string const& path, std::vector<unsigned char> const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Removes the scratch folder and what it holds.
inline void removeScratchFolder() {
    // Asking for the path makes the folder if no test has used it yet, and it is then removed
    // again. The static is not set up a second time, so nothing should be placed under scratchPath
    // afterwards. The check keeps an empty path away from removeTree.
    if (!scratchFolder().empty()) testsupport::removeTree(scratchFolder());
}

} // namespace chftest

#endif
