// Entry points that hand one input to one reader of the program, as the
// program would meet it. The fuzzers (fuzzer/FuzzerMain.cpp, built with
// -DZIRI_FUZZERS=ON) and the test that replays tests/fuzz/regressions/ call
// the same functions. A harness returns normally for any input the reader
// refuses with its own error; a crash, a sanitizer report, an exception of
// another kind or a broken promise of the reader (reported with abort) is a
// finding.
#ifndef TESTS_FUZZ_HARNESSES_H
#define TESTS_FUZZ_HARNESSES_H

#include <cstddef>
#include <string>
#include <vector>

namespace fuzz {

using HarnessFunction = void (*)(unsigned char const* data, size_t size);

struct SHarness {
    // Also the folder of its inputs under regressions/.
    char const* name;
    HarnessFunction run;
};

// Every harness, in a fixed order.
std::vector<SHarness> const& harnesses();
// Null for an unknown name.
SHarness const* findHarness(std::string const& name);

// What the program sets up before it reads anything: the element factory,
// the image handlers, the image loaders of the internet services. Needs a
// running wx application; idempotent. wxWidgets' BMP and GIF handlers are
// replaced by ones that stop the process when they are given anything but
// the copies the reader of pictures from outside writes for them.
void prepareProgram();

// Stops the process with a message naming the broken promise.
[[noreturn]] void fail(char const* what);

// The image manager with its loaders, as the HTML view and the skins use it:
// the input as .png, .jpg, .gif, .tga and .jng, and as an .mng animation
// played for a few frames.
void image(unsigned char const* data, size_t size);
// A picture the user picks or downloads, as the reader of pictures from
// outside decodes it through wxWidgets' image handlers: of a GIF or a BMP
// of 1, 4 or 8 bits, no colour but those its table declares and black.
void picture(unsigned char const* data, size_t size);
// A project file ("*.slvprj"), read and its designs painted.
void project(unsigned char const* data, size_t size);
// A template file ("*.slvtpl").
void designTemplate(unsigned char const* data, size_t size);
// A theme file ("*.slvtheme").
void theme(unsigned char const* data, size_t size);
// The program's clipboard format (a zip with "graphic-document.xml").
void clipboard(unsigned char const* data, size_t size);
// A channel's answer (message list) read by a channel checker.
void messageList(unsigned char const* data, size_t size);
// A settings file read as the XML value store: every name listed, looked up
// and every sub-store opened, as the program reads its settings.
void valueStore(unsigned char const* data, size_t size);
// A drive's answers: table of contents (first and last track, the entries
// and the lead-out) and CD-Text, read by the volume of an audio CD.
void tableOfContents(unsigned char const* data, size_t size);
// An update archive unpacked into a folder of its own; a failed unpack
// leaves the folder as it was.
void updateArchive(unsigned char const* data, size_t size);
// XML text read by wxutil::LoadXml, with white space dropped and kept: the
// tree wxXmlDocument::Load builds but for white space that it drops at the
// start of a text where its pieces of 1 KiB end, and no more nodes than the
// check counted.
void xmlText(unsigned char const* data, size_t size);

} // namespace fuzz

#endif
