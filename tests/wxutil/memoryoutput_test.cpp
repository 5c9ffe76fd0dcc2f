// A stream that keeps what is written in memory: written over where it was
// sought back to, and a zip archive made in it byte for byte the one
// wxMemoryOutputStream holds.
#include <string>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include "wxutil/MemoryOutput.h"

namespace {

void Write(wxOutputStream& out, std::string const& text) {
    out.Write(text.data(), text.size());
}

// The bytes as the stream hands them over in pieces.
std::string Bytes(wxutil::CGrowingOutputStream const& out) {
    std::string bytes;
    out.ForEachPiece([&bytes](char const* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    return bytes;
}

std::string BytesOf(wxMemoryOutputStream& memory) {
    std::string bytes(static_cast<size_t>(memory.GetLength()), '\0');
    if (!bytes.empty()) memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

} // namespace

// Writes go at the position: over the bytes there and on past their end; a
// seek reaches no further than the bytes written.
TEST(GrowingOutput, WritesGoWhereTheStreamWasSoughtTo) {
    // Pieces of 3 bytes: writes and seeks across their edges.
    wxutil::CGrowingOutputStream out(3);
    EXPECT_TRUE(out.IsSeekable());
    Write(out, "0123456789");
    EXPECT_EQ(10, out.GetLength());
    EXPECT_EQ(10, out.TellO());
    EXPECT_EQ(2, out.SeekO(2));
    Write(out, "ab");
    EXPECT_EQ(4, out.TellO());
    EXPECT_EQ("01ab456789", Bytes(out));
    EXPECT_EQ(8, out.SeekO(-2, wxFromEnd));
    Write(out, "XYZ");
    EXPECT_EQ("01ab4567XYZ", Bytes(out));
    EXPECT_EQ(11, out.GetLength());
    EXPECT_EQ(wxInvalidOffset, out.SeekO(12));
    EXPECT_EQ(wxInvalidOffset, out.SeekO(-1));
    EXPECT_EQ(9, out.SeekO(-2, wxFromCurrent));
    EXPECT_TRUE(out.IsOk());
    EXPECT_EQ("01ab4567XYZ", out.TakeBytes());
    EXPECT_EQ(0, out.GetLength());
    EXPECT_EQ(0, out.TellO());
}

// A zip archive of many entries, whose headers the zip stream completes by
// seeking back, comes out as it does in wxMemoryOutputStream.
TEST(GrowingOutput, AZipArchiveIsTheOneAMemoryStreamHolds) {
    auto make = [](wxOutputStream& out) {
        wxZipOutputStream zip(out);
        wxDateTime const when(1, wxDateTime::Mar, 2020, 10, 30, 0);
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(zip.PutNextEntry(wxString::Format("text%d.xml", i), when));
            std::string const text = "<text>" + std::string(static_cast<size_t>(i * 37 % 5000), 'a' + i % 26) + "</text>";
            zip.Write(text.data(), text.size());
        }
        ASSERT_TRUE(zip.Close());
    };
    wxMemoryOutputStream memory;
    make(memory);
    // In pieces smaller than some entries.
    wxutil::CGrowingOutputStream growing(4096);
    make(growing);
    std::string const expected = BytesOf(memory);
    ASSERT_GT(expected.size(), 300u * 30);
    EXPECT_TRUE(expected == Bytes(growing));
    EXPECT_TRUE(expected == growing.TakeBytes());
}
