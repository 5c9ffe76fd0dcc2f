// A file read through a window of its bytes: the same bytes as the file
// stream gives, at every position it is sought to, and a zip archive of many
// entries read through it as through the file stream, in few reads of the
// file.
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "wxutil/FileInput.h"

namespace {

// Bytes that tell every position from its neighbours.
std::string Numbered(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919u + i / 251u) & 0xFF);
    return bytes;
}

std::string ReadSome(wxInputStream& stream, size_t count) {
    std::string out(count, '\0');
    stream.Read(&out[0], count);
    out.resize(stream.LastRead());
    return out;
}

class CFile {
public:
    explicit CFile(std::string const& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~CFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// Reads of every size from positions sought from the start, from the current
// position and from the end give the file's bytes, across the window's edges
// and in reads larger than the window; past the end a read gives nothing and
// the end.
TEST(WindowedFile, ReadsGiveTheFilesBytesWhereverTheyStart) {
    testsupport::CTempFolder const scratch("ziri-windowed");
    ASSERT_FALSE(scratch.path().empty());
    std::string const path = scratch.path() + "/bytes.bin";
    std::string const bytes = Numbered(10000);
    ASSERT_TRUE(picturetest::WriteFile(path, bytes));
    CFile file(path);
    ASSERT_GE(file.fd(), 0);
    wxutil::CWindowedFileInputStream stream(file.fd(), 64);
    ASSERT_TRUE(stream.IsOk());
    EXPECT_TRUE(stream.IsSeekable());
    EXPECT_EQ(10000, stream.GetLength());

    struct {
        wxFileOffset offset;
        wxSeekMode mode;
        size_t count;
        size_t at;
    } const reads[] = {
        {0, wxFromStart, 10, 0},        {0, wxFromCurrent, 100, 10},   {60, wxFromStart, 10, 60},
        {5, wxFromCurrent, 200, 75},    {-100, wxFromEnd, 50, 9900},   {-300, wxFromCurrent, 64, 9650},
        {0, wxFromStart, 10000, 0},     {9990, wxFromStart, 100, 9990}, {1, wxFromStart, 1, 1},
    };
    for (auto const& r : reads) {
        SCOPED_TRACE(r.at);
        ASSERT_EQ(static_cast<wxFileOffset>(r.at), stream.SeekI(r.offset, r.mode));
        EXPECT_EQ(static_cast<wxFileOffset>(r.at), stream.TellI());
        std::string const expected = bytes.substr(r.at, r.count);
        EXPECT_EQ(expected, ReadSome(stream, r.count));
        EXPECT_EQ(static_cast<wxFileOffset>(r.at + expected.size()), stream.TellI());
    }
    ASSERT_EQ(10000, stream.SeekI(0, wxFromEnd));
    EXPECT_EQ("", ReadSome(stream, 10));
    EXPECT_TRUE(stream.Eof());
    // A seek clears the end.
    ASSERT_EQ(20, stream.SeekI(20));
    EXPECT_EQ(bytes.substr(20, 5), ReadSome(stream, 5));
    EXPECT_EQ(wxInvalidOffset, stream.SeekI(-1, wxFromStart));
}

// A descriptor that cannot be read is an error at once.
TEST(WindowedFile, ABadDescriptorIsNoStream) {
    wxutil::CWindowedFileInputStream stream(-1);
    EXPECT_FALSE(stream.IsOk());
}

// An archive of 2,000 small entries, each opened by a seek to its header:
// every entry reads the same through the window as through the file stream.
TEST(WindowedFile, AZipArchiveReadsAsThroughTheFileStream) {
    testsupport::CTempFolder const scratch("ziri-windowed");
    ASSERT_FALSE(scratch.path().empty());
    std::string const path = scratch.path() + "/many.zip";
    {
        wxFileOutputStream out(wxString::FromUTF8(path));
        wxZipOutputStream zip(out);
        for (int i = 0; i < 2000; ++i) {
            zip.PutNextEntry(wxString::Format("text%d.xml", i));
            std::string const text = "<text>" + std::to_string(i) + Numbered(static_cast<size_t>(i % 300)) + "</text>";
            zip.Write(text.data(), text.size());
        }
        ASSERT_TRUE(zip.Close());
    }
    auto readAll = [](wxInputStream& in) {
        wxZipInputStream zip(in);
        std::vector<std::unique_ptr<wxZipEntry>> entries;
        while (wxZipEntry* entry = zip.GetNextEntry()) entries.emplace_back(entry);
        std::vector<std::string> texts;
        // Backwards, so that every entry is opened by a seek.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (!zip.OpenEntry(**entry)) return std::vector<std::string>();
            std::string text;
            char chunk[512];
            while (zip.Read(chunk, sizeof(chunk)).LastRead() > 0) text.append(chunk, zip.LastRead());
            texts.push_back((*entry)->GetName().ToStdString() + ":" + text);
        }
        return texts;
    };
    wxFileInputStream plain(wxString::FromUTF8(path));
    std::vector<std::string> const expected = readAll(plain);
    ASSERT_EQ(2000u, expected.size());
    CFile file(path);
    ASSERT_GE(file.fd(), 0);
    wxutil::CWindowedFileInputStream windowed(file.fd(), 4096);
    EXPECT_EQ(expected, readAll(windowed));
}
