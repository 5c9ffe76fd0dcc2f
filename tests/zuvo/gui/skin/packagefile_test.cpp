// The description file as bytes: Latin-1 text, syntax errors with TinyXML's
// line, missing and oversized files; and whole package folders with images,
// loaded through the header into the skin manager.
#include <cstdio>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/AnimationCache.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"
#include "zuvo/gui/skin/AnimationLayer.h"
#include "zuvo/gui/skin/SkinManager.h"

#include "PackageTestSupport.h"

using namespace skintest;

namespace {

std::string const SyntaxLine3 =
    "<skinpackage>\n<skinset id='s'>\n<buttonskin id='b' x='1' x='2'/>\n</skinset>\n</skinpackage>\n";

// The line xmllint names in its first complaint about the file; -1 when it
// names none.
int xmllintLine(std::string const& file) {
    std::string output;
    // xmllint writes its complaints to stderr, so 2>&1 is needed to get them into the pipe. If the
    // pipe can't be opened, output stays empty and the result is -1.
    if (FILE* pipe = popen(("xmllint --noout '" + file + "' 2>&1").c_str(), "r")) {
        char buffer[512];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        pclose(pipe);
    }
    size_t const at = output.find(file + ":");
    if (at == std::string::npos) return -1;
    // A complaint starts with the path as it was given, as in "/x/skin.xml:3: parser error".
    // Skipping the path and its colon leaves "3: parser error", and atoi stops at the next colon,
    // giving 3.
    return std::atoi(output.c_str() + at + file.size() + 1);
}

}  // namespace

TEST(SkinPackageFile, BytesAreLatin1) {
    // E9 is one Latin-1 character, é, which is C3 A9 in UTF-8. The pair C3 AF would be ï in UTF-8,
    // but read byte by byte it becomes two characters whose UTF-8 form is C3 83 C2 AF. The third
    // lookup shows that the pair was not joined into one.
    P<CSkinPackage> package = readPackage(pkg("<skinset id='caf\xE9'/>\n<skinset id='na\xC3\xAF'/>\n"));
    EXPECT_TRUE(package->getSkinSet(str("caf\xC3\xA9")));          // é
    EXPECT_TRUE(package->getSkinSet(str("na\xC3\x83\xC2\xAF")));   // Ã¯
    EXPECT_TRUE(package->getSkinSet(str("na\xC3\xAF")).isNull());  // ï
}

TEST(SkinPackageFile, SyntaxErrorsCarryTinyXMLsLine) {
    std::string const folder = packageFolder("syntax3", SyntaxLine3.c_str());
    // Gives the 3 expected from the reader a second source. The tool has to be installed: without
    // it the helper returns -1 and this check fails.
    EXPECT_EQ(3, xmllintLine(folder + "/skin.xml"));
    EXPECT_EQ("XML syntax error in skin.xml, line 3", readError(SyntaxLine3));

    std::vector<std::pair<char const*, std::string> > const lineZero = {
        {"empty", ""},
        {"blank", "  \n\n"},
        {"comment only", "<!-- nothing -->\n"},
        {"declaration only", "<?xml version='1.0'?>\n"},
    };
    for (auto const& c : lineZero) EXPECT_EQ("XML syntax error in skin.xml, line 0", readError(c.second)) << c.first;
    // Only the first element is read.
    P<CSkinPackage> package =
        readPackage(pkg("<skinset id='s'/>\n") + "<skinpackage><skinset id='t'/></skinpackage>\n");
    EXPECT_TRUE(package->getSkinSet(str("s")));
    // A second root element raises no error here; its set is simply absent from the package.
    EXPECT_TRUE(package->getSkinSet(str("t")).isNull());
}

TEST(SkinPackageFile, MissingAndOversizedFiles) {
    // Null contents leave the folder without a skin.xml, so init has a place to look but no file
    // to open.
    std::string const empty = packageFolder("nofile", nullptr);
    P<IURI> uri = folderURI(empty);
    P<CHeaderStandIn> header = newObj<CHeaderStandIn>(uri.get());
    P<CSkinPackage> package = newObj<CSkinPackage>();
    EXPECT_THROW(package->init(header.get()), CFileNotFoundError);
    // The package must hand out its header even though init has just thrown.
    EXPECT_EQ(header.get(), P<ISkinPackageInfo>(package->getInfo()).get());

    // A header without a folder, and none at all.
    P<CHeaderStandIn> unread = newObj<CHeaderStandIn>(nullptr);
    // The two failures have different types: a header whose folder is null is an object in the
    // wrong state, while a null header is a bad argument.
    EXPECT_THROW(newObj<CSkinPackage>()->init(unread.get()), CInvalidObjectStateError);
    EXPECT_THROW(newObj<CSkinPackage>()->init(nullptr), CInvalidArgError);

    // Past the cap by a little: refused before anything is read.
    std::string big = pkg("<skinset id='s'/>\n");
    // Pads the text with blanks to exactly 17 * 1024 * 1024 = 17825792 bytes. Blanks after the
    // root element are legal XML, so the size is the one reason left for the error.
    big.append(17u * 1024u * 1024u - big.size(), ' ');
    std::string const folder = packageFolder("big", big.data(), big.size());
    uri = folderURI(folder);
    header = newObj<CHeaderStandIn>(uri.get());
    package = newObj<CSkinPackage>();
    EXPECT_THROW(package->init(header.get()), CFileCorruptedError);
    // The set stands at the very start of the file, so finding it here would mean that part of a
    // refused file had been read.
    EXPECT_TRUE(package->getSkinSet(str("s")).isNull());
}

namespace {

uint32_t crc32Of(std::string const& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // One step of the bitwise CRC-32 that PNG uses. 0u - (crc & 1u) is all ones when the low
        // bit is set and zero otherwise, so the constant is mixed in only for a set bit, without a
        // branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string be32(uint32_t v) {
    // Highest byte first, as PNG wants its numbers; each cast keeps the low eight bits. A width of
    // 30 becomes 00 00 00 1E.
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

std::string chunk(char const* type, std::string const& data) {
    // The checksum covers the type and the data, but the length counts the data alone. IEND
    // therefore has length 0 and still gets a checksum, made from its four letters.
    std::string const body = std::string(type) + data;
    return be32(static_cast<uint32_t>(data.size())) + body + be32(crc32Of(body));
}

// An opaque RGBA PNG of one colour, its image data in one stored deflate block.
std::string pngBytes(int width, int height) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with a filter byte, 0 for unfiltered. A 30 x 20 picture gives 20 * (1 +
        // 30 * 4) = 2420 bytes.
        raw += '\0';
        for (int x = 0; x < width; ++x) raw += std::string("\x20\x80\xE0\xFF", 4);
    }
    // Adler-32 over the uncompressed rows, which closes the zlib stream. The first sum starts at
    // 1, and both are kept below 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    // A stored block has a 16-bit length, so raw may hold at most 65535 bytes; larger pictures
    // would need several blocks.
    uint16_t const len = static_cast<uint16_t>(raw.size());
    std::string z = "\x78\x01";
    z += '\x01';
    // The length goes low byte first, followed by its complement in the same order. For 2420,
    // which is 0x0974, the four bytes are 74 09 8B F6.
    z += static_cast<char>(len & 0xFF);
    z += static_cast<char>(len >> 8);
    z += static_cast<char>(~len & 0xFF);
    z += static_cast<char>((~len >> 8) & 0xFF);
    z += raw + be32((b << 16) | a);
    std::string ihdr = be32(static_cast<uint32_t>(width)) + be32(static_cast<uint32_t>(height));
    // Eight bits per channel, colour type 6 for RGBA, then zeros for compression, filter and
    // interlace. The explicit count 5 is needed because a plain literal would end at the first
    // zero byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

// A one-pixel GIF.
std::string const GifBytes(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
    ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    35);

void writeFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The PNG and GIF loaders stand in the global image manager while a test runs.
class SkinPackageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The image manager is global, so whatever is added here is seen by the whole process
        // until TearDown removes the same two objects.
        IImageManager::getGlobalInstance()->addImageLoader(png);
        IImageManager::getGlobalInstance()->addImageLoader(gif);
    }
    void TearDown() override {
        IImageManager::getGlobalInstance()->removeImageLoader(gif);
        IImageManager::getGlobalInstance()->removeImageLoader(png);
    }

    // A folder with img/a.png (30 x 20), img/b.gif, broken.png and "skin.xml".
    std::string folderWith(std::string const& name, std::string const& body) {
        std::string const document =
            "<?xml version='1.0' encoding='ISO-8859-1'?>\n<skinpackage>\n"
            "<skininfo name='Sample'/>\n" +
            body + "</skinpackage>\n";
        std::string const folder = packageFolder(name, document.c_str());
        // The folder has to exist before the two images are written, since opening a stream for
        // writing creates no directories.
        mkdir((folder + "/img").c_str(), 0755);
        writeFile(folder + "/img/a.png", pngBytes(30, 20));
        writeFile(folder + "/img/b.gif", GifBytes);
        // The first 33 bytes are the signature and the whole IHDR chunk, and the cut falls nine
        // bytes into the IDAT data. The file still looks like a PNG of 30 x 20, but its image data
        // is cut short and followed by filler.
        writeFile(folder + "/broken.png", pngBytes(30, 20).substr(0, 50) + std::string(40, 'x'));
        return folder;
    }

    P<gui::format::mng::CMNGLoader> png = newObj<gui::format::mng::CMNGLoader>();
    P<CGIFImageLoader> gif = newObj<CGIFImageLoader>();
};

CAnimationLayer const* firstAnimationLayer(PT<IConstEnum> const& layers) {
    // The pointers own nothing, so the skin must outlive them. The result is null both for an
    // empty list and for a first layer of another kind.
    std::vector<ILayer const*> all = layersOf(layers);
    return all.empty() ? nullptr : dynamic_cast<CAnimationLayer const*>(all[0]);
}

}  // namespace

TEST_F(SkinPackageFolder, HeaderLoadsThePackageIntoTheManager) {
    std::string const folder =
        folderWith("complete",
                   "<skinset id='main'>\n"
                   "<buttonskin id='button'>\n<animlayer states='normal'><file uri='img/a.png'/></animlayer>\n"
                   "<animlayer states='hover'><file uri='img/b.gif' uriprop='ignored'/></animlayer>\n</buttonskin>\n"
                   "<fieldskin id='field'>\n<animlayer><file uri='img/../img/a.png'/></animlayer>\n</fieldskin>\n"
                   "<objectpos id='dialog' x='10' y='20'/>\n"
                   "</skinset>\n");
    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    info->init(*folderURI(folder));
    EXPECT_EQ("Sample", utf8(info->getName()));
    P<ISkinPackage> package = info->loadPackage();
    ASSERT_TRUE(package);
    // The cast brings both pointers to the same interface type, so the comparison is about object
    // identity.
    EXPECT_EQ(static_cast<ISkinPackageInfo*>(info.get()), P<ISkinPackageInfo>(package->getInfo()).get());
    EXPECT_NE(package.get(), P<ISkinPackage>(info->loadPackage()).get()) << "a new package every call";

    P<CSkinManager> manager = newObj<CSkinManager>();
    manager->setActiveSkinPackage(package.get());
    PCT<ISkinSet> set = manager->getSkinSet(str("main"));
    ASSERT_TRUE(set);
    EXPECT_TRUE(manager->getSkinSet(str("Main")).isNull());
    CPoint position;
    EXPECT_TRUE(set->getObjectPosition(str("dialog"), position));
    EXPECT_EQ(CPoint(10, 20), position);

    // The temporary reference ends with this statement. The raw pointer stays usable because the
    // package still holds the skin.
    IButtonSkin* button = dynamic_cast<IButtonSkin*>(P<ISkin>(set->getSkin(str("button"))).get());
    IFieldSkin* field = dynamic_cast<IFieldSkin*>(P<ISkin>(set->getSkin(str("field"))).get());
    ASSERT_TRUE(button && field);
    CAnimationLayer const* normal = firstAnimationLayer(button->getStateLayerEnum(0));
    CAnimationLayer const* hover = firstAnimationLayer(button->getStateLayerEnum(1));
    CAnimationLayer const* plain = firstAnimationLayer(field->getLayerEnum());
    ASSERT_TRUE(normal && hover && plain);
    PCT<IAnimation> a = normal->getFixedAnimation();
    ASSERT_TRUE(a);
    // The two skins spell the path differently, img/a.png and img/../img/a.png, and must still end
    // up with one shared object.
    EXPECT_EQ(a.get(), PCT<IAnimation>(plain->getFixedAnimation()).get()) << "one animation for one file";
    EXPECT_EQ(CSize(30, 20), a->getSize());
    PCT<IAnimation> b = hover->getFixedAnimation();
    ASSERT_TRUE(b);
    EXPECT_EQ(CSize(1, 1), b->getSize());
    EXPECT_EQ("", utf8(hover->getAnimationPropertyName())) << "uri wins over uriprop";
    EXPECT_TRUE(hover->getAnimationCache().isNull());
    manager->setActiveSkinPackage(nullptr);
}

TEST_F(SkinPackageFolder, ImageErrorsPassUnchanged) {
    std::string const folder =
        folderWith("broken",
                   "<skinset id='main'>\n<fieldskin id='f'>\n<animlayer><file uri='broken.png'/></animlayer>\n"
                   "</fieldskin>\n</skinset>\n");
    // What the loader says of the file when asked directly.
    P<CAnimationCache> cache = newObj<CAnimationCache>();
    cache->setBaseURI(*folderURI(folder));
    std::string expectedType;
    std::string expectedText;
    try {
        cache->getAnimation(*fileURI(folder + "/broken.png"));
    } catch (CException const& error) {
        expectedType = typeid(error).name();
        expectedText = utf8(error.getText());
    }
    // Without this guard a file that loaded normally would leave both pairs of strings empty, and
    // the comparisons at the end would pass without showing anything.
    ASSERT_FALSE(expectedType.empty()) << "the file must be broken";
    EXPECT_NE(typeid(CParseError).name(), expectedType);

    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    info->init(*folderURI(folder));
    std::string type;
    std::string text;
    try {
        info->loadPackage();
    } catch (CException const& error) {
        type = typeid(error).name();
        text = utf8(error.getText());
    }
    // typeid on the caught reference names the thrown class itself, so an error wrapped in another
    // type would show up here even if its text were the same.
    EXPECT_EQ(expectedType, type);
    EXPECT_EQ(expectedText, text);

    folderWith("missing",
               "<skinset id='m'>\n<fieldskin id='f'>\n<animlayer><file uri='img/none.png'/></animlayer>\n"
               "</fieldskin>\n</skinset>\n");
    info = newObj<CSkinPackageInfo>();
    // init passes because the header is valid; the absent image is met only when the package is
    // loaded.
    info->init(*folderURI(scratchFolder() + "/missing"));
    EXPECT_THROW(info->loadPackage(), CFileNotFoundError);
    // A URI the parser refuses.
    folderWith("baduri",
               "<skinset id='m'>\n<fieldskin id='f'>\n<animlayer>\n<file uri='http://host:port/a.png'/></animlayer>\n"
               "</fieldskin>\n</skinset>\n");
    info = newObj<CSkinPackageInfo>();
    info->init(*folderURI(scratchFolder() + "/baduri"));
    EXPECT_EQ("Invalid XML attribute in skin.xml, line 7, element file: uri",
              parseErrorOf([&] { info->loadPackage(); }));
}
