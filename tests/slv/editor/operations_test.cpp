// Applying a template or a theme to an item as one undoable editor step.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/mstream.h>
#include <wx/xrc/xmlres.h>
#include <wx/stattext.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "EditorFixtures.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicText.h"
#include "slv/AppWindowHost.h"
#include "slv/Content.h"
#include "slv/GraphicTableContent.h"
#include "slv/StatusFrame.h"
#include "slv/WorkProgress.h"
#include "slv/document/ChangeDesignOperations.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeItem.h"
#include "support/build_paths.h"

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
    // A template whose design holds a text beyond what a page shows, which
    // its reader refuses (an element kind the program cannot make is kept).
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
            if (name == "template.xml")
                text.Replace("</graphic-document>",
                             "<text name=\"\" visible=\"true\"><center x=\"1\" y=\"1\"/><size width=\"1\" "
                             "height=\"1\"/><attachment-richtextbuffer name=\"text9.xml\"/></text></graphic-document>");
            out.PutNextEntry(name);
            wxScopedCharBuffer const utf8 = text.utf8_str();
            out.Write(utf8.data(), utf8.length());
        }
        std::string const longText = "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">"
                                     "<paragraphlayout><paragraph><text>" +
                                     std::string(70000, 'a') + "</text></paragraph></paragraphlayout></richtext>";
        out.PutNextEntry("text9.xml");
        out.Write(longText.data(), longText.size());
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

namespace {

// The back of a jewel case in the editor and a data disc of many files:
// every shipped theme's track table there gets a row per file.
struct STrackListPage : editortest::SPage {
    zuvo::P<slv::CItem> item = editortest::MakeItem(slv::ItemTypeJewelCaseBack);
    zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>();
    explicit STrackListPage(int files) {
        content->SetType(slv::ContentTypeData);
        content->SetTitle("Photos");
        for (int i = 0; i < files; ++i) {
            zuvo::P<slv::CContentItem> file = zuvo::newObj<slv::CContentItem>();
            file->SetType(slv::ContentTypeData);
            file->SetTitle(wxString::Format("picture %04d.jpg", i));
            file->SetDisplayFileName(wxString::Format("Photos/picture %04d.jpg", i));
            file->SetSize(1048576LL + 7919LL * i);
            content->AddItem(file.get());
        }
        page->SetItemBase(item.get());
    }
    bool Apply(slv::CTheme* theme) {
        zuvo::P<slv::COperationChangeTheme> op = zuvo::newObj<slv::COperationChangeTheme>(
            Editor()->GetGraphicDocument().get(), "Change theme to \"" + theme->GetName() + "\"");
        op->SetItem(item.get());
        op->SetTheme(theme);
        op->SetContent(content.get());
        return Editor()->PerformOperation(op.get());
    }
    // The track table on the page now; null when there is none.
    zuvo::P<slv::CGraphicTableContent> Table() const {
        zuvo::P<graphics::CGraphicDocument> design = item->GetGraphicDocument();
        for (int i = 0; i < design->GetItemCount(); ++i)
            if (auto* table = dynamic_cast<slv::CGraphicTableContent*>(design->GetItem(i).get())) return table;
        return nullptr;
    }
};

zuvo::P<slv::CTheme> ShippedTheme(char const* name) {
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    wxString const file = wxString::FromUTF8(buildpaths::sourceDir()) + "/data/themes/" + name + ".slvtheme";
    EXPECT_TRUE(theme->LoadFromFile(wxFileName(file), nullptr, false)) << name;
    return theme;
}

// The application's host, noting at every turn of drawing that long work
// lets through what the status window shows of its bar.
class CBarWatch : public slv::IAppWindowHost {
public:
    struct STurn {
        bool shown = false;
        int range = 0;
        int value = -1;
    };
    std::vector<STurn> turns;

    CBarWatch() : m_app(slv::GetAppWindowHost()) { slv::SetAppWindowHost(this); }
    ~CBarWatch() override { slv::SetAppWindowHost(&m_app); }
    wxWindow* GetMainWindow() override { return m_app.GetMainWindow(); }
    void ProcessMessages() override { m_app.ProcessMessages(); }
    void ProcessDrawing() override {
        m_app.ProcessDrawing();
        STurn turn;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* frame = dynamic_cast<slv::CStatusFrame*>(window);
            if (frame == nullptr || !frame->IsShown()) continue;
            if (auto* gauge = wxDynamicCast(frame->FindWindow(XRCID("ProgressBar")), wxGauge)) {
                turn.shown = gauge->IsShown();
                turn.range = gauge->GetRange();
                turn.value = gauge->GetValue();
            }
        }
        turns.push_back(turn);
    }

private:
    slv::IAppWindowHost& m_app;
};

} // namespace

TEST(ChangeTheme, AppliesAndUndosKeepNothingOfThePagesTheyUndid) {
    int const files = 40;
    STrackListPage p(files);
    std::vector<zuvo::P<slv::CTheme>> themes;
    for (char const* name : {"Classic", "Ocean", "Midnight", "Sunset"}) themes.push_back(ShippedTheme(name));
    // Each apply's track table, as the page had it.
    std::vector<zuvo::P<slv::CGraphicTableContent>> made;
    for (auto const& theme : themes) {
        ASSERT_TRUE(p.Apply(theme.get()));
        zuvo::P<slv::CGraphicTableContent> table = p.Table();
        ASSERT_TRUE(table);
        EXPECT_GE(table->GetRowCount(), files);
        EXPECT_EQ(p.item->GetTheme().get(), theme.get());
        made.push_back(table);
    }
    for (size_t k = themes.size(); k-- > 0;) {
        ASSERT_TRUE(p.Editor()->UndoAvailable());
        p.Editor()->Undo();
        // The page the undone apply left is the one before it again.
        if (k > 0) {
            EXPECT_EQ(p.Table().get(), made[k - 1].get());
            EXPECT_EQ(p.item->GetTheme().get(), themes[k - 1].get());
        }
    }
    EXPECT_EQ(p.item->GetGraphicDocument()->GetItemCount(), 0);
    EXPECT_EQ(p.item->GetTheme().get(), nullptr);
    // Undone, no apply's table is held by anything but this test.
    for (size_t k = 0; k < made.size(); ++k) EXPECT_EQ(made[k]->getRefCount(), 1) << "apply " << k;

    // A redo applies again, and its undo gives back as much.
    ASSERT_TRUE(p.Editor()->RedoAvailable());
    p.Editor()->Redo();
    zuvo::P<slv::CGraphicTableContent> redone = p.Table();
    ASSERT_TRUE(redone);
    EXPECT_GE(redone->GetRowCount(), files);
    EXPECT_EQ(p.item->GetTheme().get(), themes[0].get());
    p.Editor()->Undo();
    EXPECT_EQ(p.item->GetGraphicDocument()->GetItemCount(), 0);
    EXPECT_EQ(redone->getRefCount(), 1);
}

TEST(ChangeTheme, ApplyShowsAMeasuredBarAndKeepsTheWindowsDrawn) {
    STrackListPage p(200);
    zuvo::P<slv::CTheme> theme = ShippedTheme("Ocean");
    CBarWatch watch;
    ASSERT_TRUE(p.Apply(theme.get()));
    // At least the first turn, when the status window has just shown.
    ASSERT_FALSE(watch.turns.empty());
    EXPECT_TRUE(watch.turns.front().shown);
    EXPECT_EQ(watch.turns.front().range, slv::CWorkProgress::Steps);
    for (size_t i = 1; i < watch.turns.size(); ++i) EXPECT_GE(watch.turns[i].value, watch.turns[i - 1].value);
    EXPECT_EQ(StatusFrames(), 0);
}

TEST(ChangeTheme, ProgressRisesOncePerRowToTheEnd) {
    int const files = 120;
    STrackListPage p(files);
    zuvo::P<slv::CTheme> theme = ShippedTheme("Midnight");
    zuvo::P<slv::CThemeItem> themeItem = theme->FindThemeItemFormat(p.item->GetFormat().get());
    ASSERT_TRUE(themeItem);
    std::vector<double> told;
    ASSERT_TRUE(p.item->ApplyTheme(theme.get(), themeItem.get(), p.content.get(),
                                   [&told](double fraction) { told.push_back(fraction); }));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GE(told.front(), 0.0);
    EXPECT_DOUBLE_EQ(told.back(), 1.0);
    // Every file's row is a step of its own.
    EXPECT_GE(std::set<double>(told.begin(), told.end()).size(), static_cast<size_t>(files));
    ASSERT_TRUE(p.Table());
    EXPECT_GE(p.Table()->GetRowCount(), files);
}
