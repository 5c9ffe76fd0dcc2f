// Helpers of the image loader tests: files made by the standard tools in a
// scratch folder, streams over bytes, pixels of decoded images and a log that
// records what it is given.
#ifndef TESTS_ZUVO_GUI_LOADERS_SUPPORT_H
#define TESTS_ZUVO_GUI_LOADERS_SUPPORT_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chf/run_program.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/wx/disk/support.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "support/build_paths.h"

namespace loadertest {

using Bytes = std::string;
using disktest::readFile;
using disktest::str;
using disktest::utf8;
using disktest::writeFile;

inline std::string const& folder() {
    static std::string const path = disktest::makeFolder("loaders");
    return path;
}

inline std::string path(std::string const& name) {
    return folder() + "/" + name;
}

// Runs a tool; the test fails when it does not end with 0 (or with 2, the
// libjpeg tools' "done with warnings", when those are accepted).
inline std::string run(std::vector<std::string> const& args, bool warningsAccepted = false) {
    chftest::ProgramResult const result = chftest::runProgram(args, folder());
    if (warningsAccepted && result.status == 2) return result.out;
    EXPECT_EQ(0, result.status) << args[0] << ": " << result.err;
    return result.out;
}

// ImageMagick's own convert, not a wrapper earlier on the path.
inline std::string convertProgram() {
    return disktest::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
}

inline std::string pngWriter() {
    return buildpaths::sourceDir() + "/tests/zuvo/gui/imaging/loaders/pngwriter.py";
}

// A deterministic picture of width x height RGBA pixels with runs of equal
// pixels, gradients and, unless opaque, translucent parts (alpha never 0).
inline Bytes testPixels(int width, int height, unsigned seed, bool opaque) {
    Bytes pixels;
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            bool const plain = ((x / 3 + y) % 4) == 0;
            pixels += static_cast<char>(plain ? 200 : (x * 255 / (width > 1 ? width - 1 : 1)));
            pixels += static_cast<char>(plain ? 40 : (y * 255 / (height > 1 ? height - 1 : 1)));
            pixels += static_cast<char>(plain ? 90 : (state >> 16) & 0xff);
            pixels += static_cast<char>(opaque || plain ? 255 : ((state >> 8) & 0xff) | 1);
        }
    }
    return pixels;
}

// Writes the pixels as raw RGBA beside the folder and returns the path.
inline std::string writeRaw(std::string const& name, Bytes const& rgba) {
    std::string const file = path(name);
    writeFile(file, rgba);
    return file;
}

// Converts raw RGBA pixels with convert and the given options into a file.
inline std::string convertRaw(std::string const& name, Bytes const& rgba, int width, int height,
                              std::vector<std::string> const& options) {
    std::string const raw = writeRaw(name + ".rgba", rgba);
    std::vector<std::string> args = {convertProgram(), "-size", std::to_string(width) + "x" + std::to_string(height),
                                     "-depth", "8", "rgba:" + raw};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path(name));
    run(args);
    return path(name);
}

// The file's pixels as ImageMagick reads them, 8-bit RGBA, turned the way the
// file's orientation says (ImageMagick keeps TGA rows as stored otherwise).
inline Bytes convertToRGBA(std::string const& file) {
    return run({convertProgram(), file, "-auto-orient", "-depth", "8", "rgba:-"});
}

// ImageMagick's reading of a file made by hand (by gifbuild, say) as a second
// opinion beside the test's own expectation: empty where it refuses the file
// or makes a picture of another size than `bytes` (its updates have refused
// or cut forms that its earlier versions read), which then says nothing.
inline Bytes magickSecondOpinion(std::string const& file, size_t bytes) {
    chftest::ProgramResult const result =
        chftest::runProgram({convertProgram(), file, "-auto-orient", "-depth", "8", "rgba:-"}, folder());
    return result.out.size() == bytes ? Bytes(result.out) : Bytes();
}

// The pixel payload of a binary PPM (P6, maxval 255).
inline Bytes ppmPayload(Bytes const& ppm) {
    size_t at = 0;
    int fields = 0;
    while (fields < 4 && at < ppm.size()) {
        while (at < ppm.size() && isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        if (at < ppm.size() && ppm[at] == '#') {
            while (at < ppm.size() && ppm[at] != '\n') ++at;
            continue;
        }
        while (at < ppm.size() && !isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        ++fields;
    }
    return ppm.substr(at + 1);
}

// Every line of the image, top to bottom, without gaps.
inline Bytes pixelsOf(zuvo::gui::IImage const* image) {
    zuvo::gui::IRGBAImage const* rgba = zuvo::tryCast<zuvo::gui::IRGBAImage>(image);
    if (!rgba) return Bytes();
    zuvo::PCT<zuvo::gui::IRGBAPixelFormat> format = rgba->getRGBAPixelFormat();
    int const bytes = rgba->getSize().width * ((format->getBitsPerPixel() + 7) / 8);
    Bytes pixels;
    for (int y = 0; y < rgba->getSize().height; ++y) {
        unsigned char const* line = rgba->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * rgba->getLineDistance();
        pixels.append(reinterpret_cast<char const*>(line), static_cast<size_t>(bytes));
    }
    return pixels;
}

// RGBA bytes with red and blue swapped, alpha dropped when `alpha` is false.
inline Bytes toBGR(Bytes const& rgba, bool alpha) {
    Bytes out;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        out += rgba[i + 2];
        out += rgba[i + 1];
        out += rgba[i];
        if (alpha) out += rgba[i + 3];
    }
    return out;
}

// The CRC of a PNG chunk over its type and data.
inline uint32_t chunkCrc(Bytes const& typeAndData) {
    uint32_t crc = 0xffffffffu;
    for (char ch : typeAndData) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline Bytes be32(uint32_t v) {
    return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline zuvo::PT<zuvo::IURI> uri(std::string const& text) {
    return zuvo::newObj<zuvo::CURI>(str(text));
}

inline zuvo::PT<zuvo::IURI> fileURI(std::string const& file) {
    return disktest::fileURI(file);
}

// A resetable, seekable stream over the bytes, with the URI when one is given.
inline zuvo::PT<zuvo::CMemoryIOStream> memoryStream(Bytes const& bytes, std::string const& uriText = "") {
    zuvo::P<zuvo::IMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
    zuvo::P<zuvo::IURI> u;
    if (!uriText.empty()) u = uri(uriText);
    return zuvo::newObj<zuvo::CMemoryIOStream>(block.get(), u.get());
}

// A forward-only stream over bytes: no markers, no length. It throws
// CStreamError once `failAt` bytes were delivered (never for -1).
class CForwardStream : public zuvo::CObject, public virtual zuvo::IInStream {
public:
    CForwardStream(Bytes const& bytes, std::string const& uriText, long long failAt = -1)
        : m_bytes(bytes), m_position(0), m_failAt(failAt) {
        if (!uriText.empty()) m_uri = uri(uriText);
    }

    long long getPosition() const override { return m_position; }
    long long getLength() const override { return -1; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return zuvo::PCT<zuvo::IURI>(m_uri); }

    int readLax(void* buffer, int count) override {
        if (m_failAt >= 0 && m_position >= m_failAt) {
            throw zuvo::CStreamError(zuvo::String("broken test stream"), zuvo::TConstOptArg<zuvo::IURI>());
        }
        long long available = static_cast<long long>(m_bytes.size()) - m_position;
        if (m_failAt >= 0 && m_failAt - m_position < available) available = m_failAt - m_position;
        int const n = count < available ? count : static_cast<int>(available);
        if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
        m_position += n;
        ++reads;
        return n;
    }
    int read(void* buffer, int count) override {
        int done = 0;
        while (done < count) {
            int const n = readLax(static_cast<char*>(buffer) + done, count - done);
            if (n == 0) throw zuvo::CEndOfStreamError(zuvo::TConstOptArg<zuvo::IURI>(m_uri));
            done += n;
        }
        return done;
    }
    int readAvailable(void* buffer, int count) override { return readLax(buffer, count); }
    int skip(int count) override {
        std::string scratch(static_cast<size_t>(count), '\0');
        return read(&scratch[0], count);
    }
    int skipLax(int count) override {
        std::string scratch(static_cast<size_t>(count), '\0');
        return readLax(&scratch[0], count);
    }
    int skipAvailable(int count) override { return skipLax(count); }
    bool isEndOfStream() const override { return m_position >= static_cast<long long>(m_bytes.size()); }

    int reads = 0;

private:
    Bytes m_bytes;
    long long m_position;
    long long m_failAt;
    zuvo::P<zuvo::IURI> m_uri;
};

// Records the messages of the framework's log while it lives.
class CRecordingLog : public zuvo::CObject, public virtual zuvo::ILog {
public:
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, zuvo::String const& category, zuvo::String const& text, long long) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(std::to_string(level) + " " + utf8(category) + ": " + utf8(text));
    }
    void logDebug(zuvo::String const& c, zuvo::String const& t) override { log(0, c, t, -1); }
    void logInfo(zuvo::String const& c, zuvo::String const& t) override { log(1, c, t, -1); }
    void logWarning(zuvo::String const& c, zuvo::String const& t) override { log(2, c, t, -1); }
    void logError(zuvo::String const& c, zuvo::String const& t) override { log(3, c, t, -1); }

    std::vector<std::string> entries() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

class CLogRecorder {
public:
    CLogRecorder() : m_log(zuvo::newObj<CRecordingLog>()) {
        zuvo::ILogManager::getGlobalInstance()->addLog(zuvo::String(zuvo::nil), m_log);
    }
    ~CLogRecorder() { zuvo::ILogManager::getGlobalInstance()->removeLog(zuvo::String(zuvo::nil), m_log); }
    CLogRecorder(CLogRecorder const&) = delete;
    CLogRecorder& operator=(CLogRecorder const&) = delete;

    std::vector<std::string> entries() const { return m_log->entries(); }

private:
    zuvo::P<CRecordingLog> m_log;
};

// The text of the framework error of type E that the function throws; the
// test fails when it throws none.
template <class E, class F> std::string errorText(F function) {
    try {
        function();
    } catch (E const& error) {
        return utf8(error.getText());
    }
    ADD_FAILURE() << "no exception";
    return std::string();
}

} // namespace loadertest

#endif
