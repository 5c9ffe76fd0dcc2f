// The XML of a zip-based file read within what its XML entries buy: the
// budget of all the texts read from it, what its main document may hold
// alone, and the writer that stores what would not fit.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cstring>

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/storage/ZipTools.h"
#include "support/dense_pictures.h"
#include "support/picture_files.h"
#include "support/repeated.h"
#include "wxutil/MemoryOutput.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"
#include "zuvo/text/XmlText.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// Bytes that do not deflate.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    unsigned long long state = 144;
    for (char& byte : bytes) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        byte = static_cast<char>(state >> 56);
    }
    return bytes;
}

// That many rich texts of 50,000 letters each, which deflate as a text does.
std::vector<std::string> LetterTexts(size_t count) {
    std::string const noise = Noise(count * 50000);
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
        std::string text = "<richtext>";
        for (size_t j = 0; j < 50000; ++j)
            text += static_cast<char>('a' + static_cast<unsigned char>(noise[i * 50000 + j]) % 26);
        texts.push_back(text + "</richtext>");
    }
    return texts;
}

// The bytes of the ".xml" entries of the archive, as its directory gives them.
unsigned long long XmlEntryBytes(std::string const& archive) {
    CZipReader reader(archive);
    unsigned long long bytes = 0;
    for (int i = 0; i < reader.catalogue().GetEntryCount(); ++i) {
        wxZipEntry const* entry = reader.catalogue().GetEntry(i);
        if (entry->GetInternalName().Lower().EndsWith(".xml")) bytes += entry->GetCompressedSize();
    }
    return bytes;
}

// A file of stored noise ("pad.xml", which nothing reads) beside a deflated
// "doc.xml" that `document` makes for the bytes the file's XML entries take
// (found by trying until they no longer change); those bytes go to `xml`.
std::string PaddedDocument(size_t padding, std::function<std::string(unsigned long long)> const& document,
                           unsigned long long& xml) {
    std::string const noise = Noise(padding);
    xml = padding;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
            zip.SetLevel(0);
            PutRaw(zip, "pad.xml", noise);
            zip.SetLevel(-1);
            PutRaw(zip, "doc.xml", document(xml));
        });
        unsigned long long const made = XmlEntryBytes(archive);
        if (made == xml) return archive;
        xml = made;
    }
    ADD_FAILURE() << "the bytes of the XML entries do not settle";
    return std::string();
}

} // namespace

// The rich texts read through a catalogue take from one budget each time a
// document names them: a small text named again and again, or a large one,
// ends the reading with the error, where each reading alone stays within
// the text's own limits. The document itself is read within it too.
TEST(ZipCatalogue, RichTextsTakeFromTheBudgetOfTheFileEachTimeTheyAreRead) {
    std::string const text = "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>a</text>"
                             "</paragraph></paragraphlayout></richtext>";
    std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "text0.xml", text);
        PutRaw(zip, "doc.xml", "<project><a/><a/><a/></project>");
    });
    std::unique_ptr<wxXmlNode> node = Attached("attachment-richtextbuffer", "text0.xml");
    // 6 nodes a reading; 20 in all: the document's 4, then two readings.
    CZipReader reader(archive);
    reader.catalogue().SetXmlBudget({1u << 20, 256, 20});
    wxXmlDocument document;
    EXPECT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("doc.xml", document, {1u << 20, 256, 20}));
    EXPECT_EQ(wxutil::XmlLoad::Unreadable, reader.catalogue().LoadXmlEntry("none.xml", document, {1u << 20, 256, 20}));
    for (int reading = 0; reading < 2; ++reading) {
        std::unique_ptr<wxRichTextBuffer> buffer(reader.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer"));
        ASSERT_NE(nullptr, buffer);
        EXPECT_EQ("a", buffer->GetText());
    }
    try {
        delete reader.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer");
        ADD_FAILURE() << "no error";
    } catch (wxutil::CWXError const& error) {
        EXPECT_EQ("The XML of the file holds more than 20 elements, attributes and texts in all.",
                  std::string(wxutil::toWXString(error.getText()).utf8_str()));
    }
    EXPECT_TRUE(reader.catalogue().GetXmlBudget().IsSpent());

    // By bytes: the document and one reading fit, the second is not read whole.
    CZipReader bytes(archive);
    bytes.catalogue().SetXmlBudget({32 + text.size() + text.size() / 2, 256, 1000});
    EXPECT_EQ(wxutil::XmlLoad::Loaded, bytes.catalogue().LoadXmlEntry("doc.xml", document, {1u << 20, 256, 1000}));
    delete bytes.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer");
    EXPECT_THROW(delete bytes.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer"),
                 wxutil::CWXError);

    // Without a budget of its own, the catalogue reads within the default.
    CZipReader plain(archive);
    for (int reading = 0; reading < 100; ++reading)
        delete plain.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer");
    EXPECT_FALSE(plain.catalogue().GetXmlBudget().IsSpent());
}

// What a file may unpack to grows with the bytes of its XML entries, above a
// floor and up to a ceiling; a refusal names those bytes. Other entries, as
// large as they may be, buy nothing.
TEST(ZipCatalogue, AFileMayUnpackToAMultipleOfTheBytesOfItsXml) {
    struct {
        unsigned long long xml;
        size_t bytes;
        size_t nodes;
        size_t heldBytes;
        size_t heldNodes;
    } const cases[] = {
        {0, XmlUnpackFloor, XmlNodesFloor, XmlUnpackFloor, XmlNodesFloor},
        {4066, XmlUnpackFloor, XmlNodesFloor, XmlUnpackFloor, XmlNodesFloor},
        {1u << 20, (1u << 20) * XmlUnpackPerByte, (1u << 20) / XmlEntryBytesPerNode, XmlUnpackFloor,
         (1u << 20) / XmlHeldEntryBytesPerNode},
        {16u << 20, (16u << 20) * XmlUnpackPerByte, (16u << 20) / XmlEntryBytesPerNode,
         (16u << 20) * XmlHeldUnpackPerByte, (16u << 20) / XmlHeldEntryBytesPerNode},
        {300ull << 20, XmlUnpackCeiling, XmlNodesCeiling, (300u << 20) * XmlHeldUnpackPerByte,
         (300u << 20) / XmlHeldEntryBytesPerNode},
        {~0ull, XmlUnpackCeiling, XmlNodesCeiling, XmlUnpackCeiling, XmlNodesCeiling}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.xml);
        zuvo::SXmlLimits const limits = XmlBudgetOfFile(c.xml);
        EXPECT_EQ(c.bytes, limits.maxBytes);
        EXPECT_EQ(c.nodes, limits.maxNodes);
        EXPECT_EQ(zuvo::DefaultXmlLimits.maxDepth, limits.maxDepth);
        zuvo::SXmlLimits const held = XmlHeldBudgetOfFile(c.xml);
        EXPECT_EQ(c.heldBytes, held.maxBytes);
        EXPECT_EQ(c.heldNodes, held.maxNodes);
        // One document never holds more than the file in all.
        EXPECT_LE(held.maxBytes, limits.maxBytes);
        EXPECT_LE(held.maxNodes, limits.maxNodes);
    }

    // Rows as the program writes them (a node for every 19 bytes).
    std::string const xml =
        "<project>" + testsupport::Repeated("<item title=\"A title of some length\"/>", XmlNodesFloor / 2 + 1) +
        "</project>";
    // Stored bytes that nothing reads beside the XML: as many as it would
    // take for the XML to fit, were they counted.
    std::string padding(XmlNodesFloor * XmlEntryBytesPerNode * 2, '\0');
    for (size_t i = 0; i < padding.size(); ++i) padding[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        zip.SetLevel(0);
        PutRaw(zip, "padding.png", padding);
        zip.SetLevel(-1);
        PutRaw(zip, "doc.xml", xml);
    });
    ASSERT_GT(archive.size(), padding.size());
    CZipReader reader(archive);
    reader.catalogue().SetXmlBudgetOfFile();
    wxZipEntry const* entry = reader.catalogue().FindEntry("doc.xml");
    ASSERT_NE(nullptr, entry);
    wxXmlDocument document;
    EXPECT_EQ(wxutil::XmlLoad::TooManyNodes, reader.catalogue().LoadXmlEntry("doc.xml", document));
    EXPECT_EQ("its XML holds more than 100000 elements, attributes and texts in all, more than XML entries of " +
                  std::to_string(entry->GetCompressedSize()) + " bytes hold",
              std::string(reader.catalogue().GetRefusal().utf8_str()));

    // The same XML stored: its own bytes give it room.
    std::string const stored = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        zip.SetLevel(0);
        PutRaw(zip, "doc.xml", xml);
    });
    CZipReader storedReader(stored);
    storedReader.catalogue().SetXmlBudgetOfFile();
    EXPECT_EQ(wxutil::XmlLoad::Loaded, storedReader.catalogue().LoadXmlEntry("doc.xml", document));
}

// The writer stores the ".xml" entries that unpack beyond what their
// deflated bytes give room for, and only those: the file it makes reads
// again within the budget of its XML entries.
TEST(ZipCatalogue, TheWriterStoresTheXmlThatWouldUnpackBeyondItsBytes) {
    // Rows as the program writes them (a node for every 19 bytes), which
    // deflate a hundredfold.
    std::string const far =
        "<project>" + testsupport::Repeated("<item title=\"A title of some length\"/>", XmlNodesFloor) + "</project>";
    // Paragraphs of letters that deflate as a text does.
    std::string text = "<richtext>";
    for (unsigned i = 0; i < 200; ++i) {
        text += "<p>";
        for (unsigned j = 0; j < 100; ++j) text += static_cast<char>('a' + ((i * 100 + j) * 2654435761u >> 11) % 26);
        text += "</p>";
    }
    text += "</richtext>";
    std::string picture(100000, '\0');
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        PutRaw(zip, "image0.png", picture);
        PutRaw(zip, "text1.xml", text);
        PutRaw(zip, "doc.xml", far);
        return true;
    });
    ASSERT_NE(nullptr, memory);
    std::string const archive = memory->TakeBytes();
    CZipReader reader(archive);
    std::map<std::string, int> methods;
    for (int i = 0; i < reader.catalogue().GetEntryCount(); ++i) {
        wxZipEntry const* entry = reader.catalogue().GetEntry(i);
        methods[std::string(entry->GetInternalName().utf8_str())] = entry->GetMethod();
    }
    EXPECT_EQ((std::map<std::string, int>{{"image0.png", wxZIP_METHOD_DEFLATE},
                                          {"text1.xml", wxZIP_METHOD_DEFLATE},
                                          {"doc.xml", wxZIP_METHOD_STORE}}),
              methods);
    reader.catalogue().SetXmlBudgetOfFile();
    wxXmlDocument document;
    EXPECT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("doc.xml", document));
    EXPECT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("text1.xml", document));
    // Deflated, the same XML would be refused.
    std::string const deflated = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "image0.png", picture);
        PutRaw(zip, "text1.xml", text);
        PutRaw(zip, "doc.xml", far);
    });
    CZipReader refused(deflated);
    refused.catalogue().SetXmlBudgetOfFile();
    EXPECT_EQ(wxutil::XmlLoad::TooManyNodes, refused.catalogue().LoadXmlEntry("doc.xml", document));
}

// A text beyond what a page shows, or beyond its own limits, ends the
// reading with the error naming the entry; one of what a page shows is read.
TEST(ZipCatalogue, ATextBeyondWhatAPageShowsIsRefusedWithItsName) {
    auto paragraph = [](size_t letters) {
        return "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>" + std::string(letters, 'a') +
               "</text></paragraph></paragraphlayout></richtext>";
    };
    struct {
        std::string text;
        char const* why;
    } const cases[] = {
        {paragraph(MaxRichTextCharacters), nullptr},
        {paragraph(MaxRichTextCharacters + 1), "holds more than 65536 characters, more than a page shows"},
        {"<?xml version=\"1.0\"?><richtext><paragraphlayout>" +
             testsupport::Repeated("<paragraph/>", MaxRichTextParagraphs + 1) + "</paragraphlayout></richtext>",
         "holds more than 4096 paragraphs, more than a page shows"},
        {"<richtext>" + testsupport::Repeated("<a>", 300) + testsupport::Repeated("</a>", 300) + "</richtext>",
         "is nested more than 256 levels deep"},
    };
    std::unique_ptr<wxXmlNode> node = Attached("attachment-richtextbuffer", "text0.xml");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.why == nullptr ? "a page" : c.why);
        std::string const archive =
            WriteZip([&](CZipResources&, wxZipOutputStream& zip) { PutRaw(zip, "text0.xml", c.text); });
        CZipReader reader(archive);
        reader.catalogue().SetXmlBudget({64u << 20, 256, 1000000});
        if (c.why == nullptr) {
            std::unique_ptr<wxRichTextBuffer> buffer(
                reader.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer"));
            ASSERT_NE(nullptr, buffer);
            EXPECT_EQ(MaxRichTextCharacters, buffer->GetText().length());
            EXPECT_TRUE(reader.catalogue().GetRefusal().empty());
            continue;
        }
        try {
            delete reader.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer");
            ADD_FAILURE() << "no error";
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ("The text \"text0.xml\" of the file " + std::string(c.why) + ".",
                      std::string(wxutil::toWXString(error.getText()).utf8_str()));
        }
        EXPECT_EQ("its text \"text0.xml\" " + std::string(c.why),
                  std::string(reader.catalogue().GetRefusal().utf8_str()));
    }
}

// The main document, whose tree is held while the file is read, holds at
// most what the bytes of the file's XML entries buy for it alone (a node for
// every 10 bytes, a byte of XML for each): a crafted file of noise in an
// entry nothing reads beside a deflated document of "<a/>" or of one long
// text opens at the rate and is refused by name just past it, where the
// budget of all the file's texts would have room for several times as much.
// Texts of white space only, which the tree drops, are not counted: a
// document indented as the program writes it holds as many nodes.
TEST(ZipCatalogue, TheMainDocumentHoldsAtMostWhatItsFileBuysForItAlone) {
    auto elements = [](size_t nodes, bool indented) {
        return "<project>" + testsupport::Repeated(indented ? "\n <a/>" : "<a/>", nodes - 1) +
               (indented ? "\n</project>" : "</project>");
    };
    auto text = [](size_t bytes) { return "<project>" + std::string(bytes - 19, 'a') + "</project>"; };
    struct {
        char const* name;
        size_t padding;
        bool nodes; // by its nodes, or by its bytes
        bool indented;
        size_t beyond; // 0 at the rate, 1 past it
    } const cases[] = {{"nodes at the rate", 1500000, true, false, 0},
                       {"nodes past the rate", 1500000, true, false, 1},
                       {"indented nodes at the rate", 1500000, true, true, 0},
                       {"indented nodes past the rate", 1500000, true, true, 1},
                       {"bytes at the rate", 5000000, false, false, 0},
                       {"bytes past the rate", 5000000, false, false, 1}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned long long xml = 0;
        std::string const archive = PaddedDocument(
            c.padding,
            [&](unsigned long long bytes) {
                zuvo::SXmlLimits const held = XmlHeldBudgetOfFile(bytes);
                return c.nodes ? elements(held.maxNodes + c.beyond, c.indented) : text(held.maxBytes + c.beyond);
            },
            xml);
        ASSERT_FALSE(archive.empty());
        zuvo::SXmlLimits const held = XmlHeldBudgetOfFile(xml);
        zuvo::SXmlLimits const all = XmlBudgetOfFile(xml);
        // Beyond the floors, and within what the file may hold in all.
        ASSERT_GT(c.nodes ? held.maxNodes : held.maxBytes, c.nodes ? XmlNodesFloor : XmlUnpackFloor);
        ASSERT_GT(c.nodes ? all.maxNodes : all.maxBytes, 2 * (c.nodes ? held.maxNodes : held.maxBytes));
        CZipReader reader(archive);
        reader.catalogue().SetXmlBudgetOfFile();
        wxXmlDocument document;
        wxutil::XmlLoad const loaded = reader.catalogue().LoadXmlEntry("doc.xml", document);
        EXPECT_FALSE(reader.catalogue().GetXmlBudget().IsSpent());
        if (c.beyond == 0) {
            EXPECT_EQ(wxutil::XmlLoad::Loaded, loaded);
            ASSERT_NE(nullptr, document.GetRoot());
            EXPECT_TRUE(reader.catalogue().GetRefusal().empty());
            continue;
        }
        EXPECT_EQ(c.nodes ? wxutil::XmlLoad::TooManyNodes : wxutil::XmlLoad::TooLarge, loaded);
        EXPECT_EQ(nullptr, document.GetRoot());
        std::string const why =
            c.nodes ? "holds more than " + std::to_string(held.maxNodes) + " elements, attributes and texts"
                    : "is larger than " + std::to_string(held.maxBytes) + " bytes";
        EXPECT_EQ("its document \"doc.xml\" " + why + ", more than XML entries of " + std::to_string(xml) +
                      " bytes hold",
                  std::string(reader.catalogue().GetRefusal().utf8_str()));
    }
}

// A document that the budget of all the texts has room for, but that holds
// more than its file buys for it alone, the writer stores, and only it: the
// file it makes reads again. Deflated, the same document is refused.
TEST(ZipCatalogue, TheWriterStoresADocumentBeyondWhatItMayHoldAlone) {
    std::string const rows =
        "<project>" + testsupport::Repeated("<item title=\"A title of some length\"/>", 150000) + "</project>";
    // Texts of letters that deflate as a text does.
    std::vector<std::string> const texts = LetterTexts(40);
    auto fill = [&](wxZipOutputStream& zip) {
        for (size_t i = 0; i < texts.size(); ++i) PutRaw(zip, wxString::Format("text%zu.xml", i), texts[i]);
        PutRaw(zip, "doc.xml", rows);
    };
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        fill(zip);
        return true;
    });
    ASSERT_NE(nullptr, memory);
    std::string const archive = memory->TakeBytes();
    CZipReader reader(archive);
    ASSERT_EQ(41, reader.catalogue().GetEntryCount());
    for (int i = 0; i < reader.catalogue().GetEntryCount(); ++i) {
        wxZipEntry const* entry = reader.catalogue().GetEntry(i);
        EXPECT_EQ(entry->GetInternalName() == "doc.xml" ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE,
                  entry->GetMethod())
            << entry->GetInternalName();
    }
    reader.catalogue().SetXmlBudgetOfFile();
    wxXmlDocument document;
    EXPECT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("doc.xml", document));

    std::string const deflated = WriteZip([&](CZipResources&, wxZipOutputStream& zip) { fill(zip); });
    unsigned long long const xml = XmlEntryBytes(deflated);
    // Within the budget of all the texts, beyond what the document may hold:
    // its bytes, which bind before its nodes in what the program writes.
    ASSERT_LT(rows.size(), XmlBudgetOfFile(xml).maxBytes);
    ASSERT_EQ(XmlUnpackFloor, XmlHeldBudgetOfFile(xml).maxBytes);
    ASSERT_GT(rows.size(), XmlUnpackFloor);
    CZipReader refused(deflated);
    refused.catalogue().SetXmlBudgetOfFile();
    wxXmlDocument none;
    EXPECT_EQ(wxutil::XmlLoad::TooLarge, refused.catalogue().LoadXmlEntry("doc.xml", none));
    EXPECT_EQ("its document \"doc.xml\" is larger than 4 MiB, more than XML entries of " + std::to_string(xml) +
                  " bytes hold",
              std::string(refused.catalogue().GetRefusal().utf8_str()));
    EXPECT_FALSE(refused.catalogue().GetXmlBudget().IsSpent());
}

// The cells that a file's tables build count with its main document's
// nodes, two a cell less the node of its element: a document of 40,000
// "cell" elements of three nodes beside texts whose deflated bytes buy its
// 120,001 nodes alone, not its 160,001 with the cells, the writer stores,
// and a table of its 2,000 rows and 20 columns is then taken; deflated,
// the same table is refused naming its rows and columns and the cells the
// bytes buy, and a table of as many rows and columns without cell elements
// in a file of the same bytes is refused for twice the nodes.
TEST(ZipCatalogue, TheCellsOfTablesCountWithTheirDocumentAsTheWriterCountsThem) {
    std::string const cells = "<project>" +
                              testsupport::Repeated("<cell margin=\"0\" vertical-align=\"top\"/>", 40000) +
                              "</project>";
    EXPECT_EQ(120001u, zuvo::xmlNodeCount(cells.data(), cells.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1, false));
    std::vector<std::string> const texts = LetterTexts(48);
    auto fill = [&](wxZipOutputStream& zip) {
        for (size_t i = 0; i < texts.size(); ++i) PutRaw(zip, wxString::Format("text%zu.xml", i), texts[i]);
        PutRaw(zip, "doc.xml", cells);
    };
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        fill(zip);
        return true;
    });
    ASSERT_NE(nullptr, memory);
    CZipReader reader(memory->TakeBytes());
    ASSERT_NE(nullptr, reader.catalogue().FindEntry("doc.xml"));
    EXPECT_EQ(wxZIP_METHOD_STORE, reader.catalogue().FindEntry("doc.xml")->GetMethod());
    reader.catalogue().SetXmlBudgetOfFile();
    wxXmlDocument document;
    ASSERT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("doc.xml", document));
    EXPECT_NO_THROW(reader.catalogue().TakeTableCells(2000, 20, 40000, "Tracks"));

    std::string const deflated = WriteZip([&](CZipResources&, wxZipOutputStream& zip) { fill(zip); });
    unsigned long long const xml = XmlEntryBytes(deflated);
    // The document fits alone, not with its cells.
    size_t const held = XmlHeldBudgetOfFile(xml).maxNodes;
    ASSERT_GE(held, 120001u);
    ASSERT_LT(held, 160001u);
    std::string const why = " of 2000 rows and 20 columns would take the tables of the file beyond " +
                            std::to_string((held - 120001) / TableCellNodes) +
                            " cells, more than XML entries of " + std::to_string(xml) + " bytes hold beside its document";
    for (unsigned long long read : {40000ull, 0ull}) {
        SCOPED_TRACE(read);
        CZipReader refused(deflated);
        refused.catalogue().SetXmlBudgetOfFile();
        wxXmlDocument tree;
        ASSERT_EQ(wxutil::XmlLoad::Loaded, refused.catalogue().LoadXmlEntry("doc.xml", tree));
        // Within what the document leaves, as cells of elements, not as
        // cells of none.
        unsigned long long const rows = read != 0 ? (held - 120001) / 20 : (held - 120001) / 40;
        EXPECT_NO_THROW(refused.catalogue().TakeTableCells(rows, 20, read != 0 ? rows * 20 : 0, ""));
        try {
            refused.catalogue().TakeTableCells(2000, 20, read, "Tracks");
            ADD_FAILURE() << "taken";
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ("The table \"Tracks\"" + why + ".", std::string(wxutil::toWXString(error.getText()).utf8_str()));
        }
        EXPECT_EQ("its table \"Tracks\"" + why, std::string(refused.catalogue().GetRefusal().utf8_str()));
    }
}

// The writer counts the nodes of its ".xml" entries as the reader's check
// does: a document of 45,000 rows with an attribute each (90,001 nodes,
// within the floor) stays deflated, where a count of two a "<" and one a
// quote (180,000) stored it. Beyond the floor, deflated far, it is stored.
TEST(ZipCatalogue, TheWriterCountsTheNodesAsTheReaderDoes) {
    struct {
        size_t elements;
        int method;
    } const cases[] = {{45000, wxZIP_METHOD_DEFLATE}, {50000, wxZIP_METHOD_STORE}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.elements);
        std::string const xml =
            "<project>" + testsupport::Repeated("<item title=\"A title of some length\"/>", c.elements) + "</project>";
        size_t const nodes = zuvo::xmlNodeCount(xml.data(), xml.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1);
        EXPECT_EQ(2 * c.elements + 1, nodes);
        std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
            PutRaw(zip, "doc.xml", xml);
            return true;
        });
        ASSERT_NE(nullptr, memory);
        CZipReader reader(memory->TakeBytes());
        ASSERT_EQ(1, reader.catalogue().GetEntryCount());
        EXPECT_EQ(c.method, reader.catalogue().GetEntry(0)->GetMethod());
        reader.catalogue().SetXmlBudgetOfFile();
        wxXmlDocument document;
        EXPECT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("doc.xml", document));
    }
}

// The writer counts what one document holds as its tree holds it, without
// the texts of white space only: an indented document of 100,000 rows beside
// texts of 2.4 MB deflated stays deflated and opens, where its 300,002
// nodes with the white space would have been stored.
TEST(ZipCatalogue, TheWriterCountsADocumentWithoutTheWhiteSpaceItsTreeDrops) {
    std::string const rows = "<project>" +
                             testsupport::Repeated("\n <item title=\"A title of some length\"/>", 100000) +
                             "\n</project>";
    EXPECT_EQ(300002u, zuvo::xmlNodeCount(rows.data(), rows.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1));
    EXPECT_EQ(200001u, zuvo::xmlNodeCount(rows.data(), rows.size(), zuvo::XmlReader::Expat, SIZE_MAX - 1, false));
    std::vector<std::string> const texts = LetterTexts(80);
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        for (size_t i = 0; i < texts.size(); ++i) PutRaw(zip, wxString::Format("text%zu.xml", i), texts[i]);
        PutRaw(zip, "doc.xml", rows);
        return true;
    });
    ASSERT_NE(nullptr, memory);
    std::string const archive = memory->TakeBytes();
    unsigned long long const xml = XmlEntryBytes(archive);
    // The white space would not fit.
    ASSERT_LT(XmlHeldBudgetOfFile(xml).maxNodes, 300002u);
    ASSERT_GE(XmlHeldBudgetOfFile(xml).maxNodes, 200001u);
    CZipReader reader(archive);
    ASSERT_NE(nullptr, reader.catalogue().FindEntry("doc.xml"));
    for (int i = 0; i < reader.catalogue().GetEntryCount(); ++i)
        EXPECT_EQ(wxZIP_METHOD_DEFLATE, reader.catalogue().GetEntry(i)->GetMethod());
    reader.catalogue().SetXmlBudgetOfFile();
    wxXmlDocument document;
    EXPECT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("doc.xml", document));
    EXPECT_TRUE(reader.catalogue().GetRefusal().empty());
}

// The paragraphs and runs that the texts of a file build, each reading
// counted, are held within the floor and one for every TextBytesPerObject
// bytes of the text entries read: the text that would go beyond is refused
// by its name and the limit, a text named again before it is read again,
// whether the texts are distinct (the program's files) or one named many
// times. A text that its reader lets go gives its objects back.
TEST(ZipCatalogue, TheTextsOfAFileHoldTheirParagraphsAndRunsWithinWhatTheirBytesAllow) {
    struct {
        unsigned long long bytes;
        size_t objects;
    } const rates[] = {
        {0, TextObjectsFloor},
        {TextBytesPerObject * 1000 + TextBytesPerObject - 1, TextObjectsFloor + 1000},
        {~0ull, TextObjectsCeiling},
    };
    for (auto const& rate : rates) EXPECT_EQ(rate.objects, TextObjectsOfFile(rate.bytes)) << rate.bytes;

    // 4,000 paragraphs of a run each: 8,000 objects a reading.
    size_t const objects = 8000;
    std::string const text = "<?xml version=\"1.0\"?><richtext><paragraphlayout>" +
                             testsupport::Repeated("<paragraph/>", objects / 2) + "</paragraphlayout></richtext>";
    size_t const fit = TextObjectsFloor / objects;
    int const texts = static_cast<int>(fit) + 1;
    std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        for (int n = 0; n < texts; ++n) PutRaw(zip, wxString::Format("text%d.xml", n), text);
    });
    std::string const attachment = "attachment-richtextbuffer";
    for (bool const distinct : {true, false}) {
        SCOPED_TRACE(distinct ? "distinct texts" : "one text named again");
        CZipReader reader(archive);
        reader.catalogue().SetXmlBudgetOfFile();
        std::vector<std::unique_ptr<wxRichTextBuffer>> held;
        auto name = [distinct](size_t n) { return wxString::Format("text%zu.xml", distinct ? n : 0); };
        for (size_t n = 0; n < fit; ++n) {
            std::unique_ptr<wxXmlNode> node = Attached(attachment, name(n));
            held.emplace_back(reader.catalogue().GetRichTextEntry(node.get(), attachment));
            ASSERT_NE(nullptr, held.back());
            EXPECT_EQ(objects / 2, held.back()->GetChildCount());
        }
        EXPECT_EQ(fit * objects, reader.catalogue().GetTextObjects());
        // The text read last counts its bytes too.
        unsigned long long const bytes = XmlEntryBytes(archive) / texts * (distinct ? fit + 1 : 1);
        size_t const limit = TextObjectsOfFile(bytes);
        ASSERT_LT(limit, (fit + 1) * objects);
        std::string const why = "would take the texts of the file beyond " + std::to_string(limit) +
                                " paragraphs and runs, more than text entries of " + std::to_string(bytes) +
                                " bytes allow";
        std::string const past = std::string(name(fit).utf8_str());
        std::unique_ptr<wxXmlNode> node = Attached(attachment, name(fit));
        try {
            delete reader.catalogue().GetRichTextEntry(node.get(), attachment);
            ADD_FAILURE() << "no error";
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ("The text \"" + past + "\" of the file " + why + ".",
                      std::string(wxutil::toWXString(error.getText()).utf8_str()));
        }
        EXPECT_EQ("its text \"" + past + "\" " + why, std::string(reader.catalogue().GetRefusal().utf8_str()));
        EXPECT_FALSE(reader.catalogue().GetXmlBudget().IsSpent());
    }

    // Texts let go by their reader, as a table's cells kept as documents.
    CZipReader reader(archive);
    reader.catalogue().SetXmlBudgetOfFile();
    std::unique_ptr<wxXmlNode> node = Attached(attachment, "text0.xml");
    for (size_t naming = 0; naming < fit + 4; ++naming) {
        std::unique_ptr<wxRichTextBuffer> buffer(reader.catalogue().GetRichTextEntry(node.get(), attachment));
        ASSERT_NE(nullptr, buffer);
        reader.catalogue().LetGoRichText(*buffer);
    }
    EXPECT_EQ(0u, reader.catalogue().GetTextObjects());
    EXPECT_TRUE(reader.catalogue().GetRefusal().empty());
}

// Texts whose XML the deflated bytes buy but whose paragraphs and runs they
// do not (lines of ten letters that deflate poorly, as many as a text may
// hold, in more texts than the floor holds) are stored by the writer, whose
// stored bytes buy them: each opens. Deflated, the text past the floor
// would be refused. A document beside them that its bytes buy stays
// deflated.
TEST(ZipCatalogue, TheWriterStoresTextsWhoseDeflatedBytesWouldNotBuyTheirParagraphsAndRuns) {
    int const texts = static_cast<int>(TextObjectsFloor / (2 * MaxRichTextParagraphs)) + 2;
    std::vector<std::string> documents;
    unsigned state = 145;
    for (int n = 0; n < texts; ++n) {
        std::string text = "<?xml version=\"1.0\"?><richtext><paragraphlayout>";
        for (size_t line = 0; line < MaxRichTextParagraphs; ++line) {
            text += "<paragraph><text>";
            for (int letter = 0; letter < 10; ++letter) {
                state = state * 1103515245u + 12345u;
                text += static_cast<char>('a' + (state >> 16) % 26);
            }
            text += "</text></paragraph>";
        }
        documents.push_back(text + "</paragraphlayout></richtext>");
    }
    std::string letters;
    for (int letter = 0; letter < 2000; ++letter) {
        state = state * 1103515245u + 12345u;
        letters += static_cast<char>('a' + (state >> 16) % 26);
    }
    auto write = [&documents, &letters](wxZipOutputStream& zip) {
        for (size_t n = 0; n < documents.size(); ++n) PutRaw(zip, "text" + std::to_string(n) + ".xml", documents[n]);
        PutRaw(zip, "doc.xml", "<project><title>" + letters + "</title></project>");
    };
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        write(zip);
        return true;
    });
    ASSERT_NE(nullptr, memory);
    std::string const stored = memory->TakeBytes();
    EXPECT_EQ(wxZIP_METHOD_DEFLATE, CZipReader(stored).catalogue().GetEntry(texts)->GetMethod());
    std::string const deflated = WriteZip([&](CZipResources&, wxZipOutputStream& zip) { write(zip); });
    // The XML alone would not have them stored.
    zuvo::SXmlLimits const budget = XmlBudgetOfFile(XmlEntryBytes(deflated));
    size_t bytes = 0;
    for (std::string const& document : documents) bytes += document.size();
    ASSERT_LE(bytes, budget.maxBytes);
    ASSERT_LE(texts * MaxRichTextParagraphs * 3 + texts * 4, budget.maxNodes);
    for (bool const isStored : {true, false}) {
        SCOPED_TRACE(isStored ? "stored" : "deflated");
        CZipReader reader(isStored ? stored : deflated);
        reader.catalogue().SetXmlBudgetOfFile();
        int read = 0;
        std::vector<std::unique_ptr<wxRichTextBuffer>> held;
        try {
            for (; read < texts; ++read) {
                EXPECT_EQ(isStored ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE,
                          reader.catalogue().GetEntry(read)->GetMethod());
                std::unique_ptr<wxXmlNode> node =
                    Attached("attachment-richtextbuffer", "text" + std::to_string(read) + ".xml");
                // Held, as a text element holds it.
                held.emplace_back(reader.catalogue().GetRichTextEntry(node.get(), "attachment-richtextbuffer"));
                ASSERT_NE(nullptr, held.back());
            }
        } catch (wxutil::CWXError const&) {
        }
        if (isStored) EXPECT_EQ(texts, read);
        else EXPECT_LT(read, texts);
        EXPECT_EQ(!isStored, reader.catalogue().GetRefusal().StartsWith("its text"));
    }
}

// The pictures of rich texts are kept as their bytes, not decoded, and take
// from the budget of the file's pictures once, however often a text holding
// them is read: a text holding a PNG of 8192 x 8192 with alpha, read twice,
// and six texts of 4,000 paragraphs beside it open as the writer wrote them,
// every text deflated (no picture takes room of the texts).
TEST(ZipCatalogue, ThePicturesOfTextsAreKeptAndCountOnceBesideTexts) {
    std::string const picture = "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>a</text>"
                                "<image imagetype=\"15\"><data>" +
                                picturetest::Hex(picturetest::RgbaPng(8192, 8192)) +
                                "</data></image></paragraph></paragraphlayout></richtext>";
    std::string const lines = "<?xml version=\"1.0\"?><richtext><paragraphlayout>" +
                              testsupport::Repeated("<paragraph><text>a</text></paragraph>", 4000) +
                              "</paragraphlayout></richtext>";
    int const texts = 6;
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        PutRaw(zip, "text0.xml", picture);
        for (int n = 1; n <= texts; ++n) PutRaw(zip, wxString::Format("text%d.xml", n), lines);
        return true;
    });
    ASSERT_NE(nullptr, memory);
    CZipReader reader(memory->TakeBytes());
    reader.catalogue().SetXmlBudgetOfFile();
    std::string const attachment = "attachment-richtextbuffer";
    std::vector<std::unique_ptr<wxRichTextBuffer>> held;
    for (int n : {0, 0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(n);
        std::unique_ptr<wxXmlNode> node = Attached(attachment, wxString::Format("text%d.xml", n));
        held.emplace_back(reader.catalogue().GetRichTextEntry(node.get(), attachment));
        ASSERT_NE(nullptr, held.back());
        EXPECT_EQ(wxZIP_METHOD_DEFLATE, reader.catalogue().FindEntry(wxString::Format("text%d.xml", n))->GetMethod());
    }
    EXPECT_EQ(8192ull * 8192ull, reader.catalogue().GetPictureBudget().GetTaken());
    PictureRef pictures[2];
    for (int copy = 0; copy < 2; ++copy) {
        auto* paragraph = dynamic_cast<wxRichTextCompositeObject*>(held[copy]->GetChild(0));
        ASSERT_NE(nullptr, paragraph);
        auto* image = dynamic_cast<CRichTextPicture*>(paragraph->GetChild(1));
        ASSERT_NE(nullptr, image);
        pictures[copy] = image->GetPicture();
        ASSERT_NE(nullptr, pictures[copy]);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(wxSize(8192, 8192), pictures[0]->GetSize());
    EXPECT_EQ(0, pictures[0]->GetDecodeCount());
}

// Rich texts of one form but for their runs, as a column's cells write them,
// beside runs that hold markup, references, quotes, blanks or a comment's
// marks: the writer counts the first of the form whole and the others as
// it (a build with checks counts each whole too and stops where the two
// differ), and writes each as given; each reads back as its text.
TEST(ZipCatalogue, TextsOfOneFormButForTheirRunsAreWrittenAsGiven) {
    struct SRun {
        char const* run;
        char const* text;
    } const runs[] = {
        {"Track 1", "Track 1"},
        {"Holiday 2001 - picture 00001.jpg", "Holiday 2001 - picture 00001.jpg"},
        {"a -- b", "a -- b"},
        {"\"  padded  \"", "  padded  "},
        {"\" \"", " "},
        {"a &amp; b &lt;c&gt;", "a & b <c>"},
        {"a'b", "a'b"},
        {"x]]y", "x]]y"},
        {"a</text><text>b", "ab"},
        {"Track 2", "Track 2"},
    };
    auto document = [](std::string const& run) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
               "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text fontsize=\"9\">" +
               run + "</text></paragraph></paragraphlayout></richtext>\n";
    };
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = WriteXmlZip([&](wxZipOutputStream& zip) {
        for (size_t i = 0; i < sizeof runs / sizeof runs[0]; ++i)
            PutRaw(zip, wxString::Format("text%zu.xml", i), document(runs[i].run));
        return true;
    });
    ASSERT_NE(nullptr, memory);
    CZipReader reader(memory->TakeBytes());
    reader.catalogue().SetXmlBudgetOfFile();
    for (size_t i = 0; i < sizeof runs / sizeof runs[0]; ++i) {
        SCOPED_TRACE(runs[i].run);
        std::vector<char> bytes;
        ASSERT_TRUE(reader.catalogue().ReadEntry(wxString::Format("text%zu.xml", i), bytes));
        EXPECT_EQ(document(runs[i].run), std::string(bytes.begin(), bytes.end()));
        wxRichTextBuffer text;
        ASSERT_TRUE(LoadRichTextXML(text, bytes.data(), bytes.size()));
        EXPECT_EQ(runs[i].text, std::string(text.GetText().utf8_str()));
    }
}

namespace {

// A scan as PNG: grey shades, or noise in colour.
std::string ScanPng(int width, int height, bool noisy) {
    wxImage image(width, height);
    unsigned state = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            unsigned char const grey = static_cast<unsigned char>((x / 7 + y / 5) % 200 + 40);
            if (noisy)
                image.SetRGB(x, y, static_cast<unsigned char>(state >> 24), static_cast<unsigned char>(state >> 16),
                             grey);
            else
                image.SetRGB(x, y, grey, grey, grey);
        }
    if (!noisy) image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_GREY);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

} // namespace

// A text's picture is kept as its bytes, and its text's entry deflated where
// that takes fewer bytes (hexadecimal text deflates to about half): a file of
// texts holding scans takes about the scans' own bytes, and reads back the
// same pixels.
TEST(ZipCatalogue, TextsHoldingScansAreDeflatedAndReadBackTheSame) {
    picturetest::InstallHandlers();
    std::vector<std::string> const all = {ScanPng(700, 990, false), ScanPng(1000, 900, true)};
    // Each alone, and both.
    for (std::vector<std::string> const& scans :
         {std::vector<std::string>{all[0]}, std::vector<std::string>{all[1]}, all}) {
        SCOPED_TRACE(scans.size() == 2 ? "both" : scans[0] == all[0] ? "grey" : "noisy");
        zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
        unsigned long long pictureBytes = 0;
        for (std::string const& scan : scans) {
            wxRichTextBuffer buffer;
            ASSERT_TRUE(LoadXml(buffer, ParagraphXml("<text>Scan</text><image imagetype=\"15\"><data>" +
                                                     picturetest::Hex(scan) + "</data></image>")));
            zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
            text->SetSize(SSize(100, 140));
            text->SetRichTextBuffer(buffer);
            document->Add(text.get());
            pictureBytes += scan.size();
        }
        std::string const saved = SavedZip(document.get());
        wxMemoryInputStream memory(saved.data(), saved.size());
        wxZipInputStream zip(memory);
        size_t texts = 0;
        while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
            if (!entry->GetName().StartsWith("text")) continue;
            ++texts;
            EXPECT_EQ(wxZIP_METHOD_DEFLATE, entry->GetMethod()) << entry->GetName();
            EXPECT_LT(entry->GetCompressedSize(), entry->GetSize() * 6 / 10) << entry->GetName();
        }
        EXPECT_EQ(scans.size(), texts);
        EXPECT_LE(saved.size(), 1.2 * pictureBytes + 4096);

        CZipReader reader(saved);
        wxXmlDocument xml;
        ASSERT_EQ(wxutil::XmlLoad::Loaded, reader.catalogue().LoadXmlEntry("project.xml", xml));
        zuvo::P<CGraphicDocument> opened = zuvo::newObj<CGraphicDocument>();
        opened->LoadFromXML(xml.GetRoot(), reader.catalogue());
        ASSERT_EQ(static_cast<int>(scans.size()), opened->GetItemCount());
        for (size_t n = 0; n < scans.size(); ++n) {
            auto* text = dynamic_cast<CGraphicText*>(opened->GetItem(static_cast<int>(n)).get());
            ASSERT_NE(nullptr, text);
            CRichTextPicture* picture = nullptr;
            wxRichTextObjectList const& paragraphs = text->GetRichTextBuffer()->GetChildren();
            for (auto p = paragraphs.GetFirst(); p; p = p->GetNext()) {
                auto* paragraph = dynamic_cast<wxRichTextParagraph*>(p->GetData());
                for (auto c = paragraph->GetChildren().GetFirst(); c && picture == nullptr; c = c->GetNext())
                    picture = dynamic_cast<CRichTextPicture*>(c->GetData());
            }
            ASSERT_NE(nullptr, picture);
            wxImage const expected = wxutil::DecodePicture(scans[n].data(), scans[n].size()).image;
            wxImage const read = picture->GetPicture()->GetWhole();
            ASSERT_EQ(expected.GetSize(), read.GetSize());
            EXPECT_EQ(0, std::memcmp(expected.GetData(), read.GetData(),
                                     static_cast<size_t>(expected.GetWidth()) * expected.GetHeight() * 3));
        }
    }
}
