// Helpers of the HTTP tests: scripted streams, streams for URLs and error texts.
#ifndef ZUVO_TESTS_HTTP_SUPPORT_H
#define ZUVO_TESTS_HTTP_SUPPORT_H

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/Stream.h"
#include "zuvo/core/String.h"
#include "zuvo/net/http/HTTPInStream.h"

namespace httptest {

inline std::string utf8(zuvo::String const& text) {
    if (text->isNull()) return "<null>";
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

// A string object with a copy of the bytes (String(char const*) refers to them).
inline zuvo::String str(std::string const& text) {
    return zuvo::toStringObject(text.data(), static_cast<int>(text.size()));
}

// An HTTP in-stream for the URL whose client gives up after timeLimit ms.
inline zuvo::P<zuvo::net::CHTTPInStream> streamFor(std::string const& url, int timeLimit = 20000) {
    zuvo::P<zuvo::net::CHTTPInStream> stream = zuvo::newObj<zuvo::net::CHTTPInStream>(zuvo::CURI(str(url)));
    stream->getClient()->setTimeLimit(timeLimit);
    return stream;
}

// The text of the error of type E that the action throws, or a note.
template <class E> std::string errorText(std::function<void()> const& action) {
    try {
        action();
    } catch (E const& error) {
        return utf8(error.getText());
    } catch (zuvo::CException const& error) {
        return "unexpected " + std::string(typeid(error).name()) + ": " + utf8(error.getText());
    } catch (std::exception const& error) {
        return std::string("unexpected foreign exception: ") + error.what();
    }
    return "no error";
}

// The text of whatever framework error the action throws, or "no error".
inline std::string anyErrorText(std::function<void()> const& action) {
    try {
        action();
    } catch (zuvo::CException const& error) {
        return utf8(error.getText());
    }
    return "no error";
}

// An in-stream over fixed bytes. Of them, `arrived` have come so far; the
// available reads hand out at most `perRead` bytes per call. The blocking reads
// take every byte (the script counts as complete), and the stream ends once
// `ended` is set and every byte has been taken.
class CScriptInStream : public zuvo::CObject, public virtual zuvo::IInStream {
public:
    explicit CScriptInStream(std::string data, bool ended = true)
        : data(std::move(data)), arrived(this->data.size()), ended(ended), perRead(1 << 30), length(-1),
          position(0), reads(0) {}

    int read(void* buffer, int count) override {
        int got = readLax(buffer, count);
        if (got < count) throw zuvo::CEndOfStreamError();
        return got;
    }
    int readLax(void* buffer, int count) override {
        ++reads;
        return take(buffer, count, data.size());
    }
    int readAvailable(void* buffer, int count) override {
        ++reads;
        return take(buffer, std::min(count, perRead), arrived);
    }
    int skip(int count) override { return count; }
    int skipLax(int count) override { return count; }
    int skipAvailable(int count) override { return count; }
    bool isEndOfStream() const override { return ended && position >= data.size(); }
    long long getPosition() const override { return static_cast<long long>(position); }
    long long getLength() const override { return length; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return nullptr; }

    std::string data;
    size_t arrived;
    bool ended;
    int perRead;
    long long length;
    size_t position;
    int reads;

private:
    int take(void* buffer, int count, size_t limit) {
        if (count <= 0) return 0;
        size_t end = std::min(limit, data.size());
        size_t n = position < end ? std::min(end - position, static_cast<size_t>(count)) : 0;
        std::memcpy(buffer, data.data() + position, n);
        position += n;
        return static_cast<int>(n);
    }
};

// An out-stream that keeps what it is given; writeNoBlock takes at most
// `perCall` bytes. `calls` records the size of every write.
class CRecordingOutStream : public zuvo::CObject, public virtual zuvo::IOutStream {
public:
    CRecordingOutStream() : perCall(1 << 30) {}

    void write(void const* data, int count) override {
        calls.push_back(count);
        written.append(static_cast<char const*>(data), static_cast<size_t>(count));
    }
    int writeNoBlock(void const* data, int count) override {
        int n = std::min(count, perCall);
        calls.push_back(n);
        written.append(static_cast<char const*>(data), static_cast<size_t>(n));
        return n;
    }
    void flushWrite() override {}
    long long getPosition() const override { return static_cast<long long>(written.size()); }
    long long getLength() const override { return -1; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return nullptr; }

    std::string written;
    std::vector<int> calls;
    int perCall;
};

} // namespace httptest

#endif
