// Archives whose entries disagree with their directory (one saved over
// another without being cut to its length, damaged headers, an archive cut
// short) are damaged and read as holding nothing; archives that hold
// together read whole, also after other data, with bytes after their end,
// with their sums after the data and in the zip64 form, and with bytes
// between their directory and its end record (told as damage read past).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/storage/ZipLayout.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/storage/ZipTools.h"
#include "support/build_paths.h"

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
    std::string readPast;
    Entries entries;
};

SRead ReadAll(std::string const& bytes) {
    SRead read;
    CZipReader reader(bytes);
    CZipCatalogue& catalogue = reader.catalogue();
    read.damage = std::string(catalogue.GetDamage().utf8_str());
    read.readPast = std::string(catalogue.GetDamageReadPast().utf8_str());
    for (int i = 0; i < catalogue.GetEntryCount(); ++i) {
        std::string const name(catalogue.GetEntry(i)->GetInternalName().utf8_str());
        std::vector<char> content;
        EXPECT_TRUE(catalogue.ReadEntry(wxString::FromUTF8(name), content)) << name;
        read.entries.emplace_back(name, std::string(content.begin(), content.end()));
    }
    return read;
}

} // namespace

namespace {

// The archive with the bytes between its directory and its end record.
std::string WithBytesBeforeEnd(std::string zip, std::string const& bytes) {
    size_t const end = Records(zip, End).back();
    return zip.insert(end, bytes);
}

} // namespace

TEST(ZipLayout, ArchivesThatHoldTogetherReadWhole) {
    struct SCase {
        char const* name;
        std::function<std::string()> make;
        char const* readPast;
    } const cases[] = {
        {"stored", [] { return Archive(Project); }, ""},
        {"deflated", [] { return Archive(Project, 9); }, ""},
        {"with the sums after the data", [] { return Archive(Project, 9, false); }, ""},
        {"after other data", [] { return std::string(100, 'x') + Archive(Project); }, ""},
        {"with a few bytes after its end", [] { return Archive(Project) + "tail"; }, ""},
        {"with many bytes after its end", [] { return Archive(Project) + std::string(300, 'y'); }, ""},
        // The zip reader of wxWidgets stops at them with an error.
        {"with a zero byte before its end record", [] { return WithBytesBeforeEnd(Archive(Project, 9), std::string(1, '\0')); },
         "1 byte that belongs to no entry lies between its zip directory and the directory's end record"},
        {"with text before its end record", [] { return WithBytesBeforeEnd(Archive(Project), "gap!"); },
         "4 bytes that belong to no entry lie between its zip directory and the directory's end record"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SRead const read = ReadAll(c.make());
        EXPECT_EQ(read.damage, "");
        EXPECT_EQ(read.readPast, c.readPast);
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

namespace {

void Put64(std::string& zip, size_t at, uint64_t value) {
    Put32(zip, at, static_cast<uint32_t>(value));
    Put32(zip, at + 4, static_cast<uint32_t>(value >> 32));
}

uint64_t Get64(std::string const& zip, size_t at) {
    return Get32(zip, at) | (static_cast<uint64_t>(Get32(zip, at + 4)) << 32);
}

bool HasTool(std::string const& name) {
    char const* path = std::getenv("PATH");
    std::string const folders = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (access((folders.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The project's entries written as files of the folder, in its order.
std::vector<std::string> ProjectFiles(CScratchFolder& folder) {
    std::vector<std::string> files;
    for (auto const& [name, content] : Project) {
        std::ofstream out(folder.file(name), std::ios::binary);
        out << content;
        files.push_back(folder.file(name));
    }
    return files;
}

// The bytes of a whole file.
std::string FileBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The sums after an entry's data are what the reader checks its bytes
// against: a directory that gives another checksum, size or compressed size
// than they do makes the archive damaged, as its bytes do not read as the
// directory says.
TEST(ZipLayout, SumsAfterTheDataThatDisagreeWithTheDirectoryMakeTheArchiveDamaged) {
    struct {
        char const* name;
        size_t field; // in the directory record
    } const cases[] = {{"the checksum", 16}, {"the compressed size", 20}, {"the size", 24}};
    // Larger than the writer keeps back before it writes a header.
    Entries large = Project;
    for (size_t i = 0; i < 200000; ++i) large[2].second += static_cast<char>('a' + (i * 2654435761u >> 7) % 26);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string zip = Archive(large, 9, false);
        size_t const central = Records(zip, Central)[2];
        ASSERT_NE(0, zip[central + 8] & 8) << "no sums after the data";
        ASSERT_EQ("", ReadAll(zip).damage);
        Put32(zip, central + c.field, Get32(zip, central + c.field) + 1);
        SRead const read = ReadAll(zip);
        EXPECT_EQ(read.damage, "the entry \"project.xml\" does not match the zip directory");
        EXPECT_TRUE(read.entries.empty());
    }
}

// Offsets that place an entry outside the file, however far, make the
// archive damaged, no sum of them wrapping (the sanitizer would report it): a
// zip64 end record that puts the directory 2^63 bytes or all but one byte of
// 2^64 from where it lies, and an entry's offset past the end of an archive
// that follows other data.
TEST(ZipLayout, OffsetsOutsideTheFileMakeTheArchiveDamaged) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::vector<std::string> args = {"zip", "-q", "-X", "-fz", "-j", "-"};
    for (std::string const& file : ProjectFiles(folder)) args.push_back(file);
    std::string const zip64 = ToolOutput(args, folder);
    ASSERT_FALSE(zip64.empty());
    ASSERT_EQ("", ReadAll(zip64).damage);
    size_t const record = Records(zip64, "PK\x06\x06").back();
    for (uint64_t offset : {Get64(zip64, record + 48) + (1ull << 63), ~0ull}) {
        SCOPED_TRACE(offset);
        std::string zip = zip64;
        Put64(zip, record + 48, offset);
        SRead const read = ReadAll(zip);
        EXPECT_EQ(read.damage, "the entry \"image0.png\" lies outside the zip archive");
        EXPECT_TRUE(read.entries.empty());
    }

    std::string after = std::string(100, 'x') + Archive(Project);
    ASSERT_EQ("", ReadAll(after).damage);
    Put32(after, Records(after, Central)[1] + 42, 0xFFFFFFF0u);
    EXPECT_EQ(ReadAll(after).damage, "the entry \"text1.xml\" lies outside the zip archive");
}

// What other writers make of a project reads whole: Info-ZIP's zip to a file
// and to a pipe (the sums after the data, its header's checksum and
// compressed size left 0, the size filled in), deflated and stored; jar;
// Python's zipfile to a file and to a pipe.
TEST(ZipLayout, ArchivesOfOtherWritersReadWhole) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::vector<std::string> const files = ProjectFiles(folder);
    auto zip = [&files](std::vector<std::string> args) {
        args.push_back("-");
        args.insert(args.end(), files.begin(), files.end());
        return args;
    };
    std::string const python = "import sys, zipfile\n"
                               "out = open(sys.argv[1], 'wb') if sys.argv[1] != '-' else sys.stdout.buffer\n"
                               "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "    for f in sys.argv[2:]:\n"
                               "        z.write(f, f.rsplit('/', 1)[-1])\n";
    std::string const jar = folder.file("project.jar");
    std::string const pythonFile = folder.file("python.zip");
    struct SCase {
        char const* name;
        char const* tool;
        std::function<std::string()> make;
        // The sums after the data: the header's checksum left 0 (1), and its
        // compressed size too (2).
        int left;
    } const cases[] = {
        {"zip", "zip", [&] { return ToolOutput(zip({"zip", "-q", "-X", "-j"}), folder); }, 0},
        {"zip, stored", "zip", [&] { return ToolOutput(zip({"zip", "-q", "-X", "-0", "-j"}), folder); }, 0},
        {"zip to a pipe", "zip", [&] { return PipedToolOutput(zip({"zip", "-q", "-X", "-j"})); }, 2},
        {"zip to a pipe, stored", "zip", [&] { return PipedToolOutput(zip({"zip", "-q", "-X", "-0", "-j"})); },
         1},
        {"jar", "jar",
         [&] {
             // Without the JVM's performance data, which it keeps in /tmp
             // whatever TMPDIR says.
             std::vector<std::string> args = {"jar", "-J-XX:-UsePerfData", "cfM", jar};
             for (auto const& entry : Project) args.insert(args.end(), {"-C", folder.path(), entry.first});
             return runTool(args) == 0 ? FileBytes(jar) : std::string();
         },
         0},
        {"Python", "python3",
         [&] {
             std::vector<std::string> args = {"python3", "-c", python, pythonFile};
             args.insert(args.end(), files.begin(), files.end());
             return runTool(args) == 0 ? FileBytes(pythonFile) : std::string();
         },
         0},
        {"Python to a pipe", "python3",
         [&] {
             std::vector<std::string> args = {"python3", "-c", python, "-"};
             args.insert(args.end(), files.begin(), files.end());
             return PipedToolOutput(args);
         },
         0},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        if (!HasTool(c.tool)) {
            std::printf("skipped: no %s\n", c.tool);
            continue;
        }
        std::string const bytes = c.make();
        ASSERT_FALSE(bytes.empty());
        if (c.left > 0) {
            size_t const local = Records(bytes, Local).front();
            EXPECT_NE(0, bytes[local + 6] & 8);
            EXPECT_EQ(0u, Get32(bytes, local + 14));
            if (c.left > 1) {
                EXPECT_EQ(0u, Get32(bytes, local + 18));
            }
            EXPECT_EQ(Project.front().second.size(), Get32(bytes, local + 22));
        }
        SRead read = ReadAll(bytes);
        EXPECT_EQ(read.damage, "");
        std::sort(read.entries.begin(), read.entries.end());
        Entries expected = Project;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read.entries, expected);
    }
}

// The zip forms among the project regressions are what their generator
// writes: one changed there fails here until they are written again.
TEST(ZipLayout, TheCommittedZipFormsAreWhatTheirGeneratorWrites) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const source = buildpaths::sourceDir();
    ASSERT_EQ(0, runTool({"python3", source + "/tests/fuzz/make_zip_forms.py", folder.path()}));
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_GE(names.size(), 10u);
    for (std::string const& name : names) {
        SCOPED_TRACE(name);
        std::string const committed = FileBytes(source + "/tests/fuzz/regressions/project/" + name);
        EXPECT_FALSE(committed.empty());
        EXPECT_TRUE(FileBytes(folder.file(name)) == committed);
    }
}
