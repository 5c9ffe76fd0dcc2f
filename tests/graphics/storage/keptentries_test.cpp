// What a later version wrote that this version does not know is kept whole:
// the XML as read, with the entries of the file it names, written again
// under names of the writer's numbering, each once; an entry that does not
// read whole damages the archive, as a picture's does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/zipstrm.h>

#include "graphics/storage/Base64Resources.h"
#include "graphics/storage/KeptXml.h"
#include "graphics/storage/ZipTools.h"
#include "graphics/text/XmlTools.h"

using namespace graphics;
using graphicstest::CZipReader;
using graphicstest::ParseXml;
using graphicstest::PutRaw;

namespace {

// The entries of an archive, by name.
std::map<std::string, std::string> EntriesOfKeptArchive(std::string const& archive) {
    std::map<std::string, std::string> entries;
    wxMemoryInputStream memory(archive.data(), archive.size());
    wxZipInputStream zip(memory);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        std::string bytes;
        char piece[4096];
        while (zip.Read(piece, sizeof piece).LastRead() > 0) bytes.append(piece, zip.LastRead());
        entries[std::string(entry->GetInternalName().utf8_str())] = bytes;
        delete entry;
    }
    return entries;
}

// The "name" of every element of the tree that has one, in document order.
void NamesInKeptTree(wxXmlNode const* node, std::vector<std::string>& names) {
    for (; node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString name;
        if (node->GetAttribute("name", &name)) names.push_back(std::string(name.utf8_str()));
        NamesInKeptTree(node->GetChildren(), names);
    }
}

} // namespace

TEST(KeptEntries, NamesTakeTheWritersNumberInPlaceOfTheirOwn) {
    struct SCase {
        char const* name;
        int number;
        char const* written;
    } const cases[] = {
        {"image3.png", 12, "image12.png"}, {"text4.xml", 0, "text0.xml"},   {"media/clip.ogg", 5, "media/clip5.ogg"},
        {"blob", 7, "blob7"},              {"a1b.bin", 7, "a1b7.bin"},      {"v2.0/x", 3, "v2.0/x3"},
        {"3.png", 9, "9.png"},             {"image.3.png", 2, "image.2.png"}};
    for (SCase const& c : cases)
        EXPECT_EQ(std::string(c.written), std::string(KeptEntryName(c.name, c.number).utf8_str())) << c.name;
}

// The entries that a kept part names, not the main document nor what the
// file lacks, are written with the writer's own under its numbering, an
// entry named twice once; a store that embeds embeds them in the attachment.
TEST(KeptEntries, AKeptPartsEntriesAreWrittenOnceUnderTheWritersNumbers) {
    std::string const sound = std::string("OggS\0\x01 not read", 15);
    std::string const picture = "\x89PNG kept as it is";
    std::string const archive = graphicstest::WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "image0.png", picture);
        PutRaw(zip, "sound3.ogg", sound);
        PutRaw(zip, "main.xml", "<main/>");
    });
    wxXmlDocument part;
    ASSERT_TRUE(ParseXml("<part><image><attachment-bitmap name='image0.png'/></image><clip><attachment-audio "
                         "name='sound3.ogg'/><again name='sound3.ogg'/></clip><self name='main.xml'/>"
                         "<other name='nothing.png'/></part>",
                         part));
    CZipReader reader(archive);
    wxXmlDocument main;
    ASSERT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("main.xml", main));
    CKeptXml const kept(*part.GetRoot(), reader.catalogue());
    ASSERT_EQ(2u, kept.GetEntries().size());
    EXPECT_FALSE(reader.catalogue().IsDamaged());

    std::unique_ptr<wxXmlNode> written;
    std::string const saved = graphicstest::WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        wxXmlNode own(wxXML_ELEMENT_NODE, "text");
        writer.AddRichTextXml(&own, "attachment-richtextbuffer", "<richtext/>");
        written.reset(kept.Write(writer));
    });
    std::vector<std::string> names;
    NamesInKeptTree(written.get(), names);
    EXPECT_EQ((std::vector<std::string>{"image1.png", "sound2.ogg", "sound2.ogg", "main.xml", "nothing.png"}), names);
    std::map<std::string, std::string> const entries = EntriesOfKeptArchive(saved);
    EXPECT_EQ((std::map<std::string, std::string>{{"text0.xml", "<richtext/>"}, {"image1.png", picture},
                                                   {"sound2.ogg", sound}}),
              entries);
    // As read, for the next writing.
    names.clear();
    NamesInKeptTree(kept.GetNode(), names);
    EXPECT_EQ("sound3.ogg", names[1]);

    CBase64Resources embedding;
    std::unique_ptr<wxXmlNode> embedded(kept.Write(embedding));
    wxXmlNode* audio = embedded->GetChildren()->GetNext()->GetChildren();
    EXPECT_FALSE(audio->HasAttribute("name"));
    EXPECT_EQ("ogg", std::string(audio->GetAttribute("extension").utf8_str()));
    std::unique_ptr<wxMemoryInputStream> bytes(
        embedding.GetStreamFromBase64CDATA(audio->GetParent(), "attachment-audio"));
    ASSERT_NE(nullptr, bytes);
    std::string decoded(bytes->GetLength(), '\0');
    bytes->Read(&decoded[0], decoded.size());
    EXPECT_EQ(sound, decoded);
}

// Kept whole means read whole: an entry whose bytes do not match their
// checksum is no entry to keep, and the archive is damaged.
TEST(KeptEntries, AnEntryThatDoesNotReadWholeDamagesTheArchive) {
    std::string archive = graphicstest::WriteZip([](CZipResources&, wxZipOutputStream& zip) {
        auto* entry = new wxZipEntry("clip0.ogg");
        entry->SetMethod(wxZIP_METHOD_STORE);
        zip.PutNextEntry(entry);
        zip.Write("KEPT-BYTES", 10);
    });
    size_t const at = archive.find("KEPT-BYTES");
    ASSERT_NE(std::string::npos, at);
    archive[at] = 'k';
    wxXmlDocument part;
    ASSERT_TRUE(ParseXml("<part><attachment-audio name='clip0.ogg'/></part>", part));
    CZipReader reader(archive);
    CKeptXml const kept(*part.GetRoot(), reader.catalogue());
    EXPECT_TRUE(kept.GetEntries().empty());
    EXPECT_EQ("the entry \"clip0.ogg\" does not read whole", std::string(reader.catalogue().GetDamage().utf8_str()));
}
