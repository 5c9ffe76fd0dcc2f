// Archives whose entries disagree with their directory (one saved over
// another without being cut to its length, damaged headers, an archive cut
// short) are damaged and read as holding nothing; archives that hold
// together read whole, also after other data, with bytes after their end,
// with their sums after the data and in the zip64 form.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/model/ZipLayout.h"
#include "graphics/model/ZipResources.h"
#include "graphics/model/ZipTools.h"

using namespace graphics;
using namespace graphicstest;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// An output that cannot seek: the zip writer puts each entry's sums after
// its data.
class CPlainOutput : public wxOutputStream {
public:
    std::string bytes;

protected:
    size_t OnSysWrite(void const* buffer, size_t size) override {
        bytes.append(static_cast<char const*>(buffer), size);
        return size;
    }
};

// The archive of the entries, stored (the bytes as given) or deflated.
std::string Archive(Entries const& entries, int level = 0, bool seekable = true) {
    auto fill = [&](wxZipOutputStream& zip) {
        zip.SetLevel(level);
        for (auto const& [name, content] : entries) {
            zip.PutNextEntry(wxString::FromUTF8(name));
            zip.Write(content.data(), content.size());
        }
        zip.Close();
    };
    if (!seekable) {
        CPlainOutput plain;
        {
            wxZipOutputStream zip(plain);
            fill(zip);
        }
        return plain.bytes;
    }
    return WriteZip([&](CZipResources&, wxZipOutputStream& zip) { fill(zip); });
}

Entries const Project = {{"image0.png", "the bytes of the first picture"},
                         {"text1.xml", "<richtext>a text</richtext>"},
                         {"project.xml", "<project version=\"2\"><content/></project>"}};

// The offsets of the records that begin with the signature.
std::vector<size_t> Records(std::string const& zip, char const* magic) {
    std::vector<size_t> found;
    for (size_t at = zip.find(magic, 0, 4); at != std::string::npos; at = zip.find(magic, at + 4, 4))
        found.push_back(at);
    return found;
}

void Put32(std::string& zip, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t Get32(std::string const& zip, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(zip[at + i]);
    return value;
}

char const* const Local = "PK\x03\x04";
char const* const Central = "PK\x01\x02";
char const* const End = "PK\x05\x06";

// What the catalogue makes of the bytes: the damage, else every entry's
// name and content in archive order.
struct SRead {
    std::string damage;
    Entries entries;
};

SRead ReadAll(std::string const& bytes) {
    SRead read;
    CZipReader reader(bytes);
    CZipCatalogue& catalogue = reader.catalogue();
    read.damage = std::string(catalogue.GetDamage().utf8_str());
    for (int i = 0; i < catalogue.GetEntryCount(); ++i) {
        std::string const name(catalogue.GetEntry(i)->GetInternalName().utf8_str());
        std::vector<char> content;
        EXPECT_TRUE(catalogue.ReadEntry(wxString::FromUTF8(name), content)) << name;
        read.entries.emplace_back(name, std::string(content.begin(), content.end()));
    }
    return read;
}

} // namespace

TEST(ZipLayout, ArchivesThatHoldTogetherReadWhole) {
    struct SCase {
        char const* name;
        std::function<std::string()> make;
    } const cases[] = {
        {"stored", [] { return Archive(Project); }},
        {"deflated", [] { return Archive(Project, 9); }},
        {"with the sums after the data", [] { return Archive(Project, 9, false); }},
        {"after other data", [] { return std::string(100, 'x') + Archive(Project); }},
        {"with a few bytes after its end", [] { return Archive(Project) + "tail"; }},
        {"with many bytes after its end", [] { return Archive(Project) + std::string(300, 'y'); }},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SRead const read = ReadAll(c.make());
        EXPECT_EQ(read.damage, "");
        EXPECT_EQ(read.entries, Project);
    }
}

// The state a save leaves that wrote a shorter archive over a longer one and
// was ended before it cut the file to its length: the end of the old
// archive, with its directory, follows the new archive. The reader takes the
// old directory, whose entries lie where the new archive has others.
TEST(ZipLayout, AnArchiveWrittenOverALongerOneIsDamaged) {
    Entries longer = Project;
    for (auto& entry : longer) entry.second += std::string(500, '+');
    std::string const old = Archive(longer);
    std::string const fresh = Archive({{"image0.png", "another picture"}, {"project.xml", "<project/>"}}, 9);
    // The old directory lies beyond the new bytes.
    ASSERT_LT(fresh.size(), Records(old, Central).front());
    SRead const read = ReadAll(fresh + old.substr(fresh.size()));
    EXPECT_EQ(read.damage, "the entry \"image0.png\" does not match the zip directory");
    EXPECT_TRUE(read.entries.empty());
    // A loader is told, not handed a document that is not in the file.
    CZipReader reader(fresh + old.substr(fresh.size()));
    wxXmlDocument document;
    EXPECT_EQ(reader.catalogue().LoadXmlEntry("project.xml", document, zuvo::DefaultXmlLimits),
              wxutil::XmlLoad::Unreadable);
    EXPECT_TRUE(reader.catalogue().IsDamaged());
    // Written in part, so that the new bytes end before the old directory.
    std::string const partly = fresh.substr(0, fresh.size() / 2) + old.substr(fresh.size() / 2);
    EXPECT_NE(ReadAll(partly).damage, "");
}

TEST(ZipLayout, HeadersThatDisagreeWithTheDirectoryMakeTheArchiveDamaged) {
    struct SCase {
        char const* name;
        std::function<void(std::string&)> change;
        std::string damage;
    } const cases[] = {
        {"a name in a local header", [](std::string& zip) { zip[Records(zip, Local)[1] + 30] = 'T'; },
         "the entry \"text1.xml\" does not match the zip directory"},
        {"the method in a local header", [](std::string& zip) { zip[Records(zip, Local)[2] + 8] = 8; },
         "the entry \"project.xml\" does not match the zip directory"},
        {"the checksum in a local header",
         [](std::string& zip) {
             size_t const at = Records(zip, Local)[0] + 14;
             Put32(zip, at, Get32(zip, at) ^ 1);
         },
         "the entry \"image0.png\" does not match the zip directory"},
        {"an offset in the directory",
         [](std::string& zip) {
             size_t const at = Records(zip, Central)[1] + 42;
             Put32(zip, at, Get32(zip, at) + 1);
         },
         "the entry \"text1.xml\" does not match the zip directory"},
        {"an entry running into the directory",
         [](std::string& zip) {
             for (size_t at : {Records(zip, Local)[2] + 18, Records(zip, Local)[2] + 22, Records(zip, Central)[2] + 20,
                               Records(zip, Central)[2] + 24})
                 Put32(zip, at, 5000);
         },
         "the entry \"project.xml\" runs into the zip directory"},
        {"more entries than the directory holds",
         [](std::string& zip) {
             size_t const at = Records(zip, End).back();
             zip[at + 8] = 4;
             zip[at + 10] = 4;
         },
         "the zip directory is damaged"},
        {"a part of a split archive", [](std::string& zip) { zip[Records(zip, End).back() + 4] = 1; },
         "it is one part of a zip archive split into several"},
        {"its directory missing",
         [](std::string& zip) {
             for (size_t at : Records(zip, Central)) zip[at + 2] = 'x';
         },
         "its zip directory is missing"},
        {"cut short", [](std::string& zip) { zip.resize(zip.size() / 2); }, "it ends before its zip directory"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string zip = Archive(Project);
        c.change(zip);
        SRead const read = ReadAll(zip);
        EXPECT_EQ(read.damage, c.damage);
        EXPECT_TRUE(read.entries.empty());
    }
}

// Two directory records that point at one local header (of the same name
// and content): the entries lie over each other.
TEST(ZipLayout, EntriesOverEachOtherMakeTheArchiveDamaged) {
    std::string zip = Archive({{"same.txt", "one content"}, {"same.txt", "one content"}});
    std::vector<size_t> const central = Records(zip, Central);
    ASSERT_EQ(central.size(), 2u);
    Put32(zip, central[1] + 42, Get32(zip, central[0] + 42));
    EXPECT_EQ(ReadAll(zip).damage, "the entry \"same.txt\" lies over another one");
}

// The bytes of an entry that differ from its sums read as missing, and make
// the archive damaged for its owner; the other entries read.
TEST(ZipLayout, AnEntryWhoseBytesDoNotMatchItsSumsIsDamage) {
    for (int level : {0, 9}) {
        SCOPED_TRACE(level);
        std::string zip = Archive(Project, level);
        // A byte of the second entry's data.
        size_t const local = Records(zip, Local)[1];
        size_t const data = local + 30 + 9 + static_cast<unsigned char>(zip[local + 28]);
        zip[data + 2] = static_cast<char>(zip[data + 2] ^ 0x55);
        CZipReader reader(zip);
        CZipCatalogue& catalogue = reader.catalogue();
        EXPECT_FALSE(catalogue.IsDamaged());
        ASSERT_EQ(catalogue.GetEntryCount(), 3);
        std::vector<char> bytes;
        EXPECT_TRUE(catalogue.ReadEntry("image0.png", bytes));
        EXPECT_FALSE(catalogue.ReadEntry("text1.xml", bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(std::string(catalogue.GetDamage().utf8_str()), "the entry \"text1.xml\" does not read whole");
        EXPECT_TRUE(catalogue.ReadEntry("project.xml", bytes));
    }
}

// Archives of Info-ZIP's zip in its zip64 form (-fz) read whole.
TEST(ZipLayout, Zip64ArchivesOfInfoZipReadWhole) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    for (auto const& [name, content] : Project) {
        std::ofstream out(folder.file(name), std::ios::binary);
        out << content;
    }
    std::vector<std::string> args = {"zip", "-q", "-X", "-fz", "-j", "-"};
    for (auto const& entry : Project) args.push_back(folder.file(entry.first));
    std::string const zip = ToolOutput(args, folder);
    ASSERT_FALSE(zip.empty());
    ASSERT_FALSE(Records(zip, "PK\x06\x06").empty()) << "no zip64 end record";
    SRead const read = ReadAll(zip);
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.entries, Project);
}
