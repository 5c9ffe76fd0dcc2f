// Scan conversion: value tables, byte layouts, the lazy line, the registry of
// factories and its errors, and the process-wide manager.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imaging_support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace imagingtest;

namespace {

// The converted lines of an image in the source format.
Lines convert(Lines const& lines, IRGBAPixelFormat const& source, IRGBAPixelFormat const& target) {
    // The image is scanned in its own format, which needs no converter, so the only conversion
    // here is the one done by the converter built by hand below.
    P<CRGBAImage> image = imageFromLines(lines, source);
    P<IImageScan> scan = image->tryStartScan(source);
    P<CRGBAImageScanConverter> converter = newObj<CRGBAImageScanConverter>(scan.get(), target);
    return readAll(*converter);
}

// The first pixel 1, 2, 3 is red, green, blue in memory order. In the target blue lies lowest, so
// it becomes 3, 2, 1, and the source's missing alpha is written as 255.
TEST(ScanConversion, SwapsRedAndBlueAndAddsFullAlpha) {
    EXPECT_EQ((Lines{{3, 2, 1, 255, 6, 5, 4, 255}, {9, 8, 7, 255, 0, 128, 255, 255}}),
              convert({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 255, 128, 0}}, rgb24(), bgra32()));
}

TEST(ScanConversion, DropsAlpha) {
    EXPECT_EQ((Lines{{1, 2, 3, 5, 6, 7}}), convert({{1, 2, 3, 4, 5, 6, 7, 8}}, rgba32(), rgb24()));
}

TEST(ScanConversion, SameFormatKeepsComponentsAndClearsSpareBits) {
    // Red, green and blue take bits 0 to 23 and no component owns the top byte. Equal formats must
    // therefore still go through the components: a plain byte copy would carry 0xAB and 0xCD into
    // the result, where 0 is expected.
    CRGBAPixelFormat const spare(32, 8, 0, 8, 8, 8, 16, 0, 0);
    EXPECT_EQ((Lines{{1, 2, 3, 0, 250, 251, 252, 0}}), convert({{1, 2, 3, 0xAB, 250, 251, 252, 0xCD}}, spare, spare));
    EXPECT_EQ((Lines{{1, 2, 3, 4}}), convert({{1, 2, 3, 4}}, bgra32(), bgra32()));
}

TEST(ScanConversion, WidensAndNarrowsComponents) {
    // Red of 5 bits at 0 in 16-bit pixels, green and blue absent, to 8 bits.
    CRGBAPixelFormat const red5(16, 5, 0, 0, 5, 0, 10, 0, 15);
    // Scaling goes by the largest values and drops the fraction. Widening 16 gives 16 * 255 / 31 =
    // 131.6, so 131. Narrowing 254 gives 254 * 31 / 255 = 30.9, so 30. Only the largest input
    // reaches the largest output.
    CRGBAPixelFormat const red8(8, 8, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ((Lines{{0, 8, 131, 255}}), convert({{0, 0, 1, 0, 16, 0, 31, 0}}, red5, red8));
    EXPECT_EQ((Lines{{15, 0, 30, 0, 31, 0}}), convert({{128, 254, 255}}, red8, red5));
    // A 1-bit alpha to 8 bits.
    CRGBAPixelFormat const alpha1(8, 0, 0, 0, 0, 0, 0, 1, 7);
    // Only bit 7 counts, so 0x80 and 0xFF both become 255, while 0x7F, with its seven lower bits
    // set, becomes 0.
    EXPECT_EQ((Lines{{0, 255, 255, 0}}), convert({{0x00, 0x80, 0xFF, 0x7F}}, alpha1, alpha8()));
    // Absent source colours become 0; an absent source alpha becomes full.
    CRGBAPixelFormat const nothing(8, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ((Lines{{0, 0, 0, 255, 0, 0, 0, 255}}), convert({{0x37, 0x7F}}, nothing, bgra32()));
    // The counterpart of the line above: a source that has alpha keeps its value, and only the
    // colours it lacks are filled with 0.
    EXPECT_EQ((Lines{{0, 0, 0, 0x37, 0, 0, 0, 0x7F}}), convert({{0x37, 0x7F}}, alpha8(), bgra32()));
}

// Runs all 16 combinations of 1 to 4 source bytes and 1 to 4 target bytes. Component widths are
// equal everywhere, so values must arrive unchanged and only positions differ. The offsets put
// components in different bytes, so a wrong shift or a swapped byte shows.
TEST(ScanConversion, EveryPairOfPixelSizes) {
    // Red 1 bit and alpha up to 7 bits fit every size; the other way round as well.
    CRGBAPixelFormat const formats[4] = {
        CRGBAPixelFormat(8, 1, 0, 0, 0, 0, 0, 7, 1),
        CRGBAPixelFormat(16, 1, 8, 0, 0, 0, 0, 7, 1),
        CRGBAPixelFormat(24, 1, 16, 0, 0, 0, 0, 7, 9),
        CRGBAPixelFormat(32, 1, 31, 0, 0, 0, 0, 7, 20),
    };
    // Pixel values: red set, alpha 0x55; red clear, alpha 0x7F.
    uint32_t const red[2] = {1, 0};
    uint32_t const alpha[2] = {0x55, 0x7F};
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
            // The loop variables are one less than the bytes per pixel, and each line holds two
            // pixels.
            Bytes source(2 * (s + 1));
            Bytes expected(2 * (t + 1));
            for (int i = 0; i < 2; ++i) {
                // For red 1 and alpha 0x55 the 8-bit pixel is 1 | 0xAA = 0xAB, the 16-bit one
                // 0x01AA and the 32-bit one 0x85500000. The operands are unsigned because red is
                // shifted up to bit 31 in the last format.
                uint32_t const in = (red[i] << formats[s].getRedOffset()) | (alpha[i] << formats[s].getAlphaOffset());
                uint32_t const out = (red[i] << formats[t].getRedOffset()) | (alpha[i] << formats[t].getAlphaOffset());
                // Pixels are stored with the lowest byte first, whatever the host's byte order:
                // 0x01AA becomes AA 01.
                for (int k = 0; k <= s; ++k) source[i * (s + 1) + k] = static_cast<unsigned char>(in >> (8 * k));
                for (int k = 0; k <= t; ++k) expected[i * (t + 1) + k] = static_cast<unsigned char>(out >> (8 * k));
            }
            EXPECT_EQ(Lines{expected}, convert({source}, formats[s], formats[t])) << s + 1 << " to " << t + 1 << " bytes";
        }
    }
}

TEST(ScanConversion, ComponentsOfEqualWidthShareATable) {
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), rgba32(), 0);
    P<IImageScan> scan = image->startScan(rgba32());
    P<CRGBAImageScanConverter> same = newObj<CRGBAImageScanConverter>(scan.get(), bgra32());
    // The tables are indexed 0 to 3 for red, green, blue and alpha. All four go from 8 to 8 bits
    // here, so one table serves them all.
    for (int c = 1; c < 4; ++c) EXPECT_EQ(same->getComponentTable(0), same->getComponentTable(c));
    // Entries are plain component values, not yet shifted to their place in the target pixel: red
    // sits at bit 16 of the target, yet entry i is i. That is what lets components at different
    // offsets share a table.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(static_cast<uint32_t>(i), same->getComponentTable(0)[i]);

    // Red 5 to 8 and blue 5 to 8 share; green 6 to 8 has its own; the missing
    // alpha has its own table of full values even though its widths match.
    CRGBAPixelFormat const rgb565(16, 5, 11, 6, 5, 5, 0, 0, 0);
    P<CRGBAImage> other = newObj<CRGBAImage>(CSize(1, 1), rgb565, 0);
    P<IImageScan> otherScan = other->startScan(rgb565);
    CRGBAPixelFormat const target(32, 8, 0, 8, 8, 8, 16, 0, 24);
    P<CRGBAImageScanConverter> mixed = newObj<CRGBAImageScanConverter>(otherScan.get(), target);
    EXPECT_EQ(mixed->getComponentTable(0), mixed->getComponentTable(2));
    EXPECT_NE(mixed->getComponentTable(0), mixed->getComponentTable(1));
    EXPECT_NE(mixed->getComponentTable(0), mixed->getComponentTable(3));
    // The target alpha has 0 bits as well, so its full value is 0. The test above compares table
    // addresses because the contents alone would not tell which rule made the table.
    EXPECT_EQ(0u, mixed->getComponentTable(3)[0]);
    // 63 is the last index for 6 source bits and 31 the last for 5. Both must reach the full 255.
    EXPECT_EQ(255u, mixed->getComponentTable(1)[63]);
    EXPECT_EQ(255u, mixed->getComponentTable(0)[31]);
}

TEST(ScanConversion, ConvertsEachLineOnceAndOnlyAfterAMove) {
    P<CRGBAImage> image = imageFromLines({{1, 2, 3}, {4, 5, 6}}, rgb24());
    P<IImageScan> scan = image->startScan(rgb24());
    P<CRGBAImageScanConverter> converter = newObj<CRGBAImageScanConverter>(scan.get(), bgra32());
    // The converter starts before its first line, as its source does, so nextLine has to be called
    // before the data means anything.
    EXPECT_EQ(-1, converter->getLineIndex());
    EXPECT_EQ(CRect(0, 0, 1, 2), converter->getScanRect());
    EXPECT_EQ(4, converter->getLineBytes(0));
    // Before the first line nothing is read.
    EXPECT_NE(nullptr, converter->getLineData(0));

    ASSERT_TRUE(converter->nextLine());
    EXPECT_EQ((Bytes{3, 2, 1, 255}), Bytes(converter->getLineData(0), converter->getLineData(0) + 4));
    // Changing the pixels does not show until the converter moves.
    image->getFirstLineRGBAData()[0] = 99;
    // A move by 0 lines is no move: the index stays 0 and the converted line is kept, so red,
    // third in the target, is still the old 1.
    EXPECT_EQ(0, converter->skipLines(0));
    EXPECT_EQ(1, converter->getLineData(0)[2]);
    converter->reset();
    ASSERT_TRUE(converter->nextLine());
    EXPECT_EQ(99, converter->getLineData(0)[2]);

    EXPECT_EQ(1, converter->skipLines(5));
    EXPECT_EQ(1, converter->getLineIndex());
    EXPECT_EQ(6, converter->getLineData(0)[0]);
    image->getFirstLineRGBAData()[image->getLineDistance()] = 77;
    EXPECT_FALSE(converter->nextLine());
    // Still the last converted line.
    EXPECT_EQ(4, converter->getLineData(0)[2]);

    // There is a single plane, number 0. Indices on either side of it are refused, and the
    // refusals leave the position alone.
    EXPECT_THROW(converter->getLineData(1), CInvalidArgError);
    EXPECT_THROW(converter->getLineBytes(-1), CInvalidArgError);
    EXPECT_EQ(1, converter->getLineIndex());
}

TEST(ScanConversion, ConverterKeepsItsSourceAndOwnFormat) {
    P<CRGBAImage> image = imageFromLines({{1, 2, 3}}, rgb24());
    P<IImageScan> scan = image->startScan(bgra32());
    // Drops the test's own reference. The scan has to keep what it reads from alive, or the read
    // below would touch freed pixels.
    image = nullptr;
    PCT<IPixelFormat> format = scan->getPixelFormat();
    EXPECT_EQ(bgra32(), *format);
    EXPECT_EQ((Lines{{3, 2, 1, 255}}), readAll(*scan));
}

TEST(ScanConversion, RGBAFactoryTakesOnlyFormatsItCanConvert) {
    P<CRGBAImageScanConverterFactory> factory = newObj<CRGBAImageScanConverterFactory>();
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), rgb24(), 0);
    P<IImageScan> scan = image->startScan(rgb24());
    P<CForeignPixelFormat> foreign = newObj<CForeignPixelFormat>();
    EXPECT_FALSE(factory->tryCreateConverter(scan, rgb24()).isNull());
    EXPECT_TRUE(factory->tryCreateConverter(scan, *foreign).isNull());
    EXPECT_TRUE(factory->tryCreateConverter(nullptr, rgb24()).isNull());

    // In order: 40 bits per pixel; 0 bits per pixel; a component of 17 bits although all fit into
    // 32; red at 30 reaching past bit 31; an offset of 40 on a green of no bits, so offsets count
    // even for absent components; a negative width.
    CRGBAPixelFormat const refused[] = {
        CRGBAPixelFormat(40, 8, 0, 8, 8, 8, 16, 8, 24),  CRGBAPixelFormat(0, 0, 0, 0, 0, 0, 0, 0, 0),
        CRGBAPixelFormat(32, 17, 0, 8, 17, 0, 0, 0, 0),  CRGBAPixelFormat(32, 8, 30, 0, 0, 0, 0, 0, 0),
        CRGBAPixelFormat(32, 8, 0, 0, 40, 0, 0, 0, 0),   CRGBAPixelFormat(32, 8, 0, 0, 0, 0, 0, -1, 0),
    };
    for (CRGBAPixelFormat const& format : refused) {
        EXPECT_TRUE(factory->tryCreateConverter(scan, format).isNull()) << utf8(format.toString());
        try {
            factory->createConverter(scan, format);
            ADD_FAILURE() << "no error for " << utf8(format.toString());
        } catch (CImageConversionError const& e) {
            // The detail ends with its own full stop inside the brackets and the outer text adds
            // another, hence the closing "'.).".
            EXPECT_EQ("Error converting image data (Cannot convert from '" + utf8(rgb24().toString()) + "' to '" +
                          utf8(format.toString()) + "'.).",
                      utf8(e.getText()));
        }
        // The constructor checks the format itself, so going round the factory does not let a
        // refused format in.
        EXPECT_THROW(newObj<CRGBAImageScanConverter>(scan.get(), format), CImageConversionError);
    }

    P<CListScan> foreignScan = newObj<CListScan>(Lines{{1}}, 1, foreign.get());
    EXPECT_TRUE(factory->tryCreateConverter(foreignScan, rgb24()).isNull());
    // Built directly, the converter meets a source format of another class and fails with a cast
    // error, not a conversion error. The factory has to find this out beforehand to be able to
    // answer null.
    EXPECT_THROW(newObj<CRGBAImageScanConverter>(foreignScan.get(), rgb24()), CCastError);
}

// A factory that delegates to the RGBA factory and remembers what it made.
class CRecordingFactory : public CObject, public virtual IImageScanConverterFactory {
public:
    PT<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat const& target) override {
        // Counts requests, also those that end in null, so a test can tell a factory that declined
        // from one that was never asked.
        ++asked;
        P<IImageScan> made = m_rgba->tryCreateConverter(source, target);
        last = made.get();
        return made;
    }
    // Neither counted nor recorded. The manager's createConverter is still seen to set last below,
    // which shows that it asks its factories through tryCreateConverter.
    PT<IImageScan> createConverter(IImageScan* source, IPixelFormat const& target) override {
        return m_rgba->createConverter(source, target);
    }

    int asked = 0;
    // Holds no reference and is meant only for comparing addresses; the scan may be gone by the
    // time it is read.
    IImageScan* last = nullptr;

private:
    P<CRGBAImageScanConverterFactory> m_rgba = newObj<CRGBAImageScanConverterFactory>();
};

TEST(ScanConverterManager, TheFactoryAddedLastAnswers) {
    P<CImageScanConverterManager> manager = newObj<CImageScanConverterManager>();
    P<CRecordingFactory> first = newObj<CRecordingFactory>();
    P<CRecordingFactory> second = newObj<CRecordingFactory>();
    manager->addConverterFactory(first);
    manager->addConverterFactory(second);
    // One reference is the test's, the other the manager's. The count of 1 after removal below
    // shows that the manager lets go again.
    EXPECT_EQ(2, first->getRefCount());
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), rgb24(), 0);
    P<IImageScan> scan = image->startScan(rgb24());

    P<IImageScan> made = manager->createConverter(scan, bgra32());
    EXPECT_EQ(second->last, made.get());
    EXPECT_EQ(0, first->asked);

    manager->removeConverterFactory(second);
    EXPECT_EQ(1, second->getRefCount());
    made = manager->tryCreateConverter(scan, bgra32());
    EXPECT_EQ(first->last, made.get());
    EXPECT_EQ(1, first->asked);

    // Removing what is not registered does nothing; a declining factory lets
    // the earlier one answer.
    manager->removeConverterFactory(second);
    // A manager is itself a factory, so it can be registered in another. This one is empty and was
    // added last, so it is asked first and declines, and the search goes on to the first factory.
    P<CImageScanConverterManager> declining = newObj<CImageScanConverterManager>();
    manager->addConverterFactory(declining);
    made = manager->createConverter(scan, bgra32());
    EXPECT_EQ(first->last, made.get());
    EXPECT_EQ(2, first->asked);
    EXPECT_THROW(manager->addConverterFactory(nullptr), CInvalidArgError);
}

// Finding no converter is null from tryCreateConverter but an error from createConverter. A null
// source is a different error, because the call itself is wrong.
TEST(ScanConverterManager, WithoutAConverterTheErrorNamesBothFormats) {
    P<CImageScanConverterManager> manager = newObj<CImageScanConverterManager>();
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), rgb24(), 0);
    P<IImageScan> scan = image->startScan(rgb24());
    EXPECT_TRUE(manager->tryCreateConverter(scan, bgra32()).isNull());
    try {
        manager->createConverter(scan, bgra32());
        FAIL() << "no error";
    } catch (CImageConversionError const& e) {
        EXPECT_EQ("Error", utf8(e.getType()));
        EXPECT_EQ("Error converting image data (No suitable converter could be created from 'RGBA pixel format "
                  "(bpp: 24, r: 8 bits at 0, g:8 bits at 8, b:8 bits at 16, a:0 bits at 0)' to 'RGBA pixel format "
                  "(bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)'.).",
                  utf8(e.getText()));
        // The copy must keep the class as well as the text, so that a handler for the conversion
        // error still matches it.
        PT<CException> clone = e.cloneException();
        EXPECT_NE(nullptr, dynamic_cast<CImageConversionError*>(clone.get()));
        EXPECT_EQ(utf8(e.getText()), utf8(clone->getText()));
    }
    EXPECT_THROW(manager->createConverter(nullptr, bgra32()), CInvalidArgError);
}

TEST(ScanConverterManager, ErrorTextsAreLocalised) {
    // Without a detail the sentence has no empty brackets.
    EXPECT_EQ("Error converting image data.", utf8(CImageConversionError().getText()));
    EXPECT_EQ("Error", utf8(CImageConversionError().getType()));
    EXPECT_EQ("Error converting image data (x).", utf8(CImageConversionError(String("x")).getText()));

    // The localizer is shared by the whole process, so texts set here would show up in later
    // tests. The message is therefore caught into a string, the localizer cleared, and only then
    // is anything compared.
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    localizer->setLocalString(String("zuvo.gui.CImageScanConverterManager.CreateConverterFailed"),
                              String("von %SOURCE% nach %DEST%"));
    localizer->setLocalString(String("zuvo.gui.CImageConversionError.Desc"), String("Bildfehler: %DETAILS%"));
    P<CImageScanConverterManager> manager = newObj<CImageScanConverterManager>();
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), alpha8(), 0);
    P<IImageScan> scan = image->startScan(alpha8());
    std::string text;
    try {
        // Source and target formats are equal, yet the empty manager still fails: it has no
        // shortcut for equal formats. The inner text fills %SOURCE% and %DEST% and then becomes
        // %DETAILS% of the outer one.
        manager->createConverter(scan, alpha8());
    } catch (CImageConversionError const& e) {
        text = utf8(e.getText());
    }
    localizer->clear();
    std::string const format = utf8(alpha8().toString());
    EXPECT_EQ("Bildfehler: von " + format + " nach " + format, text);
}

TEST(ScanConverterManager, GlobalManagerHoldsTheRGBAFactory) {
    P<IImageScanConverterManager> manager = IImageScanConverterManager::getGlobalInstance();
    ASSERT_FALSE(manager.isNull());
    EXPECT_NE(nullptr, dynamic_cast<CImageScanConverterManager*>(manager.get()));
    P<CRGBAImage> image = imageFromLines({{1, 2, 3}}, rgb24());
    P<IImageScan> scan = image->startScan(rgb24());
    P<IImageScan> converter = manager->createConverter(scan, bgra32());
    EXPECT_NE(nullptr, dynamic_cast<CRGBAImageScanConverter*>(converter.get()));
    EXPECT_EQ((Lines{{3, 2, 1, 255}}), readAll(*converter));
    P<CForeignPixelFormat> foreign = newObj<CForeignPixelFormat>();
    EXPECT_TRUE(manager->tryCreateConverter(scan, *foreign).isNull());

    // Every thread gets the one instance.
    std::vector<std::thread> threads;
    // The threads count into an atomic and the main thread compares only after joining them. The
    // instance already exists when they start, so this checks that it is shared, not how it is
    // created.
    std::atomic<int> same{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            if (IImageScanConverterManager::getGlobalInstance().get() == manager.get()) ++same;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(8, same.load());
}

} // namespace
