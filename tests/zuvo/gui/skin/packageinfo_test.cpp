// The package header: "skin.xml" fixtures in a temporary folder, read through
// the stream manager.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"

#include "SkinTestSupport.h"

using namespace zuvo;
using namespace zuvo::gui::skin;
using namespace skintest;

namespace {

// The info of a folder holding the bytes as "skin.xml".
P<CSkinPackageInfo> infoOf(std::string const& name, std::string const& bytes) {
    // The size is passed along so that the bytes are written by count and not up to the first zero
    // byte.
    std::string const folder = packageFolder(name, bytes.data(), bytes.size());
    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    // An exception from init leaves through this function, which is how initError gets to see it.
    info->init(*folderURI(folder));
    return info;
}

std::string initError(std::string const& name, std::string const& bytes) {
    return parseErrorOf([&] { infoOf(name, bytes); });
}

} // namespace

TEST(SkinPackageInfo, AllSixAttributes) {
    std::string const folder = packageFolder(
        "full",
        "<?xml version='1.0'?>\n<skinpackage>\n  <skininfo name='Night' version='1.2' copyright='(c) Them'\n"
        "   author='Ann' website='http://example.org/' image='img/logo.png'/>\n</skinpackage>\n");
    P<IURI> uri = folderURI(folder);
    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    // Before init there is no folder, and the getter answers with null instead of throwing.
    EXPECT_TRUE(info->getSourceURI().isNull());
    info->init(*uri);
    EXPECT_EQ("Night", utf8(info->getName()));
    EXPECT_EQ("1.2", utf8(info->getVersion()));
    EXPECT_EQ("(c) Them", utf8(info->getCopyright()));
    EXPECT_EQ("Ann", utf8(info->getAuthor()));
    EXPECT_EQ("http://example.org/", utf8(info->getWebsite()));
    P<IURI> source = info->getSourceURI();
    ASSERT_FALSE(source.isNull());
    EXPECT_EQ(utf8(uri->toString()), utf8(source->toString()));
    // Same text but another object, so changing the URI passed to init later cannot move the
    // header's folder.
    EXPECT_NE(uri.get(), source.get()) << "a copy of the folder";
    P<IURI> image = info->getImageURI();
    ASSERT_FALSE(image.isNull());
    // The image attribute is relative, and is resolved against the package folder.
    P<IURI> expected = fileURI(folder + "/img/logo.png");
    EXPECT_EQ(utf8(expected->toString()), utf8(image->toString()));
    EXPECT_EQ("skin.xml", utf8(info->getParseFile()));
}

TEST(SkinPackageInfo, OnlyTheNameAndEmptyName) {
    P<CSkinPackageInfo> info = infoOf("nameonly", "<skinpackage><skininfo name='A'/></skinpackage>");
    EXPECT_EQ("A", utf8(info->getName()));
    // An attribute that is absent gives a null string, while one that is present but empty gives
    // an empty string that is not null. Callers can tell the two apart, and both halves of this
    // test depend on it.
    for (String const& text : {info->getVersion(), info->getCopyright(), info->getAuthor(), info->getWebsite()}) {
        EXPECT_TRUE(text->isNull());
    }
    EXPECT_TRUE(info->getImageURI().isNull());

    P<CSkinPackageInfo> empty = infoOf("emptyname", "<skinpackage><skininfo name='' author=''/></skinpackage>");
    EXPECT_FALSE(empty->getName()->isNull());
    EXPECT_TRUE(empty->getName()->isEmpty());
    EXPECT_FALSE(empty->getAuthor()->isNull());
}

TEST(SkinPackageInfo, WhichHeaderCounts) {
    P<CSkinPackageInfo> first =
        infoOf("twoinfos", "<skinpackage><skininfo name='first'/><skininfo name='second'/></skinpackage>");
    // With two skininfo elements the first one counts and the second is no error.
    EXPECT_EQ("first", utf8(first->getName()));
    // A skininfo below another element is not searched for. The error then carries the line of the
    // root, as no skininfo was found to point at.
    EXPECT_EQ("XML error in skin.xml, line 1: element skininfo not defined",
              initError("nested", "<skinpackage><skinset><skininfo name='deep'/></skinset></skinpackage>"));
}

TEST(SkinPackageInfo, Latin1Reading) {
    P<CSkinPackageInfo> latin1 = infoOf("latin1", "<skinpackage><skininfo name='Caf\xE9'/></skinpackage>");
    // Neither document declares an encoding. The single byte E9 is one character, so the name has
    // the four characters of Café; the two-byte form below gives five.
    EXPECT_EQ(4, latin1->getName()->getLength());
    EXPECT_EQ("Caf\xC3\xA9", utf8(latin1->getName()));
    P<CSkinPackageInfo> utf = infoOf("utf8", "<skinpackage><skininfo name='Caf\xC3\xA9'/></skinpackage>");
    EXPECT_EQ(5, utf->getName()->getLength()) << "two characters for the two bytes";
    EXPECT_EQ("Caf\xC3\x83\xC2\xA9", utf8(utf->getName()));
}

TEST(SkinPackageInfo, Failures) {
    // The name serves twice, as the folder to create and as the label in a failure message, so
    // each case needs its own.
    struct SCase {
        char const* name;
        std::string bytes;
        char const* error;
    };
    SCase const cases[] = {
        {"noname", "<skinpackage>\n<skininfo version='1'/></skinpackage>",
         "Missing XML attribute in skin.xml, line 2, element skininfo: name"},
        {"root", "<Skinpackage><skininfo name='x'/></Skinpackage>",
         "Unexpected XML element in skin.xml, line 1: Skinpackage"},
        {"noinfo", "<skinpackage>\n</skinpackage>", "XML error in skin.xml, line 1: element skininfo not defined"},
        {"badport", "<skinpackage>\n\n<skininfo name='x' image='http://host:port/a.png'/></skinpackage>",
         "Invalid XML attribute in skin.xml, line 3, element skininfo: image"},
        {"badattr", "<skinpackage>\n<skininfo name='x'\n  version='1' version='2'/>\n</skinpackage>",
         "XML syntax error in skin.xml, line 3"},
        {"empty", "", "XML syntax error in skin.xml, line 0"},
        {"bom", "\xEF\xBB\xBF<skinpackage><skininfo name='x'/></skinpackage>", "XML syntax error in skin.xml, line 0"},
        {"noelement", "<?xml version='1.0'?>\n<!-- nothing -->\n", "XML syntax error in skin.xml, line 0"},
    };
    for (SCase const& c : cases) EXPECT_EQ(c.error, initError(c.name, c.bytes)) << c.name;
}

TEST(SkinPackageInfo, SyntaxLineIsTheOneXmllintReports) {
    std::string const bytes = "<skinpackage>\n<skininfo name='x'\n  version='1' version='2'/>\n</skinpackage>";
    std::string const folder = packageFolder("xmllint", bytes.data());
    // Joins stderr to the pipe, where the complaints are, and keeps the first line, since later
    // ones may repeat or follow from it.
    std::string const command = "xmllint --noout " + folder + "/skin.xml 2>&1 | head -1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[512] = {0};
    char* got = fgets(line, sizeof line, pipe);
    // Closed before the assertion, because a failing ASSERT returns at once and would leave the
    // pipe open.
    pclose(pipe);
    ASSERT_TRUE(got);
    EXPECT_NE(std::string::npos, std::string(line).find("skin.xml:3:")) << line;
    EXPECT_EQ("XML syntax error in skin.xml, line 3", initError("xmllint2", bytes));
}

TEST(SkinPackageInfo, StreamErrorsPassUnchanged) {
    std::string const folder = packageFolder("nofile", nullptr);
    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    EXPECT_THROW(info->init(*folderURI(folder)), CFileNotFoundError);

    // 17 MiB: refused before anything is read, so no parse error.
    std::string const big = packageFolder("big", nullptr);
    // truncate needs an existing file, so an empty one is made first and then stretched. The added
    // part reads as zero bytes, and nothing near 17 MiB has to be written by hand.
    FILE* file = fopen((big + "/skin.xml").c_str(), "w");
    ASSERT_TRUE(file);
    fclose(file);
    ASSERT_EQ(0, truncate((big + "/skin.xml").c_str(), 17L * 1024 * 1024));
    P<CSkinPackageInfo> large = newObj<CSkinPackageInfo>();
    EXPECT_THROW(large->init(*folderURI(big)), CFileCorruptedError);
    // A refused file leaves the name empty.
    EXPECT_TRUE(large->getName()->isEmpty());
}

TEST(SkinPackageInfo, ParseXMLDataAlone) {
    std::string const folder = packageFolder("data", "<skinpackage><skininfo name='unused'/></skinpackage>");
    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    info->init(*folderURI(folder));
    // Parses text directly, without the file, and replaces the name read by init. The folder from
    // init stays in force, which is why x.png can be resolved below. The text is already made of
    // characters, so é needs no Latin-1 step.
    info->parseXMLData(String(L"<skinpackage><skininfo name='\u00e9t\u00e9' image='x.png'/></skinpackage>"));
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", utf8(info->getName()));
    P<IURI> image = info->getImageURI();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(utf8(fileURI(folder + "/x.png")->toString()), utf8(image->toString()));
}
