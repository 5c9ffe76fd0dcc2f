// Applying a template or a theme to an item as one undoable editor step.
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/stattext.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "EditorFixtures.h"
#include "graphics/model/GraphicPrimitives.h"
#include "graphics/model/GraphicText.h"
#include "slv/Content.h"
#include "slv/StatusFrame.h"
#include "slv/document/ChangeDesignOperations.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeItem.h"

using editortest::CDialogAnswers;

namespace {

wxString Scratch(wxString const& name) {
    return wxString::FromUTF8(editortest::ScratchFolder()) + "/" + name;
}

// A template whose jewel-case front item holds one named rectangle.
wxFileName SaveTemplate(wxString const& name, wxString const& elementName, slv::ItemType type) {
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    for (int i = 0; i < tpl->GetItemCount(); ++i) {
        zuvo::P<slv::CTemplateItem> item = tpl->GetItem(i);
        if (item->GetType() != type || item->GetFolded()) continue;
        zuvo::P<graphics::CGraphicRectangle> rect = zuvo::newObj<graphics::CGraphicRectangle>(
            graphics::SRect(5, 5, 20, 10), *wxBLACK_PEN, *wxRED_BRUSH);
        rect->SetName(elementName);
        item->GetGraphicDocument()->Add(rect.get());
    }
    wxFileName file(Scratch(name + ".slvtpl"));
    tpl->SaveToFile(file);
    return file;
}

// The names of the page's elements, bottom to top.
std::vector<wxString> Names(slv::CItem* item) {
    std::vector<wxString> names;
    zuvo::P<graphics::CGraphicDocument> page = item->GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i) names.push_back(page->GetItem(i)->GetName());
    return names;
}

wxString FindLabel(wxWindow* window) {
    if (auto* label = dynamic_cast<wxStaticText*>(window))
        if (!label->GetLabel().empty()) return label->GetLabel();
    for (wxWindow* child : window->GetChildren()) {
        wxString const text = FindLabel(child);
        if (!text.empty()) return text;
    }
    return wxString();
}

// The text of the status window shown now; empty when none.
wxString ShownStatusText() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* status = dynamic_cast<slv::CStatusFrame*>(window);
        if (status != nullptr && status->IsShown()) return FindLabel(status);
    }
    return wxString();
}

// Notes the text of a status window that receives any event while shown.
class CStatusWatch : public wxEventFilter {
public:
    wxString text;
    CStatusWatch() { wxEvtHandler::AddFilter(this); }
    ~CStatusWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (window != nullptr && text.empty()) {
            wxString const shown = ShownStatusText();
            if (!shown.empty()) text = shown;
        }
        return Event_Skip;
    }
};

int StatusFrames() {
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<slv::CStatusFrame*>(window) != nullptr) ++count;
    return count;
}

struct SOperationPage : editortest::SPage {
    zuvo::P<slv::CItem> item = editortest::MakeItem();
    zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>();
    SOperationPage() {
        content->SetTitle("The Title");
        page->SetItemBase(item.get());
    }
    bool Apply(slv::CTemplate* tpl) {
        zuvo::P<slv::COperationChangeTemplate> op = zuvo::newObj<slv::COperationChangeTemplate>(
            Editor()->GetGraphicDocument().get(), "Change template to \"" + tpl->GetName() + "\"");
        op->SetItem(item.get());
        op->SetTemplate(tpl);
        op->SetContent(content.get());
        return Editor()->PerformOperation(op.get());
    }
};

} // namespace

TEST(ChangeTemplate, FittingTemplateIsAppliedAndRecordedUnderItsName) {
    SOperationPage p;
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    ASSERT_TRUE(tpl->LoadFromFile(SaveTemplate("Blue Lines", "from-template", slv::ItemTypeJewelCaseFront), nullptr,
                                  false));
    CStatusWatch watch;
    CDialogAnswers answers;
    ASSERT_TRUE(p.Apply(tpl.get()));
    EXPECT_TRUE(answers.titles.empty());
    EXPECT_EQ(watch.text, "Loading template " + tpl->GetDisplayName());
    EXPECT_EQ(Names(p.item.get()), std::vector<wxString>{"from-template"});
    ASSERT_TRUE(p.Editor()->UndoAvailable());
    EXPECT_EQ(p.Editor()->GetUndoOperation()->GetName(), "Change template to \"Blue Lines\"");
    EXPECT_EQ(StatusFrames(), 0);
}

TEST(ChangeTemplate, NoFittingDesignTellsWithThePlainNameAndRecordsNothing) {
    SOperationPage p;
    zuvo::P<graphics::CGraphicRectangle> mine =
        zuvo::newObj<graphics::CGraphicRectangle>(graphics::SRect(1, 1, 5, 5), *wxBLACK_PEN, *wxBLUE_BRUSH);
    p.item->GetGraphicDocument()->Add(mine.get());
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    // Only the disc label has a design.
    ASSERT_TRUE(tpl->LoadFromFile(SaveTemplate("Only Discs", "disc", slv::ItemTypeDisc), nullptr, false));
    CDialogAnswers answers;
    answers.answer = [](wxDialog*) { return wxID_OK; };
    EXPECT_FALSE(p.Apply(tpl.get()));
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Information");
    EXPECT_EQ(answers.messages[0], "There is no fitting design in template \"Only Discs\"");
    EXPECT_FALSE(p.Editor()->UndoAvailable());
    ASSERT_EQ(p.item->GetGraphicDocument()->GetItemCount(), 1);
    EXPECT_EQ(p.item->GetGraphicDocument()->GetItem(0).get(), mine.get());
    EXPECT_EQ(StatusFrames(), 0);
}

TEST(ChangeTemplate, PreloadedTemplateIsLoadedInFullOnEveryDo) {
    SOperationPage p;
    wxFileName const file = SaveTemplate("Reloaded", "first", slv::ItemTypeJewelCaseFront);
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    ASSERT_TRUE(tpl->LoadFromFile(file, nullptr, true));
    ASSERT_TRUE(tpl->IsPreloaded());
    ASSERT_TRUE(p.Apply(tpl.get()));
    EXPECT_EQ(Names(p.item.get()), std::vector<wxString>{"first"});
    p.Editor()->Undo();
    EXPECT_TRUE(Names(p.item.get()).empty());
    // The file changes; the redo reads it again.
    SaveTemplate("Reloaded", "second", slv::ItemTypeJewelCaseFront);
    p.Editor()->Redo();
    EXPECT_EQ(Names(p.item.get()), std::vector<wxString>{"second"});
    EXPECT_TRUE(tpl->IsPreloaded());
}

TEST(ChangeTemplate, UndoPutsBackTheSameObjectsWithTheirStateAndTheFormerTheme) {
    SOperationPage p;
    zuvo::P<graphics::CGraphicText> title = zuvo::newObj<graphics::CGraphicText>();
    title->SetRawText("typed by hand", false);
    title->SetContentId("$title");
    title->SetTag("mine");
    title->SetModified(true);
    zuvo::P<graphics::CGraphicRectangle> themed =
        zuvo::newObj<graphics::CGraphicRectangle>(graphics::SRect(1, 1, 5, 5), *wxBLACK_PEN, *wxBLUE_BRUSH);
    themed->SetTag(slv::sTag_Theme);
    p.item->GetGraphicDocument()->Add(themed.get());
    p.item->GetGraphicDocument()->Add(title.get());
    zuvo::P<slv::CTheme> former = zuvo::newObj<slv::CTheme>();
    p.item->SetTheme(former.get());

    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    ASSERT_TRUE(tpl->LoadFromFile(SaveTemplate("Undone", "tpl", slv::ItemTypeJewelCaseFront), nullptr, false));
    ASSERT_TRUE(p.Apply(tpl.get()));
    EXPECT_EQ(p.item->GetTheme().get(), nullptr);
    EXPECT_EQ(title->GetRawText(), "The Title");

    p.Editor()->Undo();
    zuvo::P<graphics::CGraphicDocument> page = p.item->GetGraphicDocument();
    ASSERT_EQ(page->GetItemCount(), 2);
    EXPECT_EQ(page->GetItem(0).get(), themed.get());
    EXPECT_EQ(page->GetItem(1).get(), title.get());
    EXPECT_EQ(title->GetRawText(), "typed by hand");
    EXPECT_EQ(title->GetContentId(), "$title");
    EXPECT_TRUE(title->HasTag("mine"));
    EXPECT_TRUE(title->GetModified());
    EXPECT_TRUE(themed->HasTag(slv::sTag_Theme));
    EXPECT_EQ(p.item->GetTheme().get(), former.get());
}

TEST(ChangeTemplate, ThrowingLoaderLeavesNoWindowNoEntryAndReports) {
    SOperationPage p;
    // A template whose design names an element kind the program cannot make.
    wxFileName const file = SaveTemplate("Broken", "x", slv::ItemTypeJewelCaseFront);
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    ASSERT_TRUE(tpl->LoadFromFile(file, nullptr, true));
    {
        wxFFileInputStream in(file.GetFullPath());
        wxZipInputStream zip(in);
        wxMemoryOutputStream copy;
        wxZipOutputStream out(copy);
        std::unique_ptr<wxZipEntry> entry;
        while (entry.reset(zip.GetNextEntry()), entry) {
            wxString name = entry->GetName();
            wxMemoryOutputStream body;
            zip.Read(body);
            wxString text(static_cast<char const*>(body.GetOutputStreamBuffer()->GetBufferStart()), wxConvUTF8,
                          body.GetSize());
            if (name == "template.xml") text.Replace("<rectangle", "<rectangle type-name=\"no-such-kind\"");
            out.PutNextEntry(name);
            wxScopedCharBuffer const utf8 = text.utf8_str();
            out.Write(utf8.data(), utf8.length());
        }
        out.Close();
        wxFFileOutputStream file2(file.GetFullPath());
        wxMemoryInputStream back(copy);
        file2.Write(back);
    }
    CDialogAnswers answers;
    answers.answer = [](wxDialog*) { return wxID_OK; };
    EXPECT_FALSE(p.Apply(tpl.get()));
    EXPECT_FALSE(p.Editor()->UndoAvailable());
    EXPECT_EQ(StatusFrames(), 0);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].StartsWith("An error occurred:\n\n")) << answers.messages[0];
}
