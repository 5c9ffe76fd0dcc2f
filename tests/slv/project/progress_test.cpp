// How far a save, an export and an open of a project are: told in many small
// steps from 0 to 1, forward only, with nothing else changed by the telling.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/xml/xml.h>

#include "ProjectFixtures.h"
#include "slv/Content.h"
#include "slv/GraphicTableContent.h"
#include "slv/project/ProjectProgress.h"

using namespace projecttest;
using slv::CProject;

namespace {

int const FileCount = 30;

// A data disc listed on the back of a jewel case, with a picture on its front.
zuvo::P<CProject> ListedProject() {
    zuvo::P<slv::CDocumentFormat> format =
        AddFormat("listed", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}, 120.5, 118);
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> jewel = project->GetDocument(slv::TargetTypeJewelCase);
    jewel->SetDesign(true);
    jewel->SetFormat(format.get());
    jewel->GetItem(0)->GetGraphicDocument()->Add(ImageElement(Picture(64, 48), 10, 10).get());
    jewel->GetItem(0)->GetGraphicDocument()->Add(TextElement("Front", 20, 80).get());
    jewel->GetItem(1)->GetGraphicDocument()->Add(zuvo::newObj<slv::CGraphicTableContent>().get());
    zuvo::P<slv::CContent> content = project->GetContent();
    content->SetType(slv::ContentTypeData);
    for (int i = 0; i < FileCount; ++i) {
        zuvo::P<slv::CContentItem> item = slv::CContentItem::NewInstance(slv::ContentTypeData);
        item->SetDisplayFileName(wxString::Format("picture %04d.jpg", i));
        item->SetSize(1000000 + i);
        content->AddItem(item.get());
    }
    project->UpdateContentTableColumns();
    EXPECT_TRUE(project->ReplaceFields());
    return project;
}

// The names and bytes of a zip file's entries, in order.
std::vector<std::pair<std::string, std::string>> Entries(wxFileName const& file) {
    std::vector<std::pair<std::string, std::string>> entries;
    wxFileInputStream in(file.GetFullPath());
    wxZipInputStream zip(in);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        entries.emplace_back(utf8(entry->GetName()), bytes);
        delete entry;
    }
    return entries;
}

// Told from 0 (or near: the first bytes) to 1, forward only, in steps of
// less than `step`, and more often than a few times.
void ExpectSteps(std::vector<double> const& told, double first, double step) {
    ASSERT_GT(told.size(), 20u);
    EXPECT_NEAR(told.front(), 0, first);
    EXPECT_DOUBLE_EQ(told.back(), 1);
    double largest = 0;
    for (size_t i = 1; i < told.size(); ++i) {
        EXPECT_GE(told[i], told[i - 1]) << i;
        EXPECT_LE(told[i], 1) << i;
        largest = std::max(largest, told[i] - told[i - 1]);
    }
    EXPECT_LT(largest, step);
}

} // namespace

TEST(ProjectProgress, SaveExportAndOpenTellHowFarTheyAre) {
    std::string const folder = slvtest::newFolder("progress");
    zuvo::P<CProject> project = ListedProject();
    wxFileName const plain(wxString::FromUTF8(folder), "plain.slvprj");
    wxFileName const told(wxString::FromUTF8(folder), "told.slvprj");
    project->SaveToFile(plain);
    std::vector<double> saving;
    project->SaveToFile(told, [&saving](double fraction) { saving.push_back(fraction); });
    {
        SCOPED_TRACE("save");
        ExpectSteps(saving, 0, 0.1);
    }
    // The telling changes nothing of what is written.
    EXPECT_EQ(Entries(plain), Entries(told));

    std::vector<double> exporting;
    wxFileName const exported(wxString::FromUTF8(folder), "told.xml");
    project->ExportToFile(exported, [&exporting](double fraction) { exporting.push_back(fraction); });
    {
        SCOPED_TRACE("export");
        ExpectSteps(exporting, 0, 0.1);
    }

    std::vector<double> opening;
    zuvo::P<CProject> again = zuvo::newObj<CProject>();
    again->LoadFromFile(told, [&opening](double fraction) { opening.push_back(fraction); });
    {
        SCOPED_TRACE("open");
        // The zip's directory (a sixth of this small file) is checked in one read.
        ExpectSteps(opening, 0.1, 0.2);
    }
    ASSERT_EQ(again->GetContent()->GetItemCount(), FileCount);
    EXPECT_EQ(again->GetContent()->GetItem(FileCount - 1)->GetDisplayFileName(),
              wxString::Format("picture %04d.jpg", FileCount - 1));
}

TEST(ProjectProgress, TheCountsOfASaveAreThoseItWrites) {
    zuvo::P<CProject> project = ListedProject();
    // Every cell of the table (the header and a row a file, six columns),
    // the front's text and picture.
    EXPECT_EQ(slv::CountProjectResources(*project), static_cast<uint64_t>((FileCount + 1) * 6 + 2));
    graphics::CBase64Resources store;
    uint64_t handed = 0;
    slv::CCountingResources counted(store, [&handed](uint64_t count) { handed = count; });
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    document.SetRoot(root);
    project->SaveToXML(root, counted);
    EXPECT_EQ(handed, slv::CountProjectResources(*project));
    // The XML's estimate comes near what is written.
    wxCountingOutputStream written;
    ASSERT_TRUE(document.Save(written, 1));
    double const estimate = static_cast<double>(slv::EstimateXmlBytes(root));
    EXPECT_NEAR(estimate / static_cast<double>(written.GetLength()), 1.0, 0.1);
}
