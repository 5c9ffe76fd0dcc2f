// Fakes shared by the stream tests: URIs, a system service that makes real empty
// files in a test folder, a stream factory, and a forward-only source; the bytes
// of a memory block and LZW codes packed as GIF does.
#ifndef ZUVO_TESTS_STREAMS_SUPPORT_H
#define ZUVO_TESTS_STREAMS_SUPPORT_H

#include <string>
#include <utility>
#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/services/System.h"

namespace streamtest {

using namespace zuvo;

std::string utf8(zuvo::String const& text);
zuvo::String str(std::string const& text);

// A URI that is only a path (a native path for the fake system); another scheme
// may be given.
class CFakeURI : public zuvo::CObject, public virtual zuvo::IURI {
public:
    explicit CFakeURI(std::string path, std::string scheme = std::string())
        : m_path(std::move(path)), m_scheme(std::move(scheme)) {}

    bool isEmpty() const override { return m_path.empty() && m_scheme.empty(); }
    bool hasScheme(zuvo::String const& scheme) const override;
    bool hasScheme() const override { return !m_scheme.empty(); }
    bool hasHost() const override { return false; }
    zuvo::String getHost() const override { return zuvo::String(zuvo::nil); }
    bool hasPath() const override { return true; }
    zuvo::String getPath() const override { return str(m_path); }
    zuvo::PT<zuvo::IURI> clone() const override { return zuvo::newObj<CFakeURI>(m_path, m_scheme); }
    zuvo::String toStringImpl() const override { return str(m_scheme.empty() ? m_path : m_scheme + ":" + m_path); }

    std::string const& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_scheme;
};

zuvo::PT<zuvo::IURI> uri(std::string const& path, std::string const& scheme = std::string());

// The folder in which the fake system makes its temporary files; made by main.
std::string const& testFolder();
void makeTestFolder();
void removeTestFolder();
// The names of the files in the test folder.
std::vector<std::string> filesInTestFolder();

// The process-wide system service of these tests: temporary files are real empty
// files in the test folder; native paths are the URIs' paths.
struct FakeSystemLog {
    int created = 0;
    int deleted = 0;
    bool failCreate = false;
};
FakeSystemLog& fakeSystemLog();
zuvo::PT<zuvo::ISystem> createFakeSystem();

// Serves the URIs whose path lies in the test folder with memory streams and
// records how it was asked.
class CFakeCacheFactory : public CObject, public virtual IStreamFactory {
public:
    struct Request {
        std::string path;
        int share;
        int openType;
        bool flag;
    };

    PT<IInStream> tryCreateInStream(IURI const&, InShare) override { return nullptr; }
    PT<IInStream> createInStream(IURI const& u, InShare) override { throw CFileNotFoundError(u); }
    PT<IResetableInStream> tryCreateResetableInStream(IURI const&, InShare) override { return nullptr; }
    PT<IResetableInStream> createResetableInStream(IURI const& u, InShare) override {
        throw CFileNotFoundError(u);
    }
    PT<ISeekableInStream> tryCreateSeekableInStream(IURI const&, InShare) override { return nullptr; }
    PT<ISeekableInStream> createSeekableInStream(IURI const& u, InShare) override {
        throw CFileNotFoundError(u);
    }
    PT<IOutStream> tryCreateOutStream(IURI const&, OutShare, OpenType, bool) override { return nullptr; }
    PT<IOutStream> createOutStream(IURI const& u, OutShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<IResetableOutStream> tryCreateResetableOutStream(IURI const&, OutShare, OpenType, bool) override {
        return nullptr;
    }
    PT<IResetableOutStream> createResetableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<ISeekableOutStream> tryCreateSeekableOutStream(IURI const&, OutShare, OpenType, bool) override {
        return nullptr;
    }
    PT<ISeekableOutStream> createSeekableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<IIOStream> tryCreateIOStream(IURI const&, IOShare, OpenType, bool) override { return nullptr; }
    PT<IIOStream> createIOStream(IURI const& u, IOShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<IResetableIOStream> tryCreateResetableIOStream(IURI const& u, IOShare share, OpenType openType,
                                                                  bool flag) override;
    PT<IResetableIOStream> createResetableIOStream(IURI const& u, IOShare share, OpenType openType,
                                                               bool flag) override {
        PT<IResetableIOStream> stream = tryCreateResetableIOStream(u, share, openType, flag);
        if (stream.isNull()) throw CFileNotFoundError(u);
        return stream;
    }
    PT<ISeekableIOStream> tryCreateSeekableIOStream(IURI const&, IOShare, OpenType, bool) override {
        return nullptr;
    }
    PT<ISeekableIOStream> createSeekableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }

    std::vector<Request> requests;
    // The last stream handed out.
    P<CMemoryIOStream> lastStream;
};

// A forward-only source over fixed bytes that reports its position from a given
// start; it records the count of every read call. At most `available` bytes
// come per readAvailable call.
class CForwardSource : public zuvo::CObject, public virtual zuvo::IInStream {
public:
    CForwardSource(std::vector<unsigned char> data, long long start = 0, int available = 1 << 30)
        : m_data(std::move(data)), m_start(start), m_available(available) {}

    long long getPosition() const override { return m_start + static_cast<long long>(m_offset); }
    long long getLength() const override { return m_start + static_cast<long long>(m_data.size()); }
    bool isClosed() const override { return m_closed; }
    void close() override { m_closed = true; }
    zuvo::PCT<zuvo::IURI> getURI() const override { return nullptr; }
    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    int readAvailable(void* buffer, int count) override;
    int skip(int count) override;
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override { return m_offset == m_data.size(); }

    std::vector<int> readCalls;
    std::vector<int> skipCalls;

private:
    int take(void* buffer, int count);

    std::vector<unsigned char> m_data;
    size_t m_offset = 0;
    long long m_start;
    int m_available;
    bool m_closed = false;
};

// The bytes 0, 1, 2, ... (mod 251) from a first value.
std::vector<unsigned char> sequence(int count, int first = 0);

// The bytes the block holds.
inline std::vector<unsigned char> bytesOf(zuvo::IMemoryBlock const& block) {
    auto data = static_cast<unsigned char const*>(block.getData());
    return std::vector<unsigned char>(data, data + block.getSize());
}

typedef std::vector<std::pair<unsigned int, int>> Codes;  // code, width

// Packs codes from the least significant bit of each byte on, as GIF does.
inline std::vector<unsigned char> pack(Codes const& codes) {
    std::vector<unsigned char> bytes;
    long long bit = 0;
    for (auto const& code : codes) {
        for (int i = 0; i < code.second; ++i, ++bit) {
            if (bit % 8 == 0) bytes.push_back(0);
            if ((code.first >> i) & 1) bytes.back() = static_cast<unsigned char>(bytes.back() | (1u << (bit % 8)));
        }
    }
    return bytes;
}

} // namespace streamtest

#endif
