// The paper formats the program ships in data/data/formats.xml, read through
// the formats database: they load, every target finds a standard format on
// A4 and on US Letter, the measures are those of the real cases, every item
// lies on its paper within the printers' margins without touching another,
// and the user's saves never take them along.
#include <cstdlib>
#include <memory>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/paper.h>
#include <wx/xml/xml.h>

#include "FormatFiles.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetItemFormats.h"
#include "support/build_paths.h"

using formattest::CFolder;
using formattest::ReadFile;
using formattest::WriteFile;
using slv::CDocumentFormat;
using slv::CFormatsManager;
using slv::CSheetFormat;
using slv::CSheetItemFormat;

namespace {

// The smallest distance from the paper's edge that common printers print to.
double const MinMargin = 3.0;

std::string const ShippedFolder = buildpaths::sourceDir() + "/data/data";
std::string const ShippedFile = ShippedFolder + "/formats.xml";

slv::TargetType const Targets[] = {slv::TargetTypeDVDCase,   slv::TargetTypeBooklet,    slv::TargetTypeSlimCase,
                                   slv::TargetTypeJewelCase, slv::TargetTypeBluRayCase, slv::TargetTypeDisc};
wxPaperSize const Papers[] = {wxPAPER_A4, wxPAPER_LETTER};

// A database started as the program starts it: the user's folder, then the
// shipped data folder.
zuvo::P<CFormatsManager> StartedWith(std::string const& userFolder) {
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    m->Init(wxFileName::DirName(ShippedFolder), wxFileName::DirName(userFolder));
    return m;
}

std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

std::string Id(CDocumentFormat const* format) {
    return utf8(format->GetId());
}

// The page as printed: the portrait size, turned for landscape.
graphics::SRect PageRect(CSheetFormat const* sheet) {
    return sheet->GetOrientation() == wxLANDSCAPE ? graphics::SRect(0, 0, sheet->GetHeight(), sheet->GetWidth())
                                                  : graphics::SRect(0, 0, sheet->GetWidth(), sheet->GetHeight());
}

// The item's place on the sheet, its background overlap included.
graphics::SRect PlaceOnSheet(CSheetItemFormat const* item) {
    graphics::SRect r = item->GetBoundingRect();
    r.x += item->GetLeftDistance();
    r.y += item->GetTopDistance();
    return r;
}

// The shapes the item must not share with another, in sheet coordinates.
zuvo::P<graphics::CGraphicDocument> CollisionOnSheet(CSheetItemFormat* item) {
    zuvo::P<graphics::CGraphicDocument> doc = zuvo::newObj<graphics::CGraphicDocument>();
    item->GetCollision(doc.get());
    doc->ApplyMatrix(graphics::Translate(item->GetLeftDistance(), item->GetTopDistance()));
    return doc;
}

bool RectsOverlap(graphics::SRect const& a, graphics::SRect const& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Faults of one sheet: items off the paper or nearer its edge than the
// margin, and pairs of items whose shapes meet.
std::vector<std::string> SheetFaults(CSheetFormat const* sheet) {
    std::vector<std::string> faults;
    graphics::SRect const page = PageRect(sheet);
    for (int i = 0; i < sheet->GetItemCount(); ++i) {
        graphics::SRect const r = PlaceOnSheet(sheet->GetItem(i).get());
        double const margin = std::min(std::min(r.x, r.y), std::min(page.width - r.x - r.width,
                                                                     page.height - r.y - r.height));
        if (margin < MinMargin - 1e-9) faults.push_back("item " + std::to_string(i) + " margin " + std::to_string(margin));
    }
    for (int i = 0; i < sheet->GetItemCount(); ++i)
        for (int j = i + 1; j < sheet->GetItemCount(); ++j) {
            zuvo::P<CSheetItemFormat> a = sheet->GetItem(i);
            zuvo::P<CSheetItemFormat> b = sheet->GetItem(j);
            if (CollisionOnSheet(a.get())->CollidesWith(CollisionOnSheet(b.get()).get()) ||
                RectsOverlap(PlaceOnSheet(a.get()), PlaceOnSheet(b.get())))
                faults.push_back("items " + std::to_string(i) + " and " + std::to_string(j) + " overlap");
        }
    return faults;
}

// Real-world measures in mm, as ranges: the printed part's width and height,
// the fold (spine or page) width and, for discs, the inner diameter.
struct SRange {
    double low, high;
    bool Has(double v) const { return v >= low - 1e-9 && v <= high + 1e-9; }
};
struct SMeasures {
    SRange width, height, fold, inner;
};

SMeasures RealMeasures(CSheetItemFormat const* item) {
    SRange const none{0, 0};
    switch (item->GetType()) {
    case slv::ItemTypeDVDCase: return {{272, 274}, {182, 184}, {13, 15}, none};
    // A folded leaf of two pages side by side, each about 120 × 180 mm.
    case slv::ItemTypeBooklet:
        return item->GetFolded() ? SMeasures{{236, 260}, {178, 183}, {118, 130}, none}
                                 : SMeasures{{118, 130}, {178, 183}, none, none};
    case slv::ItemTypeSlimCase: return {{120, 121}, {120, 121}, none, none};
    case slv::ItemTypeJewelCaseFront: return {{120, 121}, {120, 121}, none, none};
    case slv::ItemTypeJewelCaseBack: return {{150, 151}, {117, 118}, {6, 7}, none};
    case slv::ItemTypeBluRayCase: return {{270, 275}, {148, 150}, {10, 15}, none};
    case slv::ItemTypeDisc: return {{116, 118}, {116, 118}, none, {15, 46}};
    }
    return {none, none, none, none};
}

class BuiltInFormats : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wxFileName::FileExists(ShippedFile)) << ShippedFile;
        m_user.reset(new CFolder("builtin-formats"));
        m_formats = StartedWith(m_user->path());
        ASSERT_GT(m_formats->GetCount(), 0);
    }
    std::vector<CDocumentFormat*> All() const {
        std::vector<CDocumentFormat*> all;
        for (int i = 0; i < m_formats->GetCount(); ++i) all.push_back(m_formats->GetItem(i).get());
        return all;
    }

    std::unique_ptr<CFolder> m_user;
    zuvo::P<CFormatsManager> m_formats;
};

} // namespace

// The file is well-formed, and the database takes every format in it as a
// read-only, standard format with a unique id and a name.
TEST_F(BuiltInFormats, ShippedFileLoadsWholeAndReadOnly) {
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(ShippedFile, "UTF-8"));
    int elements = 0;
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE) ++elements;
    EXPECT_EQ(m_formats->GetCount(), elements);
    EXPECT_EQ(m_formats->GetBuiltInFile().GetFullPath(), wxString(ShippedFile));
    EXPECT_EQ(graphicstest::runTool({"xmllint", "--noout", ShippedFile}), 0);

    std::set<std::string> ids;
    for (CDocumentFormat* format : All()) {
        SCOPED_TRACE(Id(format));
        EXPECT_TRUE(format->IsReadonly());
        EXPECT_TRUE(format->IsStandard());
        EXPECT_FALSE(format->IsDefault());
        EXPECT_FALSE(format->IsTemporary());
        EXPECT_FALSE(format->GetName().empty());
        EXPECT_TRUE(format->GetVendor().empty());
        EXPECT_TRUE(ids.insert(utf8(format->GetId().Lower())).second) << "id taken twice";
        EXPECT_EQ(m_formats->FindFormat(format->GetId()), format);
        ASSERT_GE(format->GetSheetCount(), 1);
        for (int s = 0; s < format->GetSheetCount(); ++s) EXPECT_GT(format->GetSheet(s)->GetItemCount(), 0);
    }
}

// Written back by the program's own writer, the formats give the very bytes
// of the shipped file: its attributes, their order and its numbers are the
// ones the loader and the writer use.
TEST_F(BuiltInFormats, WriterReproducesTheShippedFile) {
    CFolder folder("builtin-formats");
    zuvo::P<CFormatsManager> m = zuvo::newObj<CFormatsManager>();
    m->Init(wxFileName::DirName(folder.file("none")), wxFileName::DirName(folder.path()));
    m->Load(wxFileName(ShippedFile), false);
    ASSERT_EQ(m->GetCount(), m_formats->GetCount());
    m->Save();
    EXPECT_EQ(ReadFile(folder.file("formats.xml")), ReadFile(ShippedFile));
}

// The generator under tools/ writes the committed file.
TEST_F(BuiltInFormats, GeneratorWritesTheCommittedFile) {
    CFolder folder("builtin-formats");
    ASSERT_EQ(graphicstest::runTool({"python3", buildpaths::sourceDir() + "/tools/formats/make_formats.py",
                                     folder.file("formats.xml")}),
              0);
    EXPECT_TRUE(ReadFile(folder.file("formats.xml")) == ReadFile(ShippedFile))
        << "data/data/formats.xml is not what tools/formats/make_formats.py writes";
}

// Every target gets a standard plain-paper format on both paper sizes; its
// sheets are of that paper, it holds every printed part of the target and
// nothing that does not belong to it.
TEST_F(BuiltInFormats, EveryTargetHasAStandardFormatOnA4AndLetter) {
    for (wxPaperSize paper : Papers)
        for (slv::TargetType target : Targets) {
            SCOPED_TRACE(utf8(slv::TargetTypeToXml(target)) + (paper == wxPAPER_A4 ? " A4" : " Letter"));
            CDocumentFormat* format = m_formats->FindDefaultOrStandardFormat(target, paper);
            ASSERT_NE(format, nullptr);
            EXPECT_TRUE(format->IsUseableForTarget(target));
            EXPECT_EQ(format->GetMediaType(), slv::MediaTypePaper);
            EXPECT_TRUE(slv::MediaTypeValidForTarget(format->GetMediaType(), target));
            wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(paper);
            ASSERT_NE(type, nullptr);
            for (int s = 0; s < format->GetSheetCount(); ++s) {
                zuvo::P<CSheetFormat> sheet = format->GetSheet(s);
                EXPECT_EQ(sheet->GetPaperFormat(), paper);
                EXPECT_NEAR(sheet->GetWidth(), type->GetWidth() / 10.0, 0.05);
                EXPECT_NEAR(sheet->GetHeight(), type->GetHeight() / 10.0, 0.05);
                for (int i = 0; i < sheet->GetItemCount(); ++i)
                    EXPECT_TRUE(slv::ItemTypeValidForTarget(sheet->GetItem(i)->GetType(), target,
                                                           format->GetMediaType()));
            }
            for (int t = slv::ItemTypeDVDCase; t <= slv::ItemTypeBluRayCase; ++t) {
                slv::ItemType const item = static_cast<slv::ItemType>(t);
                EXPECT_TRUE(!slv::ItemTypeFitToTarget(item, target) || format->HasItem(item))
                    << utf8(slv::ItemTypeToXml(item));
            }
        }
}

// The disc target also finds a format that prints on the disc itself, on
// each paper size; the disc's own proposal stays the paper label.
TEST_F(BuiltInFormats, DiscTargetAlsoHasAPrintableDiscFormat) {
    for (wxPaperSize paper : Papers) {
        CDocumentFormat* onDisc = nullptr;
        for (CDocumentFormat* format : All())
            if (format->GetMediaType() == slv::MediaTypeDisc && format->GetSheet(0)->GetPaperFormat() == paper)
                onDisc = format;
        ASSERT_NE(onDisc, nullptr);
        EXPECT_TRUE(onDisc->IsUseableForTarget(slv::TargetTypeDisc));
        for (slv::TargetType target : Targets)
            EXPECT_EQ(onDisc->IsUseableForTarget(target), target == slv::TargetTypeDisc) << target;
        ASSERT_EQ(onDisc->GetSheet(0)->GetItemCount(), 1);
        EXPECT_EQ(onDisc->GetSheet(0)->GetItem(0)->GetType(), slv::ItemTypeDisc);
        EXPECT_NE(m_formats->FindDefaultOrStandardFormat(slv::TargetTypeDisc, paper), onDisc);
    }
}

// Each item has the size of the real printed part, and measures the format
// editor would accept: folds narrower than the item, a disc's centre at most
// 0.8 of its diameter, no negative overlap.
TEST_F(BuiltInFormats, ItemsHaveRealWorldMeasures) {
    std::map<slv::ItemType, int> seen;
    for (CDocumentFormat* format : All())
        for (int s = 0; s < format->GetSheetCount(); ++s) {
            zuvo::P<CSheetFormat> sheet = format->GetSheet(s);
            for (int i = 0; i < sheet->GetItemCount(); ++i) {
                zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
                SCOPED_TRACE(Id(format) + " item " + std::to_string(i));
                ++seen[item->GetType()];
                SMeasures const real = RealMeasures(item.get());
                EXPECT_TRUE(real.width.Has(item->GetWidth())) << item->GetWidth();
                EXPECT_TRUE(real.height.Has(item->GetHeight())) << item->GetHeight();
                EXPECT_GE(item->GetBackgroundOverlap(), 0);
                if (item->GetType() == slv::ItemTypeDisc) {
                    EXPECT_DOUBLE_EQ(item->GetWidth(), item->GetHeight());
                    EXPECT_TRUE(real.inner.Has(item->GetInnerDiameter())) << item->GetInnerDiameter();
                    EXPECT_LE(item->GetInnerDiameter(), 0.8 * item->GetWidth());
                } else {
                    EXPECT_TRUE(real.fold.Has(item->GetWidthFold())) << item->GetWidthFold();
                    EXPECT_LT(item->GetFoldCount() * item->GetWidthFold(), item->GetWidth());
                }
                if (item->GetFolded()) {
                    EXPECT_TRUE(item->IsFoldable());
                    EXPECT_DOUBLE_EQ(item->GetWidthFold() * 2, item->GetWidth());
                }
            }
        }
    // Every kind of printed part is there.
    EXPECT_EQ(seen.size(), 7u);
}

// Every item lies on its paper, no nearer its edge than the margin printers
// keep, and no two items of a sheet meet.
TEST_F(BuiltInFormats, ItemsLieWithinTheMarginsAndApart) {
    for (CDocumentFormat* format : All())
        for (int s = 0; s < format->GetSheetCount(); ++s)
            EXPECT_EQ(SheetFaults(format->GetSheet(s).get()), std::vector<std::string>()) << Id(format);
}

// The sheet check above sees what it looks for: an item over the edge, one
// too near it and two discs that meet are reported.
TEST(BuiltInFormatsCheck, SheetFaultsAreFound) {
    zuvo::P<CSheetFormat> sheet = zuvo::newObj<CSheetFormat>();
    sheet->SetOrientation(wxLANDSCAPE);
    zuvo::P<CSheetItemFormat> dvd = CSheetItemFormat::NewInstance(slv::ItemTypeDVDCase);
    dvd->SetLeftDistance(12);
    dvd->SetTopDistance(13.5);
    sheet->Add(dvd.get());
    EXPECT_TRUE(SheetFaults(sheet.get()).empty());
    sheet->SetOrientation(wxPORTRAIT);
    EXPECT_EQ(SheetFaults(sheet.get()).size(), 1u);

    zuvo::P<CSheetFormat> discs = zuvo::newObj<CSheetFormat>();
    for (double top : {10.0, 120.0, 240.0}) {
        zuvo::P<CSheetItemFormat> disc = CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
        disc->SetLeftDistance(2);
        disc->SetTopDistance(top);
        discs->Add(disc.get());
    }
    EXPECT_EQ(SheetFaults(discs.get()),
              (std::vector<std::string>{"item 0 margin 2.000000", "item 1 margin 2.000000", "item 2 margin -60.000000",
                                        "items 0 and 1 overlap"}));
}

// Saving the user's formats writes none of the built-in ones, also after the
// user flagged one as default, and leaves the shipped file as it was.
TEST_F(BuiltInFormats, UserSaveNeverWritesBuiltInFormats) {
    std::string const shipped = ReadFile(ShippedFile);
    CFolder folder("builtin-formats");
    WriteFile(folder.file("formats.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\">\n"
              " <format id=\"Ann.1\" name=\"Mine\" media-type=\"label\">\n"
              "  <sheet orientation=\"Portrait\" wx-format=\"3\" width=\"210\" height=\"297\">\n"
              "   <item type=\"disc\" top-distance=\"20\" left-distance=\"20\" width=\"117\" height=\"117\" "
              "inner-diameter=\"41\" background-overlap=\"0\"/>\n"
              "  </sheet>\n </format>\n</formats>\n");
    zuvo::P<CFormatsManager> m = StartedWith(folder.path());
    ASSERT_EQ(m->GetCount(), m_formats->GetCount() + 1);
    EXPECT_EQ(m->GetItem(0)->GetId(), "Ann.1");
    EXPECT_FALSE(m->GetItem(0)->IsReadonly());
    m->FindDefaultOrStandardFormat(slv::TargetTypeJewelCase, wxPAPER_A4)->SetDefault(true);
    zuvo::P<CDocumentFormat> added = zuvo::newObj<CDocumentFormat>();
    added->SetId(m->GetNextId());
    added->SetName("Added");
    m->AddFormat(added.get());
    m->Save();

    zuvo::P<CFormatsManager> user = zuvo::newObj<CFormatsManager>();
    user->Load(wxFileName(folder.file("formats.xml")), false);
    ASSERT_EQ(user->GetCount(), 2);
    EXPECT_EQ(user->GetItem(0)->GetId(), "Ann.1");
    EXPECT_EQ(user->GetItem(1)->GetId(), added->GetId());
    std::string const written = ReadFile(folder.file("formats.xml"));
    for (CDocumentFormat* format : All())
        EXPECT_EQ(written.find("\"" + Id(format) + "\""), std::string::npos) << Id(format);
    EXPECT_EQ(ReadFile(ShippedFile), shipped);
}
