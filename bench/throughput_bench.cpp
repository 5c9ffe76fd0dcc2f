// Throughput of the framework beside standard peers, built into one binary so
// that both sides run on the same machine in the same way:
//
//   memory-stream writes      CMemoryIOStream             std::string::append
//   (also in a fresh process, where the allocator has no warmed-up heap)
//   string building           CMemoryIOStream, cloneAppend std::string::append
//   LZW decode of a GIF       CLZWDecoder + CBitWriter     giflib DGifSlurp
//   UTF-8 round trip          toUTF16Z / toUTF8Z           iconv
//   case-insensitive count    countNoCase                  strcasestr
//   findNoCase(int) loop      findNoCase(text, int)        strcasestr
//   value-store load          CXmlValueStore               bare TinyXML parse
//
// Each framework row is checked against its peer's result before it is timed;
// a difference ends the program with a message.
#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <tinyxml.h>

#include "check.h"
#include "chf/disk_files.h"
#include "zuvo/io/BitIO.h"
#include "zuvo/io/LZWDecoder.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/core/String.h"
#include "zuvo/values/XmlValueStore.h"

// POSIX leaves the declaration of this variable to the program; runFresh hands it to posix_spawn
// so that the child inherits this environment.
extern char** environ;

namespace {

using namespace zuvo;

int const MB = 1024 * 1024;

// ================================================================ inputs

// About `bytes` of UTF-8 text: words, mostly ASCII, some Latin letters with
// marks, some CJK and a few characters beyond the BMP; now and then a form
// of "sleeve" in one of three letter cases.
std::string makeText(size_t bytes) {
    static char const* const words[] = {
        "the",    "disc",   "label", "jewel",   "case",    "inlay", "booklet", "DVD",   "print",  "paper",
        "cover",  "track",  "Album", "artist",  "title",   "cut",   "mark",    "Café",  "naïve",  "Ärger",
        "Größe",  "über",   "façade", "东京",   "日本語",  "ÉTÉ",   "señal",   "kvůli", "\U0001F3B5", "and",
        "of",     "for",    "with",  "Printed", "design",  "page",  "Theme",   "to",    "a",      "in"};
    static char const* const rare[] = {"sleeve", "Sleeve", "SLEEVE"};
    std::mt19937 random(20240613);
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        // One draw decides the whole step: the low 8 bits whether a rare word comes (1 in 256),
        // the bits from 8 up which word, the bits from 20 up the separator. With r = 11521 the low
        // byte is 1, so words[45 % 40] = "inlay" is added; with r = 11520 the low byte is 0 and
        // rare[45 % 3] = "sleeve" is added.
        unsigned int r = random();
        text += (r & 255) == 0 ? rare[(r >> 8) % 3] : words[(r >> 8) % (sizeof(words) / sizeof(words[0]))];
        // About one word in sixteen ends a line. Since a separator follows each word, no match of
        // the needle can arise across two words.
        text += (r >> 20) % 16 == 0 ? ".\n" : " ";
    }
    return text;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
std::string const& text10MB() {
    static std::string const text = makeText(10 * MB);
    return text;
}

std::string const& text1MB() {
    static std::string const text = makeText(1 * MB);
    return text;
}

// Any size other than 1 gives the 10 MB text; the rows pass 1 or 10.
std::string const& textOf(int megabytes) {
    return megabytes == 1 ? text1MB() : text10MB();
}

// The first call builds both objects, whichever size is asked for. Callers fetch the reference
// before their timed loop, which keeps the conversion out of the measurement.
String const& stringOf(int megabytes) {
    static String const one = toUTF8StringObject(reinterpret_cast<unsigned char const*>(text1MB().data()),
                                                 static_cast<int>(text1MB().size()));
    static String const ten = toUTF8StringObject(reinterpret_cast<unsigned char const*>(text10MB().data()),
                                                 static_cast<int>(text10MB().size()));
    return megabytes == 1 ? one : ten;
}

// Plain ASCII, so a byte search and a search by characters find the same places. Of the words in
// makeText just the three rare forms contain it.
char const* const Needle = "sleeve";

// ================================================================ memory-stream writes

char const Piece[11] = "0123456789";

// Writes ten bytes at a time and cuts the last piece to what remains: 1 MB is 1048576 bytes, so
// 104857 full pieces and one of 6 bytes.
P<CMemoryIOStream> framework_writeStream(int totalBytes) {
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>(nil, nil);
    for (int written = 0; written < totalBytes; written += 10) stream->write(Piece, std::min(10, totalBytes - written));
    return stream;
}

// The stream's pointer is a temporary that ends with this statement, so giving it up belongs to
// the timed work, as the destruction of the string does in peer_stringAppends.
size_t framework_streamWrites(int totalBytes) {
    return static_cast<size_t>(framework_writeStream(totalBytes)->getLength());
}

// Cuts the pieces exactly as framework_writeStream does and reserves nothing beforehand, so the
// string's own growth is part of the measurement.
std::string peer_appendString(int totalBytes) {
    std::string s;
    for (int written = 0; written < totalBytes; written += 10) s.append(Piece, static_cast<size_t>(std::min(10, totalBytes - written)));
    return s;
}

size_t peer_stringAppends(int totalBytes) {
    std::string s = peer_appendString(totalBytes);
    // The size alone is returned; without this the compiler could drop the copying of the bytes.
    benchmark::DoNotOptimize(s.data());
    return s.size();
}

// The argument is the amount written in MB.
void BM_MemoryStreamWrites_Framework(benchmark::State& state) {
    int bytes = static_cast<int>(state.range(0)) * MB;
    {
        // The inner scope lets go of the block and the expected string before timing starts, so
        // the check's memory is not held during the loop.
        P<IMemoryBlock> block = framework_writeStream(bytes)->getMemoryBlock();
        std::string const expected = peer_appendString(bytes);
        // The sizes are compared first, so memcmp runs just when both sides have the same number
        // of bytes.
        benchCheck(block->getSize() == static_cast<int>(expected.size()) &&
                       std::memcmp(block->getData(), expected.data(), expected.size()) == 0,
                   "BM_MemoryStreamWrites_Framework", "the stream does not hold the bytes written");
    }
    for (auto _ : state) benchmark::DoNotOptimize(framework_streamWrites(bytes));
    // The iteration count is a 64-bit value, which makes the product 64-bit too; in int, 205
    // iterations of 10 MB would already overflow.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MemoryStreamWrites_Framework)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Needs no check of its own: the framework row compares its stream with what peer_appendString
// builds.
void BM_MemoryStreamWrites_StdString(benchmark::State& state) {
    int bytes = static_cast<int>(state.range(0)) * MB;
    for (auto _ : state) benchmark::DoNotOptimize(peer_stringAppends(bytes));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MemoryStreamWrites_StdString)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The same work in a new process of this program ("--fresh-run NAME MB"), timed
// there and reported through a pipe.
long long runFresh(char const* name, int megabytes) {
    int fds[2];
    // The negative result stands for failure throughout this function; freshRow tests for it.
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so the number freshRun prints
    // arrives here.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // posix_spawn takes argv as pointers to non-const characters, hence the arrays and the string
    // copies. For ("stream", 10) the child sees four arguments: /proc/self/exe, --fresh-run,
    // stream, 10; main tests for that count.
    char self[] = "/proc/self/exe";
    char flag[] = "--fresh-run";
    std::string nameText(name);
    std::string sizeText = std::to_string(megabytes);
    char* argv[] = {self, flag, &nameText[0], &sizeText[0], nullptr};
    pid_t pid = 0;
    // Failure is reported by the return value, 0 meaning success. The path names the running
    // executable, so the child is this same program.
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before the reading starts; while it is open, read
    // would wait instead of reporting the end of the data.
    close(fds[1]);
    std::string out;
    char buffer[64];
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buffer, sizeof(buffer))) > 0) out.append(buffer, static_cast<size_t>(n));
    // Reached after a failed spawn as well, so the read end is closed on both paths.
    close(fds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    // Waiting comes after the pipe is drained and removes the ended child from the process table.
    waitpid(pid, &status, 0);
    // freshRun returns 1 when the size is wrong, and a crash is no normal exit; both count as
    // failure whatever was printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // The output is one decimal number and a newline, where atoll stops.
    return std::atoll(out.c_str());
}

// The time is the one measured inside the child, so starting the process, loading the program and
// reading the pipe are left out.
void freshRow(benchmark::State& state, char const* name) {
    int megabytes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        long long ns = runFresh(name, megabytes);
        if (ns < 0) {
            state.SkipWithError("the fresh process failed");
            // After SkipWithError the loop must be left; the row is then reported as an error
            // rather than with a time.
            return;
        }
        // Nanoseconds to seconds, the unit the library expects: 2500000 becomes 0.0025.
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
    // Multiplied from left to right, so the 64-bit iteration count comes in first and no int
    // product can overflow.
    state.SetBytesProcessed(state.iterations() * megabytes * MB);
}

void BM_MemoryStreamWrites_FreshProcess_Framework(benchmark::State& state) {
    // The word must match the one freshRun compares with; any other name selects the string side.
    freshRow(state, "stream");
}
// UseManualTime makes the library take the value from SetIterationTime. The fixed count of 5
// bounds the number of processes started, since each iteration starts one.
BENCHMARK(BM_MemoryStreamWrites_FreshProcess_Framework)
    ->Arg(1)->Arg(10)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MemoryStreamWrites_FreshProcess_StdString(benchmark::State& state) {
    freshRow(state, "string");
}
BENCHMARK(BM_MemoryStreamWrites_FreshProcess_StdString)
    ->Arg(1)->Arg(10)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The child's side of runFresh. Nothing but the number may go to standard output, because the
// parent reads it as the result.
int freshRun(char const* name, int megabytes) {
    auto start = std::chrono::steady_clock::now();
    int bytes = megabytes * MB;
    size_t size = std::strcmp(name, "stream") == 0 ? framework_streamWrites(bytes) : peer_stringAppends(bytes);
    // The clock is read before the check and the printing, so neither is counted.
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    // A wrong length turns into exit status 1, which runFresh reports as a failure.
    if (size != static_cast<size_t>(bytes)) return 1;
    std::printf("%lld\n", static_cast<long long>(ns));
    return 0;
}

// ================================================================ string building

int const BuiltBytes = 300 * 1024;

// 64 different texts of ten characters, "piece 0000" to "piece 0063", so `i & 63` walks round the
// list. Ten characters and the terminator fill text[11]. They are converted to UTF-8 once here, so
// both builders can read their bytes directly.
std::vector<String> const& pieces() {
    static std::vector<String> const all = [] {
        std::vector<String> p;
        for (int i = 0; i < 64; ++i) {
            char text[11];
            std::snprintf(text, sizeof(text), "piece %04d", i);
            p.push_back(toUTF8N(toLatin1StringObject(text, 10)));
        }
        return p;
    }();
    return all;
}

// The framework's way to build a long text: the pieces' bytes (they are UTF-8
// string objects) into a memory stream, one string object at the end.
String framework_buildThroughStream() {
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>(nil, nil);
    std::vector<String> const& p = pieces();
    // 307200 / 10 gives 30720 pieces, which is 480 times round the 64 texts; i = 64 starts again
    // at piece 0.
    for (int i = 0; i < BuiltBytes / 10; ++i) {
        String const& piece = p[static_cast<size_t>(i) & 63];
        stream->write(piece->getData(), piece->getDataBytes());
    }
    P<IMemoryBlock> block = stream->getMemoryBlock();
    // The block's size is passed along, so the end of the text is not looked for in the data.
    return toUTF8StringObject(static_cast<unsigned char const*>(block->getData()), block->getSize());
}

// Reads the same string objects in the same order as framework_buildThroughStream, so the two
// differ in how they gather the bytes, not in where these come from.
std::string peer_buildString() {
    std::string s;
    std::vector<String> const& p = pieces();
    for (int i = 0; i < BuiltBytes / 10; ++i) {
        String const& piece = p[static_cast<size_t>(i) & 63];
        s.append(reinterpret_cast<char const*>(piece->getData()), static_cast<size_t>(piece->getDataBytes()));
    }
    return s;
}

// The text of a UTF-8 string object.
std::string bytesOf(String const& s) {
    // Takes the bytes as they are stored; a string object in another encoding has to go through
    // toUTF8N first, as the checks below do.
    return std::string(reinterpret_cast<char const*>(s->getData()), static_cast<size_t>(s->getDataBytes()));
}

void BM_StringBuild_300KB_ThroughMemoryStream_Framework(benchmark::State& state) {
    // Both sides are compared as UTF-8 bytes, so the encoding in which the builder's result is
    // held does not matter.
    benchCheck(bytesOf(toUTF8N(framework_buildThroughStream())) == peer_buildString(),
               "BM_StringBuild_300KB_ThroughMemoryStream_Framework", "not the text std::string builds");
    for (auto _ : state) benchmark::DoNotOptimize(framework_buildThroughStream()->getLength());
    state.SetBytesProcessed(state.iterations() * BuiltBytes);
}
BENCHMARK(BM_StringBuild_300KB_ThroughMemoryStream_Framework)->Unit(benchmark::kMillisecond);

// Appending to immutable strings copies the text each time: for reference.
String framework_buildByCloneAppend() {
    String s("");
    std::vector<String> const& p = pieces();
    // Step i copies the 10 * i characters gathered so far, about 4.7 thousand million in total for
    // 30720 pieces; the time grows with the square of the length.
    for (int i = 0; i < BuiltBytes / 10; ++i) s = s->cloneAppend(*p[static_cast<size_t>(i) & 63]);
    return s;
}

void BM_StringBuild_300KB_CloneAppend_Framework(benchmark::State& state) {
    benchCheck(bytesOf(toUTF8N(framework_buildByCloneAppend())) == peer_buildString(),
               "BM_StringBuild_300KB_CloneAppend_Framework", "not the text std::string builds");
    for (auto _ : state) benchmark::DoNotOptimize(framework_buildByCloneAppend()->getLength());
    // Counts the length of the finished text, not the bytes copied on the way, so the rate can be
    // compared with the other two rows.
    state.SetBytesProcessed(state.iterations() * BuiltBytes);
}
BENCHMARK(BM_StringBuild_300KB_CloneAppend_Framework)->Unit(benchmark::kMillisecond);

void BM_StringBuild_300KB_StdString(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(peer_buildString().size());
    state.SetBytesProcessed(state.iterations() * BuiltBytes);
}
BENCHMARK(BM_StringBuild_300KB_StdString)->Unit(benchmark::kMillisecond);

// ================================================================ LZW

int const GifWidth = 4000;
// Together with the width this gives 12,000,000 pixels, which are as many bytes once decoded; the
// product fits in an int.
int const GifHeight = 3000;

// giflib's write callback. UserData is the vector given to EGifOpen; returning `count` reports
// that everything was written, while a smaller number would mean a write error.
int appendOutput(GifFileType* gif, GifByteType const* bytes, int count) {
    static_cast<std::vector<unsigned char>*>(gif->UserData)->insert(
        static_cast<std::vector<unsigned char>*>(gif->UserData)->end(), bytes, bytes + count);
    return count;
}

// A photo reduced to 256 colours: smooth shading in two directions, edges,
// and noise on every pixel (as dithering leaves it), so that the codes stay
// short and the table fills and clears often, as with a real photo.
std::vector<unsigned char> const& gifFile() {
    static std::vector<unsigned char> const file = [] {
        std::vector<unsigned char> out;
        int error = 0;
        // giflib keeps the pointer to `out` and writes through it until EGifCloseFile, so the
        // vector has to outlive the handle.
        GifFileType* gif = EGifOpen(&out, appendOutput, &error);
        ColorMapObject* map = GifMakeMapObject(256, nullptr);
        for (int i = 0; i < 256; ++i) map->Colors[i] = GifColorType{static_cast<GifByteType>(i),
                                                                    static_cast<GifByteType>(255 - i),
                                                                    static_cast<GifByteType>(i / 2)};
        // The order is fixed by the format: screen description with the palette, picture
        // description, then the lines from top to bottom.
        EGifPutScreenDesc(gif, GifWidth, GifHeight, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, GifWidth, GifHeight, false, nullptr);
        std::mt19937 random(7);
        std::vector<GifPixelType> line(GifWidth);
        for (int y = 0; y < GifHeight; ++y) {
            for (int x = 0; x < GifWidth; ++x) {
                // Sine times cosine lies between -1 and 1, so the shade lies between 0 and 1.
                double const shade = 0.5 + 0.5 * std::sin(x / 310.0) * std::cos(y / 170.0);
                // Cells of 250 by 180 pixels; each third diagonal of cells is lighter, which gives
                // sharp borders. The cell at x = 0 is on such a diagonal, the one at x = 250
                // beside it is not.
                bool const edge = ((x / 250) + (y / 180)) % 3 == 0;
                // A whole number from -4 to 4.
                int const noise = static_cast<int>(random() % 9) - 4;
                int const value = static_cast<int>(shade * 180) + y * 50 / GifHeight + (edge ? 25 : 0) + noise;
                // The sum can run from -4 to 180 + 49 + 25 + 4 = 258, so both limits are needed to
                // keep it in a byte. At x = 0, y = 0 it is 90 + 0 + 25 and the noise, so 111 to
                // 119.
                line[static_cast<size_t>(x)] = static_cast<GifPixelType>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
            EGifPutLine(gif, line.data(), GifWidth);
        }
        // giflib made its own copy of the palette in EGifPutScreenDesc, so this one can go before
        // the file is closed.
        GifFreeMapObject(map);
        // Writes the GIF's end mark and frees the handle; `out` is complete after this call.
        EGifCloseFile(gif, &error);
        return out;
    }();
    return file;
}

// The palette indices through the framework's LZW decoder, fed sub-block by
// sub-block as an image loader does: each sub-block is appended to the bytes the
// previous call did not reach, and decoding goes on from the bit where it stopped.
P<CBitWriter> framework_decodeGif(std::vector<unsigned char> const& file) {
    unsigned char const* p = file.data();
    unsigned char const* end = p + file.size();
    // Skips the signature and version, such as "GIF89a".
    p += 6;
    // The packed byte follows the two-byte width and the two-byte height; the whole screen
    // description is 7 bytes long.
    int flags = p[4];
    p += 7;
    // The high bit says that a palette follows, the low three bits how long it is: 7 means 2^8 =
    // 256 entries of three bytes, so 768 bytes are skipped.
    if (flags & 0x80) p += 3 * (1 << ((flags & 7) + 1));
    while (p < end && *p == 0x21) {  // extensions
        // Passes the introducer and the label. Then come sub-blocks, each with its length in
        // front, up to a zero length, which the last step of the loop passes.
        p += 2;
        while (p < end && *p) p += *p + 1;
        ++p;
    }
    // Anything but a picture here, or the end of the data, gives null; the row's check tests for
    // that before it reads the result.
    if (p >= end || *p != 0x2C) return nullptr;
    // The separator and four two-byte numbers come first, so the packed byte is at offset 9 and
    // the description takes 10 bytes.
    int imageFlags = p[9];
    p += 10;
    if (imageFlags & 0x80) p += 3 * (1 << ((imageFlags & 7) + 1));
    // With a palette of 256 colours this is 8, so the decoder's second argument becomes (1 << 8) -
    // 1 = 255.
    int minCodeSize = *p++;

    // The writer grows once by the picture's size, as giflib's raster is
    // allocated once.
    CLZWDecoder decoder(12, (1u << minCodeSize) - 1, -1, 8);
    decoder.bitWriter = newObj<CBitWriter>(CByteOrder::LittleEndian, GifWidth * GifHeight);
    std::vector<unsigned char> buffer;
    int startBit = 0;
    // A sub-block of length zero ends the picture's data.
    while (p < end && *p) {
        int blockSize = *p++;
        buffer.insert(buffer.end(), p, p + blockSize);
        p += blockSize;
        // Set up anew each time, since inserting into the vector can move its memory and erasing
        // shifts the unread bytes to the front.
        decoder.bitReader.init(buffer.data(), static_cast<int>(buffer.size()), CByteOrder::LittleEndian, startBit);
        decoder.decode(static_cast<unsigned int>(buffer.size()));
        long long position = decoder.bitReader.getPositionBits();
        // Whole bytes already read are dropped, and the bits used of the next byte are remembered.
        // Stopping at bit 2037 of a 255-byte block removes 254 bytes and leaves startBit = 5, so a
        // code split between two sub-blocks is read in one piece next time.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(position / 8));
        startBit = static_cast<int>(position % 8);
    }
    return decoder.bitWriter;
}

// A read position in a vector it does not own; the offset stays at or below the vector's size.
struct CMemoryInput {
    std::vector<unsigned char> const* data;
    size_t offset;
};

int readInput(GifFileType* gif, GifByteType* bytes, int count) {
    CMemoryInput* in = static_cast<CMemoryInput*>(gif->UserData);
    // Near the end fewer bytes are given than asked for, and 0 once nothing is left; giflib treats
    // a short read as an error.
    size_t n = std::min(static_cast<size_t>(count), in->data->size() - in->offset);
    std::memcpy(bytes, in->data->data() + in->offset, n);
    in->offset += n;
    return static_cast<int>(n);
}

// DGifSlurp's raster, or nothing; `out` receives the pixel indices.
bool peer_decodeGif(std::vector<unsigned char> const& file, std::vector<unsigned char>* out) {
    // giflib holds a pointer to this local until DGifCloseFile, which is called before it goes out
    // of scope.
    CMemoryInput in{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readInput, &error);
    if (!gif) return false;
    // Slurp reads the whole file; exactly one picture is expected, because the code below looks at
    // the first alone.
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1;
    if (ok && out) {
        GifByteType const* raster = gif->SavedImages[0].RasterBits;
        // Copied just when the caller wants the pixels; the timed row passes null and does not pay
        // for the 12,000,000 bytes.
        out->assign(raster, raster + static_cast<size_t>(GifWidth) * GifHeight);
    }
    // Has to come before the close, which frees the raster.
    if (ok) benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits[0]);
    DGifCloseFile(gif, &error);
    return ok;
}

void BM_LZW_Gif4000x3000_Framework(benchmark::State& state) {
    std::vector<unsigned char> expected;
    benchCheck(peer_decodeGif(gifFile(), &expected), "BM_LZW_Gif4000x3000_Giflib", "giflib did not decode the GIF");
    P<CBitWriter> check = framework_decodeGif(gifFile());
    // A null result is caught first and a wrong size second, so memcmp gets two ranges of equal
    // length.
    benchCheck(check && check->getDataSize() == static_cast<int>(expected.size()) &&
                   std::memcmp(check->getData(), expected.data(), expected.size()) == 0,
               "BM_LZW_Gif4000x3000_Framework", "not the palette indices giflib decodes");
    for (auto _ : state) benchmark::DoNotOptimize(framework_decodeGif(gifFile())->getDataSize());
    state.counters["gifBytes"] = static_cast<double>(gifFile().size());
}
BENCHMARK(BM_LZW_Gif4000x3000_Framework)->Unit(benchmark::kMillisecond);

void BM_LZW_Gif4000x3000_Giflib(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(peer_decodeGif(gifFile(), nullptr));
}
BENCHMARK(BM_LZW_Gif4000x3000_Giflib)->Unit(benchmark::kMillisecond);

// ================================================================ UTF-8 round trip

std::string framework_roundTrip(std::string const& text) {
    // The two conversions go through string objects, and the final copy into a std::string is part
    // of the timed work.
    String s = toUTF8StringObject(reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    String utf16 = toUTF16Z(s);
    String back = toUTF8Z(utf16);
    return std::string(reinterpret_cast<char const*>(back->getData()), static_cast<size_t>(back->getDataBytes()));
}

// iconv's round trip with both conversions opened once and output buffers
// that keep their allocation from one run to the next.
class CIconvRoundTrip {
public:
    // iconv_open takes the target encoding first. Naming the byte order, UTF-16LE, keeps a byte
    // order mark out of the output. Failure is the value -1 rather than null.
    CIconvRoundTrip() : m_toUTF16(iconv_open("UTF-16LE", "UTF-8")), m_toUTF8(iconv_open("UTF-8", "UTF-16LE")) {
        benchCheck(m_toUTF16 != reinterpret_cast<iconv_t>(-1) && m_toUTF8 != reinterpret_cast<iconv_t>(-1),
                   "BM_UTF8RoundTrip_10MB_Iconv", "iconv cannot convert between UTF-8 and UTF-16LE");
    }
    ~CIconvRoundTrip() {
        iconv_close(m_toUTF16);
        iconv_close(m_toUTF8);
    }
    // A copy would close the same two handles a second time in its destructor.
    CIconvRoundTrip(CIconvRoundTrip const&) = delete;
    CIconvRoundTrip& operator=(CIconvRoundTrip const&) = delete;

    // The text after the round trip, or an empty text when a conversion failed.
    std::string const& run(std::string const& text) {
        // The room suffices for valid text: one UTF-8 byte gives at most two bytes of UTF-16, and
        // two bytes of UTF-16 give at most three of UTF-8. The second conversion is skipped when
        // the first has failed.
        if (!convert(m_toUTF16, text.data(), text.size(), 2 * text.size() + 4, m_utf16) ||
            !convert(m_toUTF8, m_utf16.data(), m_utf16.size(), 2 * m_utf16.size() + 4, m_utf8)) {
            m_utf8.clear();
        }
        return m_utf8;
    }

private:
    static bool convert(iconv_t cd, char const* data, size_t size, size_t room, std::string& out) {
        // A call without input puts the handle back into its starting state, whatever the previous
        // conversion left behind.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Resized, not just reserved, since iconv writes straight into the string's characters.
        // Shrinking it afterwards keeps the allocation for the next run.
        out.resize(room);
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        char* o = &out[0];
        size_t outLeft = room;
        // The value -1 stands for bad or incomplete input and for too little room.
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return false;
        // outLeft now holds the unused room: "abc" to UTF-16 starts with 2 * 3 + 4 = 10, uses 6
        // and leaves 4, so 6 bytes remain.
        out.resize(room - outLeft);
        return true;
    }

    iconv_t m_toUTF16;
    iconv_t m_toUTF8;
    std::string m_utf16;
    std::string m_utf8;
};

void BM_UTF8RoundTrip_10MB_Framework(benchmark::State& state) {
    benchCheck(framework_roundTrip(text10MB()) == text10MB(), "BM_UTF8RoundTrip_10MB_Framework",
               "the round trip changed the text");
    for (auto _ : state) benchmark::DoNotOptimize(framework_roundTrip(text10MB()).size());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text10MB().size()));
}
BENCHMARK(BM_UTF8RoundTrip_10MB_Framework)->Unit(benchmark::kMillisecond);

void BM_UTF8RoundTrip_10MB_Iconv(benchmark::State& state) {
    CIconvRoundTrip iconvRoundTrip;
    // Besides checking the result, this first run brings both buffers to their full size before
    // timing starts.
    benchCheck(iconvRoundTrip.run(text10MB()) == text10MB(), "BM_UTF8RoundTrip_10MB_Iconv",
               "the round trip changed the text");
    for (auto _ : state) benchmark::DoNotOptimize(iconvRoundTrip.run(text10MB()).size());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text10MB().size()));
}
BENCHMARK(BM_UTF8RoundTrip_10MB_Iconv)->Unit(benchmark::kMillisecond);

// ================================================================ case-insensitive count

int peer_countNoCase(std::string const& text, char const* needle) {
    int n = 0;
    size_t length = std::strlen(needle);
    // Goes on behind the match, so matches do not overlap. The needle must not be empty: the
    // search would then stay in one place.
    for (char const* p = ::strcasestr(text.c_str(), needle); p; p = ::strcasestr(p + length, needle)) ++n;
    return n;
}

void BM_CountNoCase_10MB_Framework(benchmark::State& state) {
    String const& text = stringOf(10);
    benchCheck(text->countNoCase(Needle) == peer_countNoCase(text10MB(), Needle), "BM_CountNoCase_10MB_Framework",
               "not the count strcasestr finds");
    // Kept outside the loop so that the last count can be shown as a counter beside the time.
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = text->countNoCase(Needle));
    state.counters["matches"] = n;
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text10MB().size()));
}
BENCHMARK(BM_CountNoCase_10MB_Framework)->Unit(benchmark::kMillisecond);

void BM_CountNoCase_10MB_Strcasestr(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = peer_countNoCase(text10MB(), Needle));
    state.counters["matches"] = n;
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text10MB().size()));
}
BENCHMARK(BM_CountNoCase_10MB_Strcasestr)->Unit(benchmark::kMillisecond);

// ================================================================ findNoCase(int) loop

// Every match by character index, each search starting one after the last match.
int framework_findLoop(String const& text) {
    int n = 0;
    // -1 ends the loop. A match is six characters long, so i + 1 is still inside the text.
    for (int i = text->findNoCase(Needle, 0); i != -1; i = text->findNoCase(Needle, i + 1)) ++n;
    return n;
}

int peer_findLoop(std::string const& text) {
    int n = 0;
    // Moves on by one byte where peer_countNoCase moves by the needle's length; the count is the
    // same, because "sleeve" cannot overlap itself.
    for (char const* p = ::strcasestr(text.c_str(), Needle); p; p = ::strcasestr(p + 1, Needle)) ++n;
    return n;
}

// The argument is the text's size in MB: 1 and 10 show whether the time grows
// with the text or faster.
void BM_FindNoCaseIntLoop_Framework(benchmark::State& state) {
    int megabytes = static_cast<int>(state.range(0));
    String const& text = stringOf(megabytes);
    // The numbers of matches are compared, not their positions.
    benchCheck(framework_findLoop(text) == peer_findLoop(textOf(megabytes)), "BM_FindNoCaseIntLoop_Framework",
               "not the matches strcasestr finds");
    for (auto _ : state) benchmark::DoNotOptimize(framework_findLoop(text));
    // With time proportional to the text both sizes show about the same rate; if each search began
    // again at the start of the text, the rate would fall as the text grows.
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(textOf(megabytes).size()));
}
BENCHMARK(BM_FindNoCaseIntLoop_Framework)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_FindNoCaseIntLoop_Strcasestr(benchmark::State& state) {
    int megabytes = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(peer_findLoop(textOf(megabytes)));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(textOf(megabytes).size()));
}
BENCHMARK(BM_FindNoCaseIntLoop_Strcasestr)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// ================================================================ value-store load

int const ValueCount = 10000;

// The system service of this program: native paths, and files that exist.
class CBenchSystem : public chftest::CTestSystem {
public:
    bool fileExists(IURI const& file) override {
        struct stat info;
        // A failed stat means that the file does not exist; a folder does not count as a file
        // either, while a link is followed to its target.
        return ::stat(chftest::nativeBytes(uriToNativePath(file, false)).c_str(), &info) == 0 &&
               S_ISREG(info.st_mode);
    }
};

struct CStoreFile {
    std::string path;
    std::vector<std::string> names;  // "ChannelN/settingM", in the order they are looked up
};

// Settings of 10,000 values in 100 sub-stores ("Channel0" to "Channel99") of 100
// values each. (TinyXML's own parse grows with the square of the attributes of
// one element, so a store with all values in one element says little.)
CStoreFile makeStoreFile() {
    CStoreFile file;
    file.path = chftest::scratchPath("settings.xml");
    std::string xml = "<value-store Version=\"2.1\">";
    int const perStore = 100;
    for (int s = 0; s < ValueCount / perStore; ++s) {
        xml += "\n    <Channel" + std::to_string(s);
        for (int i = 0; i < perStore; ++i) {
            std::string name = "setting" + std::to_string(i);
            // The values are numbered through: setting7 of Channel3 holds "value 307 of the store"
            // and is listed as "Channel3/setting7".
            xml += " " + name + "=\"value " + std::to_string(s * perStore + i) + " of the store\"";
            file.names.push_back("Channel" + std::to_string(s) + "/" + name);
        }
        xml += " />";
    }
    xml += "\n</value-store>\n";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(file.path, std::ios::binary) << xml;
    // Lookups jump between the channels instead of following the file's order; the fixed seed
    // keeps that order the same in each run.
    std::shuffle(file.names.begin(), file.names.end(), std::mt19937(3));
    return file;
}

// Written once, on the first call; the file has to stay on disk until the last row has run.
CStoreFile const& storeFile() {
    static CStoreFile const file = makeStoreFile();
    return file;
}

// Opens the store and loads every value by name; returns the characters read.
long long framework_loadStore(CStoreFile const& file) {
    // A new store per call, so reading the file anew is part of the measured work.
    P<CXmlValueStore> store =
        newObj<CXmlValueStore>(CURI(String("file"), toStringObjectFromUTF8(file.path.c_str(), -1)), 1);
    // One place per channel, filled at the first name that needs it, so a sub-store is opened once
    // although the names are shuffled.
    std::vector<P<IValueStore>> channels(static_cast<size_t>(ValueCount / 100));
    long long chars = 0;
    for (std::string const& qualified : file.names) {
        size_t slash = qualified.find('/');
        // Skips the seven letters of "Channel"; atoi stops at the slash, so "Channel42/setting5"
        // gives 42. The reference lets the next line store the opened channel in the vector.
        P<IValueStore>& channel = channels[static_cast<size_t>(std::atoi(qualified.c_str() + 7))];
        if (!channel) channel = store->openSubStore(toLatin1StringObject(qualified.substr(0, slash).c_str(), -1), 1);
        bool found = false;
        String name = toLatin1StringObject(qualified.c_str() + slash + 1, -1);
        chars += channel->loadString(name, String(""), &found)->getLength();
        // One missing value ends the load with -1, which fails the check for a positive count.
        if (!found) return -1;
    }
    return chars;
}

// Parses and looks nothing up, which gives the cost of the XML reading alone; freeing the tree is
// included, as the document is local.
long long peer_parseStore(CStoreFile const& file) {
    TiXmlDocument document;
    if (!document.LoadFile(file.path.c_str())) return -1;
    return document.FirstChildElement() ? 1 : -1;
}

void BM_ValueStoreLoad_10000Values_Framework(benchmark::State& state) {
    // This first call also writes the file, so that happens outside the timed loop.
    benchCheck(framework_loadStore(storeFile()) > 0, "BM_ValueStoreLoad_10000Values_Framework",
               "the store did not load every value");
    for (auto _ : state) benchmark::DoNotOptimize(framework_loadStore(storeFile()));
    state.counters["values"] = ValueCount;
}
BENCHMARK(BM_ValueStoreLoad_10000Values_Framework)->Unit(benchmark::kMillisecond);

void BM_ValueStoreLoad_10000Values_TinyXmlParse(benchmark::State& state) {
    benchCheck(peer_parseStore(storeFile()) > 0, "BM_ValueStoreLoad_10000Values_TinyXmlParse",
               "TinyXML did not parse the file");
    for (auto _ : state) benchmark::DoNotOptimize(peer_parseStore(storeFile()));
    state.counters["values"] = ValueCount;
}
BENCHMARK(BM_ValueStoreLoad_10000Values_TinyXmlParse)->Unit(benchmark::kMillisecond);

// The factory main registers, through which the framework obtains the CBenchSystem above.
PT<ISystem> createBenchSystem() {
    return newObj<CBenchSystem>();
}

} // namespace

int main(int argc, char** argv) {
    // Set before the branch below, so that a fresh child and the normal run work under the same
    // locale; strcasestr depends on it.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Has to come before the benchmark library sees the arguments: a child does its one job and
    // leaves without running any rows.
    if (argc == 4 && std::strcmp(argv[1], "--fresh-run") == 0) return freshRun(argv[2], std::atoi(argv[3]));
    // Registered before the rows run.
    ISystem::setCreationFunction(&createBenchSystem);
    chftest::fileStreamFactory();
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program before any row has started.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes last, because the settings file in this folder is shared by the value-store rows.
    chftest::removeScratchFolder();
    return 0;
}
