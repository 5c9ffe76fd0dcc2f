// The target page: its controls and their rules, the paper-format lists, the
// exchange with a real project and the checks before leaving, the menus and
// the acquired images (through a stand-in acquisition that returns a fixed
// image), and the scrolling list of targets.
#include <cstdlib>
#include <algorithm>
#include <fstream>

#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "PageFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/elements/GraphicImage.h"
#include "slv/App.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/pages/TargetPanel.h"
#include "slv/project/Project.h"
#include "slv/skin/SkinFixture.h"
#include "slv/support.h"
#include "support/build_paths.h"

using namespace pagestest;
using slv::CTargetPanel;

namespace {

// The page with a stand-in acquisition: each run gives the queued image, or
// nothing (cancel) when the queue is empty.
class CTestTargetPanel : public CTargetPanel {
public:
    // The caller sets the dialog and reads the project afterwards; the constructor only passes the
    // parent window on.
    explicit CTestTargetPanel(wxWindow* parent) : CTargetPanel(parent) {}
    // Taken from the front, so a test lists its images in the order in which the runs should give
    // them.
    std::deque<wxBitmap> images;
    // Counts cancelled runs too, which lets a test tell "asked and cancelled" from "not asked at
    // all".
    int runs = 0;

protected:
    // Returns true with the image set, or false with the image untouched. The page reaches this
    // through the virtual call, so everything before and after the acquisition is its own code.
    bool RunAcquireImageDialog(wxBitmap& image) override {
        // Counted before the queue is looked at: with an empty queue a run still raises the number
        // by one.
        ++runs;
        if (images.empty()) return false;
        image = images.front();
        images.pop_front();
        return true;
    }
};

// A bitmap of one colour. The tests tell such images apart by their size, for example the 20 and
// 30 pixel wide ones queued for the disc.
wxBitmap Solid(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 30, 60, 90);
    return wxBitmap(image);
}

// A wizard with a target page read from its project.
struct STargetPage {
    // The bits in the caps decide which targets and which extra commands the page offers; tests
    // add bits to the default with "|" or take them away.
    explicit STargetPage(int caps = 0xff000) : wizard(&log) {
        // Set before the page gets its dialog and reads the project, so both steps already run
        // with the caps of the test.
        wizard.SetCaps(caps);
        page = new CTestTargetPanel(wizard.frame);
        page->SetDialog(&wizard);
        // This reads the project as it is now. A test that changes the documents afterwards has to
        // call ReadFromProject again before the page shows the change.
        page->ReadFromProject(wizard.GetProject());
    }
    // A destructor's body runs before the members are destroyed, so the page goes while the wizard
    // holding its parent frame still exists.
    ~STargetPage() { page->Destroy(); }
    slv::CProject* project() { return wizard.GetProject(); }
    zuvo::P<slv::CDocument> document(slv::TargetType target) { return project()->GetDocument(target); }
    // The combo may hold just the placeholder entry, and its selection may be wxNOT_FOUND; neither
    // is an error.
    wxComboBox* combo(slv::TargetType target) { return page->GetFormatsCombo(target); }
    wxCheckBox* box(slv::TargetType target) { return page->GetCheckBox(target); }

    // A click on a check box as the toolkit sends it.
    void Click(slv::TargetType target, bool value) {
        // In wxWidgets SetValue changes the box without sending an event, so the handlers run only
        // through the event built below.
        box(target)->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box(target)->GetId());
        event.SetEventObject(box(target));
        // wxCommandEvent::IsChecked reads this number, so it has to agree with the value set on
        // the box.
        event.SetInt(value ? 1 : 0);
        // ProcessEvent runs the handlers before it returns, and command events travel up to the
        // parent windows. The effects can therefore be tested on the next line, without an event
        // loop.
        box(target)->GetEventHandler()->ProcessEvent(event);
    }
    // A choice in a combo as the toolkit sends it.
    void Choose(slv::TargetType target, int index) {
        // SetSelection sends no event either. The index is a position in the combo's present list,
        // which changes with the media type and the formats in the database.
        combo(target)->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, combo(target)->GetId());
        event.SetEventObject(combo(target));
        event.SetInt(index);
        combo(target)->GetEventHandler()->ProcessEvent(event);
    }
    // Chooses a radio button by its XRC name, which must be the name of one on the page. Setting
    // it clears the others of its group; the event then tells the page, which refills the disc's
    // list.
    void Radio(char const* name) {
        wxRadioButton* button = wxDynamicCast(page->FindWindow(XRCID(name)), wxRadioButton);
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Sends a menu command straight to the page, so no menu has to exist. Ids are a base plus a
    // number, such as ID_ACQUIRE_ITEM plus the item type.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    }
    // Sends the click from the button itself, so the event reaches the page by the same upward
    // path as a user's click.
    void Button(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    // Must stay above the wizard: members are built in the order declared, and the wizard's
    // constructor is given the address of this log.
    wizardtest::Log log;
    wizardtest::CTestWizard wizard;
    // Not owned by a smart pointer. The page is a child window of the wizard's frame, and the
    // destructor above destroys it explicitly.
    CTestTargetPanel* page;
};

// The formats manager and the application object are global, so what one test puts there would be
// seen by the next. Both are put into a known state before a test, and the formats are emptied
// after it as well.
class TargetPage : public ::testing::Test {
protected:
    void SetUp() override {
        ClearFormats();
        // Needed for every test because one of them switches the application to Letter and leaves
        // it there.
        slv::CApp::getGlobalInstance()->SetPaperFormat(wxPAPER_A4);
    }
    void TearDown() override { ClearFormats(); }
};

// This table and the three below are indexed by the numeric value of TargetType: 0 DVD, 1 booklet,
// 2 slim case, 3 jewel case, 4 Blu-ray, 5 disc. A changed order in one of them would compare the
// controls of different targets.
char const* const sCheckBoxes[] = {"DVDCheckbox", "BookletCheckbox", "SlimCaseCheckbox",
                                   "JewelCaseCheckbox", "BluRayCheckbox", "DiscCheckbox"};
char const* const sTexts[] = {"DVDText", "BookletText", "SlimCaseText", "JewelCaseText", "BluRayText", "DiscText"};
// The panel names follow no common pattern ("DVDBookletPanel", but "SlimCasePanel" and
// "Discpanel"), so they are listed in full and can't be built from a prefix. Upper and lower case
// count.
char const* const sPanels[] = {"DVDCasePanel", "DVDBookletPanel", "SlimCasePanel",
                               "JewelCasePanel", "BluRayPanel", "Discpanel"};
char const* const sImages[] = {"DVDCaseImage", "DVDBookletImage", "SlimCaseImage",
                               "JewelCaseImage", "BluRayImage", "DiscImage"};

} // namespace

// ---------------------------------------------------------------- controls and state

TEST_F(TargetPage, EveryNamedControlExistsWithItsType) {
    STargetPage t;
    // The buttons and combos do follow a pattern: "JewelCase" gives "JewelCaseFormatButton",
    // "JewelCaseAcquireButton" and "JewelCaseFormatsComboBox".
    char const* const prefixes[] = {"DVD", "Booklet", "SlimCase", "JewelCase", "BluRay", "Disc"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(prefixes[i]);
        std::string const p = prefixes[i];
        // wxDynamicCast gives null for a missing window as well as for one of another class, so
        // one comparison covers both.
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID(sCheckBoxes[i])), wxCheckBox), nullptr);
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID((p + "FormatButton").c_str())), wxButton), nullptr);
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID((p + "AcquireButton").c_str())), wxButton), nullptr);
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID((p + "FormatsComboBox").c_str())), wxComboBox), nullptr);
        EXPECT_TRUE(t.page->FindWindow(XRCID((p + "FormatsComboBox").c_str()))->HasFlag(wxCB_READONLY));
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID(sPanels[i])), wxPanel), nullptr);
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID(sImages[i])), wxStaticBitmap), nullptr);
        wxStaticText* text = wxDynamicCast(t.page->FindWindow(XRCID(sTexts[i])), wxStaticText);
        // An assertion that ends the test, since the label is read through this pointer on the
        // next line.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetLabel(), slv::TargetTypeToStr(static_cast<slv::TargetType>(i)));
    }
    for (char const* radio : {"PrintOthersRadioButton", "PrintLightscribeRadioButton", "PrintPrinterRadioButton"})
        EXPECT_NE(wxDynamicCast(t.page->FindWindow(XRCID(radio)), wxRadioButton), nullptr) << radio;
    EXPECT_EQ(t.page->GetHintLabel(), t.page->FindWindow(XRCID("HintLabel")));
    // The comparison above would also hold if both sides were null; this line rules that out.
    EXPECT_NE(t.page->GetHintLabel(), nullptr);
    EXPECT_EQ(t.page->GetTopicId(), "slv_target");
    // The large pictures of the skin.
    wxStaticBitmap* jewel = wxDynamicCast(t.page->FindWindow(XRCID("JewelCaseImage")), wxStaticBitmap);
    EXPECT_TRUE(wizardtest::SameBitmap(jewel->GetBitmap(),
                                       slv::CSkinManager::Get()->GetLargeBitmapForItemType(slv::ItemTypeJewelCaseFront)));
}

TEST_F(TargetPage, CapsHideOneTargetEachAndHiddenTicksAreNeverDesigned) {
    // One format with an item of each type used here can serve all six targets, so no target is
    // refused for lack of a format.
    AddFormat("f-all", "All", {slv::ItemTypeDVDCase, slv::ItemTypeBooklet, slv::ItemTypeSlimCase,
                               slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack, slv::ItemTypeBluRayCase,
                               slv::ItemTypeDisc});
    // The bit for target i is 0x2 shifted left by i. For the jewel case, i = 3, this is 0x2 << 3 =
    // 0x10.
    int const bits[] = {0x2, 0x4, 0x8, 0x10, 0x20, 0x40};
    for (int hidden = 0; hidden < 6; ++hidden) {
        SCOPED_TRACE(bits[hidden]);
        // None of the six bits is part of 0xff000, so exactly one target is hidden in each round.
        STargetPage t(0xff000 | bits[hidden]);
        // Ticked in the project, designed with a listed format.
        for (int i = 0; i < 6; ++i) {
            // The hidden target is ticked in the project too. Otherwise the result after writing
            // would say nothing about the effect of hiding.
            t.document(static_cast<slv::TargetType>(i))->SetDesign(true);
            t.document(static_cast<slv::TargetType>(i))->SetFormat(slv::CFormatsManager::Get()->GetItem(0).get());
        }
        // The fixture read the project before the documents were changed, so the page has to read
        // it again.
        t.page->ReadFromProject(t.project());
        for (int i = 0; i < 6; ++i) {
            bool const shown = i != hidden;
            EXPECT_EQ(t.page->IsTargetVisible(static_cast<slv::TargetType>(i)), shown) << i;
            for (char const* name : {sCheckBoxes[i], sTexts[i], sPanels[i], sImages[i]})
                EXPECT_EQ(t.page->FindWindow(XRCID(name))->IsShown(), shown) << name;
        }
        // The box keeps its tick although it is hidden. What is written must therefore depend on
        // visibility as well as on the tick.
        EXPECT_TRUE(t.box(static_cast<slv::TargetType>(hidden))->IsChecked());
        EXPECT_TRUE(t.page->PageLeaveOk(t.project(), 0, 1));
        t.page->WriteToProject(t.project());
        // Writing clears the design flag of the hidden target and keeps it for the five shown
        // ones, although all six started with it set.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(t.document(static_cast<slv::TargetType>(i))->GetDesign(), i != hidden);
    }
    // With no hiding bit set, even the numbers just outside the targets, -1 and 6, count as
    // visible.
    STargetPage plain;
    for (int i = -1; i <= 6; ++i) EXPECT_TRUE(plain.page->IsTargetVisible(static_cast<slv::TargetType>(i))) << i;
}

// GTK's complaints while counted.
class CGtkComplaints {
public:
    // While an object of this class lives, criticals and warnings of the "Gtk" log domain go to
    // Count and are collected. Messages of other domains are not.
    CGtkComplaints() {
        // The object's address is handed to GLib as user data, so the object must stay where it
        // is; this is why copying is deleted below.
        m_handler = g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), &Count, this);
    }
    // Without the removal GLib would go on calling Count with the address of a destroyed object.
    ~CGtkComplaints() { g_log_remove_handler("Gtk", m_handler); }
    CGtkComplaints(CGtkComplaints const&) = delete;
    CGtkComplaints& operator=(CGtkComplaints const&) = delete;
    std::vector<std::string> texts;

private:
    // Static because GLib calls a plain C function; the object comes back through the last
    // argument.
    static void Count(gchar const*, GLogLevelFlags, gchar const* message, gpointer self) {
        // GLib may be given no text. An empty entry still counts as a complaint, and a std::string
        // must not be built from null.
        static_cast<CGtkComplaints*>(self)->texts.emplace_back(message != nullptr ? message : "");
    }
    // The number GLib gave the handler, needed to remove exactly this one.
    guint m_handler;
};

// The list of targets scrolls (as the mouse wheel scrolls it) without moving
// a widget that is not shown (the LightScribe choice; a target the caps
// hide; the check boxes' empty labels): GTK would complain at every step.
TEST_F(TargetPage, TheListOfTargetsScrollsWithoutComplaints) {
    // The second value hides the booklet (0x4) and the disc (0x40), so the list also scrolls with
    // hidden targets in it.
    for (int caps : {0xff000, 0xff000 | 0x4 | 0x40}) {
        SCOPED_TRACE(caps);
        STargetPage t(caps);
        // The frame is made low so that the six targets don't fit and there is something to
        // scroll.
        t.wizard.frame->SetClientSize(900, 300);
        t.page->SetSize(t.wizard.frame->GetClientSize());
        t.page->Layout();
        auto* list = wxDynamicCast(t.page->FindWindow(XRCID("TargetsScroll")), wxScrolledWindow);
        ASSERT_NE(nullptr, list);
        // The list needs a real size before it can scroll, and it gets one only after the window
        // is shown and laid out.
        ASSERT_TRUE(skintest::Until([&] { return list->IsShownOnScreen() && list->GetClientSize().y > 50; }));
        skintest::Settle(5);
        // Created after the window has settled, so complaints made while it was being shown are
        // not counted.
        CGtkComplaints complaints;
        // Down a unit a step as far as it goes, then back up.
        int steps = 0;
        // Goes on while the previous step really moved the list. If the end is at 7, Scroll(0, 8)
        // leaves the start at 7; the next round has y = 9, finds 7 instead of 8 and stops. The
        // limit of 100 keeps the loop finite in any case.
        for (int y = 1; list->GetViewStart().y == y - 1 && y <= 100; ++y, ++steps) {
            list->Scroll(0, y);
            skintest::Settle(1);
        }
        // Without movement the test would find no complaints and prove nothing.
        EXPECT_GT(list->GetViewStart().y, 0) << "the list did not scroll";
        // Starts one unit above the position reached, not at the last y asked for, because the
        // last step down may have had no effect.
        for (int y = list->GetViewStart().y - 1; y >= 0; --y, ++steps) {
            list->Scroll(0, y);
            skintest::Settle(1);
        }
        EXPECT_EQ(0, list->GetViewStart().y);
        // The message gives the number of complaints, the steps made and the first text, since one
        // cause tends to repeat at each step.
        EXPECT_TRUE(complaints.texts.empty()) << complaints.texts.size() << " in " << steps << " steps: "
                                              << (complaints.texts.empty() ? "" : complaints.texts[0]);
    }
}

TEST_F(TargetPage, TickEnablesItsComboAndMarksModified) {
    STargetPage t;
    for (int i = 0; i < 6; ++i) {
        slv::TargetType const target = static_cast<slv::TargetType>(i);
        // At the start nothing is ticked, so the combos are disabled while the boxes can be used.
        EXPECT_FALSE(t.combo(target)->IsEnabled());
        EXPECT_TRUE(t.box(target)->IsEnabled());
    }
    // Cleared before each click so that the flag found afterwards comes from that click and not
    // from the setup.
    t.project()->SetModified(false);
    t.Click(slv::TargetTypeSlimCase, true);
    EXPECT_TRUE(t.combo(slv::TargetTypeSlimCase)->IsEnabled());
    EXPECT_FALSE(t.combo(slv::TargetTypeBooklet)->IsEnabled());
    EXPECT_TRUE(t.project()->GetModified());
    t.project()->SetModified(false);
    t.Click(slv::TargetTypeSlimCase, false);
    EXPECT_FALSE(t.combo(slv::TargetTypeSlimCase)->IsEnabled());
    EXPECT_TRUE(t.project()->GetModified());
}

TEST_F(TargetPage, RadioButtonsFollowTheDiscKeepingValuesAndGiveTheMediaType) {
    // 0x100000 is not part of 0xff000; with it the page also lists LightScribe formats.
    STargetPage t(0xff000 | 0x100000);
    auto radio = [&](char const* name) { return wxDynamicCast(t.page->FindWindow(XRCID(name)), wxRadioButton); };
    // For each radio button, the number of the media type the disc then gets. 4 is also what the
    // other five targets give, for which the radio buttons have no meaning.
    struct {
        char const* set;
        int disc;
    } const cases[] = {{"PrintLightscribeRadioButton", 3}, {"PrintPrinterRadioButton", 2}, {"PrintOthersRadioButton", 4}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.set);
        t.Click(slv::TargetTypeDisc, true);
        // Set without an event: here the buttons are enabled and disabled by the disc's check box
        // alone.
        radio(c.set)->SetValue(true);
        for (char const* name : {"PrintOthersRadioButton", "PrintLightscribeRadioButton", "PrintPrinterRadioButton"})
            EXPECT_TRUE(radio(name)->IsEnabled());
        t.Click(slv::TargetTypeDisc, false);
        for (char const* name : {"PrintOthersRadioButton", "PrintLightscribeRadioButton", "PrintPrinterRadioButton"})
            EXPECT_FALSE(radio(name)->IsEnabled());
        // Unticking the disc disables the buttons but keeps the choice, and the media type is
        // still taken from it.
        EXPECT_TRUE(radio(c.set)->GetValue());
        EXPECT_EQ(static_cast<int>(t.page->GetCurrentMediaType(slv::TargetTypeDisc)), c.disc);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(static_cast<int>(t.page->GetCurrentMediaType(static_cast<slv::TargetType>(i))), 4);
    }
}

// ---------------------------------------------------------------- paper formats

TEST_F(TargetPage, FormatListsFollowTheFilter) {
    // Four disc formats that differ in their media type, and one format without a disc item that
    // must not show up in the disc's list.
    AddFormat("p1", "Disc paper", {slv::ItemTypeDisc}, slv::MediaTypePaper);
    AddFormat("l1", "Disc label", {slv::ItemTypeDisc}, slv::MediaTypeLabel);
    AddFormat("d1", "Disc printer", {slv::ItemTypeDisc}, slv::MediaTypeDisc);
    AddFormat("s1", "Disc LightScribe", {slv::ItemTypeDisc}, slv::MediaTypeLightScribe);
    AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    // The filter needs both the caps and the radio button. Without 0x100000 a LightScribe format
    // is left out of the full list, and choosing LightScribe leaves just the placeholder.
    struct {
        int caps;
        char const* radio;
        std::vector<std::string> disc;
    } const cases[] = {
        {0xff000, "PrintOthersRadioButton", {"Disc paper", "Disc label", "Disc printer"}},
        {0xff000, "PrintPrinterRadioButton", {"Disc printer"}},
        {0xff000, "PrintLightscribeRadioButton", {"<Please select>"}},
        {0xff000 | 0x100000, "PrintOthersRadioButton", {"Disc paper", "Disc label", "Disc printer", "Disc LightScribe"}},
        {0xff000 | 0x100000, "PrintLightscribeRadioButton", {"Disc LightScribe"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " caps " + std::to_string(c.caps));
        STargetPage t(c.caps);
        // This sends no event, so the list is still the one from the start; the test fills it
        // directly on the lines below.
        wxDynamicCast(t.page->FindWindow(XRCID(c.radio)), wxRadioButton)->SetValue(true);
        slv::MediaType const media = t.page->GetCurrentMediaType(slv::TargetTypeDisc);
        // No current format is given, so what is compared is the filtering and not the selection.
        t.page->FillFormats(slv::TargetTypeDisc, t.combo(slv::TargetTypeDisc), nullptr, media);
        std::vector<std::string> labels = Entries(t.combo(slv::TargetTypeDisc));
        // Cuts off what a display name adds in brackets: "Disc paper (...)" becomes "Disc paper".
        // Without " (" find gives npos and substr keeps the whole label, as for the placeholder.
        for (auto& label : labels) label = label.substr(0, label.find(" ("));
        std::vector<std::string> expected = c.disc;
        // Display names may carry more than the name; compare the name part.
        for (size_t i = 0; i < labels.size() && i < expected.size(); ++i)
            EXPECT_EQ(labels[i].rfind(expected[i], 0), 0u) << labels[i];
        // The loop above stops at the shorter of the two lists, so a missing or extra entry is
        // noticed only here.
        EXPECT_EQ(labels.size(), expected.size());
        EXPECT_EQ(Entries(t.combo(slv::TargetTypeJewelCase)).size(), 1u);
        // No format has a slim case item. The placeholder is then an entry of the list, but it is
        // not selected.
        EXPECT_EQ(Entries(t.combo(slv::TargetTypeSlimCase)), std::vector<std::string>{"<Please select>"});
        EXPECT_EQ(t.combo(slv::TargetTypeSlimCase)->GetSelection(), wxNOT_FOUND);
    }
}

TEST_F(TargetPage, CurrentFormatSelectedTemporaryNever) {
    zuvo::P<slv::CDocumentFormat> jewel = AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront});
    zuvo::P<slv::CDocumentFormat> second = AddFormat("j2", "Jewel two", {slv::ItemTypeJewelCaseFront});
    STargetPage t;
    wxComboBox* combo = t.combo(slv::TargetTypeJewelCase);
    // AnyMedia switches the media filter off, so both jewel case formats are listed, in the order
    // in which they were added.
    t.page->FillFormats(slv::TargetTypeJewelCase, combo, second.get(), CTargetPanel::AnyMedia);
    EXPECT_EQ(combo->GetSelection(), 1);
    // Each format entry carries its format as client data. The entry is tied to the object itself,
    // not to its label, which may occur twice.
    auto* data = dynamic_cast<CTargetPanel::CDocumentFormatClientData*>(combo->GetClientObject(1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->format.get(), second.get());
    EXPECT_TRUE(data->current);
    // A copy with the same id, loaded with a project, is not the listed object.
    zuvo::P<slv::CDocumentFormat> temporary = zuvo::newObj<slv::CDocumentFormat>();
    temporary->Assign(second.get());
    temporary->SetTemporary(true);
    t.page->FillFormats(slv::TargetTypeJewelCase, combo, temporary.get(), CTargetPanel::AnyMedia);
    // Both database formats are still listed and the temporary one is not added. Nothing is
    // selected, although the second entry has the same id.
    EXPECT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
}

TEST_F(TargetPage, JewelChoiceOffersItToBookletThenSlimCase) {
    // A question is asked because this format has items for the booklet and the slim case too.
    AddFormat("combo", "Combined", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack, slv::ItemTypeBooklet,
                                    slv::ItemTypeSlimCase});
    STargetPage t;
    CPageDialogHook hook;
    // The answers are used in the order of the questions: yes for the booklet, no for the slim
    // case.
    hook.answers = {wxID_YES, wxID_NO};
    t.project()->SetModified(false);
    t.Choose(slv::TargetTypeJewelCase, 0);
    // Ends the test if the number differs, since both entries are read by index below.
    ASSERT_EQ(hook.asked.size(), 2u);
    EXPECT_EQ(hook.asked[0].text, "Do you want to use this format for " +
                                      utf8(slv::TargetTypeToStr(slv::TargetTypeBooklet)) + "s as well?");
    EXPECT_EQ(hook.asked[1].text, "Do you want to use this format for " +
                                      utf8(slv::TargetTypeToStr(slv::TargetTypeSlimCase)) + "s as well?");
    for (auto const& asked : hook.asked) {
        EXPECT_EQ(asked.caption, "Apply format");
        EXPECT_TRUE(asked.style & wxYES_NO);
        EXPECT_TRUE(asked.style & wxNO_DEFAULT);
        EXPECT_EQ(asked.parent, t.wizard.frame);
    }
    slv::CDocumentFormat* chosen = t.page->GetCurrentFormat(slv::TargetTypeJewelCase);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetId(), "combo");
    // The booklet gets the same format object, not a copy.
    EXPECT_EQ(t.page->GetCurrentFormat(slv::TargetTypeBooklet), chosen);
    EXPECT_EQ(t.combo(slv::TargetTypeBooklet)->GetSelection(), 0);
    // After "no" the slim case keeps its empty format. The combined format is in its list but
    // stays unselected.
    EXPECT_TRUE(t.page->GetCurrentFormat(slv::TargetTypeSlimCase)->IsEmpty());
    EXPECT_EQ(t.combo(slv::TargetTypeSlimCase)->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(t.project()->GetModified());
}

TEST_F(TargetPage, PlaceholderAsksNothing) {
    // The database is not empty, but no format in it has a disc item, so the disc's list shows the
    // placeholder.
    AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront});
    STargetPage t;
    CPageDialogHook hook;
    ASSERT_EQ(Entries(t.combo(slv::TargetTypeDisc)), std::vector<std::string>{"<Please select>"});
    // Index 0 is the placeholder, which has no format behind it. The event must neither change the
    // current format nor open a dialog.
    t.Choose(slv::TargetTypeDisc, 0);
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_TRUE(t.page->GetCurrentFormat(slv::TargetTypeDisc)->IsEmpty());
}

TEST_F(TargetPage, PrinterToOthersKeepsAListedFormatElseTakesTheFirst) {
    // Added in this order, the paper format is entry 0 and the printer format entry 1 of the full
    // list.
    zuvo::P<slv::CDocumentFormat> paper = AddFormat("p1", "Disc paper", {slv::ItemTypeDisc}, slv::MediaTypePaper);
    zuvo::P<slv::CDocumentFormat> printer = AddFormat("d1", "Disc printer", {slv::ItemTypeDisc}, slv::MediaTypeDisc);
    STargetPage t;
    t.Click(slv::TargetTypeDisc, true);
    t.Radio("PrintPrinterRadioButton");
    // The printer's list holds one format and the disc had not been given that one before, so the
    // first entry is taken.
    EXPECT_EQ(t.page->GetCurrentFormat(slv::TargetTypeDisc), printer.get());
    EXPECT_EQ(t.combo(slv::TargetTypeDisc)->GetCount(), 1u);
    t.Radio("PrintOthersRadioButton");
    // The wider list still contains the printer format, so it is kept and only its position
    // changes, from 0 to 1.
    EXPECT_EQ(t.page->GetCurrentFormat(slv::TargetTypeDisc), printer.get());
    EXPECT_EQ(t.combo(slv::TargetTypeDisc)->GetSelection(), 1);
    // Back to the printer and the paper format is not listed there: the first entry.
    t.Choose(slv::TargetTypeDisc, 0);
    EXPECT_EQ(t.page->GetCurrentFormat(slv::TargetTypeDisc), paper.get());
    t.Radio("PrintPrinterRadioButton");
    EXPECT_EQ(t.page->GetCurrentFormat(slv::TargetTypeDisc), printer.get());
    EXPECT_EQ(t.combo(slv::TargetTypeDisc)->GetSelection(), 0);
}

TEST_F(TargetPage, FormatDialogFromButtonAndMenu) {
    zuvo::P<slv::CDocumentFormat> jewel = AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront});
    STargetPage t;
    CPageDialogHook hook;
    // Cancel: combos as they were.
    t.combo(slv::TargetTypeJewelCase)->SetSelection(wxNOT_FOUND);
    // No answer is queued, so the hook closes the dialog with Cancel.
    t.Button(wxDynamicCast(t.page->FindWindow(XRCID("JewelCaseFormatButton")), wxButton));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].kind, "formats");
    EXPECT_EQ(hook.asked[0].parent, t.wizard.frame);
    EXPECT_EQ(t.combo(slv::TargetTypeJewelCase)->GetSelection(), wxNOT_FOUND);
    // OK from the menu: every list refilled, a format added meanwhile is listed.
    AddFormat("j2", "Jewel two", {slv::ItemTypeJewelCaseFront});
    hook.formatAnswers = {wxID_OK};
    // The menu's id is the base plus the target number, so the button and the menu lead to the
    // same dialog.
    t.Command(CTargetPanel::ID_EDIT_FORMATS + slv::TargetTypeJewelCase);
    EXPECT_EQ(hook.asked.size(), 2u);
    // The second format was added behind the page's back; the list knows it only because OK made
    // the page fill it again.
    EXPECT_EQ(t.combo(slv::TargetTypeJewelCase)->GetCount(), 2u);
    // The queued OK is used up, so this third dialog is cancelled, which ChangeFormat reports as
    // false.
    EXPECT_TRUE(t.page->ChangeFormat(slv::TargetTypeJewelCase, true) == false);
}

TEST_F(TargetPage, TemporaryFormatIsExplainedBeforeTheDialog) {
    AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront});
    STargetPage t;
    zuvo::P<slv::CDocumentFormat> temporary = zuvo::newObj<slv::CDocumentFormat>();
    temporary->Assign(slv::CFormatsManager::Get()->GetItem(0).get());
    // Given an id of its own, so no format in the database matches it.
    temporary->SetId("loaded");
    temporary->SetName("Loaded one");
    temporary->SetTemporary(true);
    t.document(slv::TargetTypeJewelCase)->SetFormat(temporary.get());
    // The page takes the temporary format from the document only when it reads the project.
    t.page->ReadFromProject(t.project());
    CPageDialogHook hook;
    t.page->ChangeFormat(slv::TargetTypeJewelCase, true);
    // The explanation comes first and the dialog follows it; the dialog opens although the current
    // format can't be found in its list.
    ASSERT_EQ(hook.asked.size(), 2u);
    EXPECT_EQ(hook.asked[0].text,
              "The format Loaded one was loaded with the project.\nIt is not part of the database and can not be found "
              "in the list.");
    EXPECT_EQ(hook.asked[0].caption, "Information");
    EXPECT_EQ(hook.asked[1].kind, "formats");
}

// ---------------------------------------------------------------- leaving and writing

TEST_F(TargetPage, LeavingGivesTheThreeMessagesInOrderAndBackIsAllowed) {
    zuvo::P<slv::CDocumentFormat> jewel = AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    STargetPage t;
    CPageDialogHook hook;
    // Nothing is ticked yet, which gives the first of the three messages.
    EXPECT_FALSE(t.page->PageLeaveOk(t.project(), 0, 1));
    // Going back, or staying on the same page, is allowed with the same empty selection that was
    // refused one line above.
    EXPECT_TRUE(t.page->PageLeaveOk(t.project(), 1, 0));
    EXPECT_TRUE(t.page->PageLeaveOk(t.project(), 1, 1));
    // Jewel case with its format, the disc with the placeholder only.
    t.Click(slv::TargetTypeJewelCase, true);
    t.Choose(slv::TargetTypeJewelCase, 0);
    t.Click(slv::TargetTypeDisc, true);
    // One ticked target without a format is enough for a refusal, even though the jewel case is
    // complete.
    EXPECT_FALSE(t.page->PageLeaveOk(t.project(), 0, 2));
    t.Click(slv::TargetTypeDisc, false);
    // Once unticked, the disc needs no format any more.
    EXPECT_TRUE(t.page->PageLeaveOk(t.project(), 0, 2));
    // The jewel case's format deleted from the database.
    slv::CFormatsManager::Get()->DeleteFormat(jewel.get());
    // The page still holds the deleted format, so the target does have one; the refusal comes from
    // looking it up in the database.
    EXPECT_FALSE(t.page->PageLeaveOk(t.project(), 0, 2));
    // The list of dialogs also covers the choice of the jewel case format. No "Apply format"
    // question is among them, as this format has no booklet or slim case item.
    for (auto const& asked : hook.asked) EXPECT_EQ(asked.caption, "Information");
    // Exactly three texts: the three allowed moves in between showed nothing.
    EXPECT_EQ(hook.Messages(),
              (std::vector<std::string>{"Please select a target to design!",
                                        "Please select formats for all selected targets!",
                                        "Some formats couldn't be found in the database.\nPlease check the selected "
                                        "formats."}));
}

TEST_F(TargetPage, PagesChangedExactlyWhenDesignOrDesignedFormatChanges) {
    zuvo::P<slv::CDocumentFormat> one = AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    // The second format also has a booklet item, so the booklet's list holds it as entry 0, while
    // it is entry 1 for the jewel case.
    zuvo::P<slv::CDocumentFormat> two = AddFormat("j2", "Jewel two", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack, slv::ItemTypeBooklet});
    struct {
        char const* name;
        std::function<void(STargetPage&)> act;
        // The value expected from GetPagesChanged after writing.
        bool changed;
    } const cases[] = {
        {"nothing", [](STargetPage&) {}, false},
        {"untick and retick", [](STargetPage& t) { t.Click(slv::TargetTypeJewelCase, false); t.Click(slv::TargetTypeJewelCase, true); }, false},
        {"untick", [](STargetPage& t) { t.Click(slv::TargetTypeJewelCase, false); }, true},
        {"tick another", [](STargetPage& t) { t.Click(slv::TargetTypeBooklet, true); }, true},
        {"other format for the designed one", [](STargetPage& t) { t.Choose(slv::TargetTypeJewelCase, 1); }, true},
        {"other format for an undesigned one", [](STargetPage& t) { t.Choose(slv::TargetTypeBooklet, 0); }, false},
        {"same format chosen again", [](STargetPage& t) { t.Choose(slv::TargetTypeJewelCase, 0); }, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        STargetPage t;
        CPageDialogHook hook;
        // Choosing the second format for the jewel case offers it to the booklet as well; "no"
        // keeps such a case to the one change it is about.
        hook.answers = {wxID_NO, wxID_NO, wxID_NO};
        t.document(slv::TargetTypeJewelCase)->SetDesign(true);
        t.document(slv::TargetTypeJewelCase)->SetFormat(one.get());
        t.page->ReadFromProject(t.project());
        // Cleared after the setup, so the flag shows what the action and the writing did.
        t.project()->SetPagesChanged(false);
        c.act(t);
        // The flag depends on the difference between page and project at this moment, not on the
        // number of clicks: unticking and ticking again gives no change.
        t.page->WriteToProject(t.project());
        EXPECT_EQ(t.project()->GetPagesChanged(), c.changed);
    }
}

TEST_F(TargetPage, NewFormatForDesignedJewelCaseKeepsPagesAndRescales) {
    zuvo::P<slv::CDocumentFormat> one = AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    zuvo::P<slv::CDocumentFormat> two = AddFormat("j2", "Jewel big", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    // The second format's items are larger.
    for (int i = 0; i < two->GetSheet(0)->GetItemCount(); ++i) {
        zuvo::P<slv::CSheetItemFormat> item = two->GetSheet(0)->GetItem(i);
        // Doubled so that a rescaled picture can't be mistaken for one that kept its size.
        item->SetWidth(item->GetWidth() * 2);
        item->SetHeight(item->GetHeight() * 2);
    }
    STargetPage t;
    t.document(slv::TargetTypeJewelCase)->SetDesign(true);
    t.document(slv::TargetTypeJewelCase)->SetFormat(one.get());
    // Giving the document a format creates its items: one for the front and one for the back.
    ASSERT_EQ(t.document(slv::TargetTypeJewelCase)->GetItemCount(), 2);
    // Kept to show later that the very same page objects are still in use after the change of
    // format.
    std::vector<zuvo::P<graphics::CGraphicDocument>> pages;
    std::vector<graphics::CGraphicElement*> scaled, fixed;
    for (int i = 0; i < 2; ++i) {
        zuvo::P<graphics::CGraphicDocument> page = t.document(slv::TargetTypeJewelCase)->GetItem(i)->GetGraphicDocument();
        graphics::SRect const box = page->GetContentBox();
        // Fills the page's whole content box and gets the tag "auto-rescale"; the second image, 5
        // by 5 without the tag, is the one that must stay as it is.
        zuvo::P<graphics::CGraphicImage> a = zuvo::newObj<graphics::CGraphicImage>(box, Solid(10, 10));
        a->SetTag("auto-rescale");
        zuvo::P<graphics::CGraphicImage> b = zuvo::newObj<graphics::CGraphicImage>(graphics::SRect(1, 1, 5, 5), Solid(10, 10));
        page->Add(a.get());
        page->Add(b.get());
        pages.push_back(page);
        scaled.push_back(a.get());
        fixed.push_back(b.get());
    }
    t.page->ReadFromProject(t.project());
    CPageDialogHook hook;
    t.Choose(slv::TargetTypeJewelCase, 1);
    t.project()->SetPagesChanged(false);
    t.page->WriteToProject(t.project());
    EXPECT_TRUE(t.project()->GetPagesChanged());
    EXPECT_EQ(t.document(slv::TargetTypeJewelCase)->GetFormat().get(), two.get());
    // The items are taken over, not added to: still a front and a back.
    ASSERT_EQ(t.document(slv::TargetTypeJewelCase)->GetItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        zuvo::P<slv::CItem> item = t.document(slv::TargetTypeJewelCase)->GetItem(i);
        EXPECT_EQ(item->GetGraphicDocument().get(), pages[i].get());
        // The new size is looked up by item type, so the front is compared with the new front
        // whatever the order in the format.
        graphics::SRect const target = two->GetItemByType(item->GetType())->GetBoundingRect();
        graphics::SRect const now = scaled[i]->GetBoundingRect();
        // The tagged image has the size of the new item, twice the old one in each direction.
        EXPECT_NEAR(now.width, target.width, 0.01);
        EXPECT_NEAR(now.height, target.height, 0.01);
        EXPECT_NEAR(fixed[i]->GetBoundingRect().width, 5, 0.01);
    }
}

TEST_F(TargetPage, ReadingProposesTheDefaultAndWritesItBackWithoutPageChange) {
    zuvo::P<slv::CDocumentFormat> booklet = AddFormat("b1", "Booklet", {slv::ItemTypeBooklet});
    // Must be set before the page reads the project, since that is when the default is proposed.
    booklet->SetDefault(true);
    STargetPage t;
    EXPECT_FALSE(t.box(slv::TargetTypeBooklet)->IsChecked());
    EXPECT_EQ(t.page->GetCurrentFormat(slv::TargetTypeBooklet), booklet.get());
    EXPECT_EQ(t.combo(slv::TargetTypeBooklet)->GetSelection(), 0);
    // Reading leaves the project alone: the proposal exists on the page, while the document still
    // has its empty format.
    EXPECT_TRUE(t.document(slv::TargetTypeBooklet)->GetFormat()->IsEmpty());
    t.project()->SetPagesChanged(false);
    t.page->WriteToProject(t.project());
    EXPECT_EQ(t.document(slv::TargetTypeBooklet)->GetFormat().get(), booklet.get());
    // The booklet is not designed, so its new format changes none of the wizard's pages.
    EXPECT_FALSE(t.project()->GetPagesChanged());
}

// No default or standard format: an empty one, the placeholder, a refusal
// when ticked, and the document keeps an empty format.
TEST_F(TargetPage, WithoutDefaultTheTargetGetsAnEmptyFormat) {
    STargetPage t;
    CPageDialogHook hook;
    // Remembered to show that writing leaves the document's own empty format in place and doesn't
    // exchange it for the page's one.
    slv::CDocumentFormat* before = t.document(slv::TargetTypeSlimCase)->GetFormat().get();
    // "No format" is an empty format object and not null, so callers may ask it for IsEmpty
    // directly.
    ASSERT_NE(t.page->GetCurrentFormat(slv::TargetTypeSlimCase), nullptr);
    EXPECT_TRUE(t.page->GetCurrentFormat(slv::TargetTypeSlimCase)->IsEmpty());
    EXPECT_EQ(Entries(t.combo(slv::TargetTypeSlimCase)), std::vector<std::string>{"<Please select>"});
    t.Click(slv::TargetTypeSlimCase, true);
    EXPECT_FALSE(t.page->PageLeaveOk(t.project(), 0, 1));
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Please select formats for all selected targets!"});
    t.Click(slv::TargetTypeSlimCase, false);
    t.project()->SetPagesChanged(false);
    t.page->WriteToProject(t.project());
    EXPECT_TRUE(t.document(slv::TargetTypeSlimCase)->GetFormat()->IsEmpty());
    EXPECT_EQ(t.document(slv::TargetTypeSlimCase)->GetFormat().get(), before);
    EXPECT_FALSE(t.project()->GetPagesChanged());
}

// With the formats the program ships, a fresh project proposes a standard
// plain-paper format of the application's paper size for every target, the
// combo shows it, and every target ticked may leave the page at once.
TEST_F(TargetPage, ShippedFormatsAreProposedForEveryTargetOnBothPapers) {
    slv::CFormatsManager::Get()->Load(wxFileName(buildpaths::sourceDir() + "/data/data/formats.xml"), true);
    // With an empty database the targets would have nothing to propose, so the test ends here with
    // a clear reason.
    ASSERT_GT(slv::CFormatsManager::Get()->GetCount(), 0);
    for (wxPaperSize paper : {wxPAPER_A4, wxPAPER_LETTER}) {
        SCOPED_TRACE(paper);
        // Set before the page is built, because the proposals are made while it reads the project.
        slv::CApp::getGlobalInstance()->SetPaperFormat(paper);
        STargetPage t;
        CPageDialogHook hook;
        for (int i = 0; i < 6; ++i) {
            slv::TargetType const target = static_cast<slv::TargetType>(i);
            SCOPED_TRACE(i);
            slv::CDocumentFormat* current = t.page->GetCurrentFormat(target);
            ASSERT_NE(current, nullptr);
            EXPECT_FALSE(current->IsEmpty());
            EXPECT_TRUE(current->IsReadonly());
            EXPECT_TRUE(current->IsStandard());
            EXPECT_EQ(current->GetMediaType(), slv::MediaTypePaper);
            EXPECT_EQ(current->GetSheet(0)->GetPaperFormat(), paper);
            EXPECT_TRUE(current->IsUseableForTarget(target));
            // The page's proposal is the very object the manager finds for this target and paper.
            EXPECT_EQ(current, slv::CFormatsManager::Get()->FindDefaultOrStandardFormat(target, paper));
            ASSERT_NE(t.combo(target)->GetSelection(), wxNOT_FOUND);
            EXPECT_EQ(utf8(t.combo(target)->GetStringSelection()), utf8(current->GetDisplayName()));
            // Ticks the target without choosing anything in its combo, so leaving the page depends
            // on the proposals alone.
            t.Click(target, true);
        }
        EXPECT_TRUE(wxDynamicCast(t.page->FindWindow(XRCID("PrintOthersRadioButton")), wxRadioButton)->GetValue());
        EXPECT_TRUE(t.page->PageLeaveOk(t.project(), 0, 1));
        EXPECT_TRUE(hook.Messages().empty());
        t.page->WriteToProject(t.project());
        // The documents get the format objects shown on the page, compared by address.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.document(static_cast<slv::TargetType>(i))->GetFormat().get(),
                      t.page->GetCurrentFormat(static_cast<slv::TargetType>(i)));
    }
}

TEST_F(TargetPage, AcquiredImageBecomesTheCentredBackgroundOnceAndIsSaved) {
    zuvo::P<slv::CDocumentFormat> jewel = AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    // A front of 120 × 120 mm.
    jewel->GetItemByType(slv::ItemTypeJewelCaseFront)->SetWidth(120);
    jewel->GetItemByType(slv::ItemTypeJewelCaseFront)->SetHeight(120);
    // 0x4000 is the bit that offers acquisition; the tests of the menus and the acquire buttons
    // show its effect.
    STargetPage t(0xff000 | 0x4000);
    CPageDialogHook hook;
    t.Click(slv::TargetTypeJewelCase, true);
    t.Choose(slv::TargetTypeJewelCase, 0);
    // Creates the items from the chosen format; before this the front and its page can't be
    // fetched.
    t.page->WriteToProject(t.project());
    zuvo::P<slv::CItem> front = t.document(slv::TargetTypeJewelCase)->FindItemForType(slv::ItemTypeJewelCaseFront, false);
    ASSERT_FALSE(front.isNull());
    zuvo::P<graphics::CGraphicDocument> page = front->GetGraphicDocument();
    ASSERT_NEAR(page->GetContentBox().width, 120, 1e-6);
    ASSERT_NEAR(page->GetContentBox().height, 120, 1e-6);
    // An image that is already on the page, to show that the background goes below existing
    // elements.
    zuvo::P<graphics::CGraphicImage> other = zuvo::newObj<graphics::CGraphicImage>(graphics::SRect(1, 1, 5, 5), Solid(4, 4));
    page->Add(other.get());
    t.page->images = {Solid(1000, 500)};
    t.Command(CTargetPanel::ID_ACQUIRE_ITEM + slv::ItemTypeJewelCaseFront);
    // Acquiring marks the project modified. Cleared here, the flag tested after the loop must come
    // from the writing.
    t.project()->SetModified(false);
    // The second pass writes again without a new image. The page must still hold two elements and
    // not get a second background.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        t.page->WriteToProject(t.project());
        ASSERT_EQ(page->GetItemCount(), 2);
        zuvo::P<graphics::CGraphicElement> background = page->GetItem(0);
        ASSERT_NE(dynamic_cast<graphics::CGraphicImage*>(background.get()), nullptr);
        // The image covers the page and keeps its proportions. 120 / 1000 = 0.12 would leave gaps,
        // so the larger factor 120 / 500 = 0.24 applies, giving 240 by 120 with the sides
        // overlapping the page equally.
        EXPECT_NEAR(background->GetSize().width, 240, 1e-6);
        EXPECT_NEAR(background->GetSize().height, 120, 1e-6);
        EXPECT_NEAR(background->GetCenter().x, 60, 1e-6);
        EXPECT_NEAR(background->GetCenter().y, 60, 1e-6);
        EXPECT_EQ(background->GetName(), "<Background>");
        std::vector<wxString> tags = background->GetTags();
        // Sorted so that the comparison doesn't depend on the order in which the tags are kept.
        std::sort(tags.begin(), tags.end());
        EXPECT_EQ(tags, (std::vector<wxString>{"acquired", "acquired-background", "auto-rescale", "background"}));
        // The image that was there first has moved from index 0 to 1, behind the background in the
        // order of the elements.
        EXPECT_EQ(page->GetItem(1).get(), other.get());
    }
    EXPECT_TRUE(t.project()->GetModified());
    // The back got nothing.
    zuvo::P<slv::CItem> back = t.document(slv::TargetTypeJewelCase)->FindItemForType(slv::ItemTypeJewelCaseBack, false);
    EXPECT_EQ(back->GetGraphicDocument()->GetItemCount(), 0);

    // The saved project shows it.
    std::string const folder = slvtest::newFolder("acquired");
    std::string const file = folder + "/acquired.slvprj";
    t.project()->SaveToFile(wxFileName(wxString::FromUTF8(file)));
    std::string const script = folder + "/check.py";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before Python reads it. The script accepts the name as an attribute or as a child element
    // and prints the number of backgrounds and the tags of the first.
    std::ofstream(script) << "import sys, zipfile, xml.etree.ElementTree as ET\n"
                             "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('project.xml'))\n"
                             "found = []\n"
                             "for node in root.iter():\n"
                             "    name = node.get('name')\n"
                             "    if name is None:\n"
                             "        child = node.find('name')\n"
                             "        name = child.text if child is not None else None\n"
                             "    if name == '<Background>':\n"
                             "        tags = node.find('tags')\n"
                             "        found.append(','.join(t.tag for t in tags) if tags is not None else '')\n"
                             "print(len(found), found[0] if found else '')\n";
    std::string const out = skintest::Capture({"python3", script, file});
    // One background although the page was written twice. The script doesn't sort, so the tags are
    // in this order in the file.
    EXPECT_EQ(out, "1 acquired,acquired-background,auto-rescale,background\n");
}

// ---------------------------------------------------------------- menus and acquisition

TEST_F(TargetPage, MenuBarWithAndWithoutAcquisition) {
    // 0xff000 already contains 0x4000, so the first value is 0xff000 itself; the second is
    // 0xfb000.
    for (int caps : {0xff000 | 0x4000, 0xff000 & ~0x4000}) {
        SCOPED_TRACE(caps);
        STargetPage t(caps);
        wxMenuBar* bar = new wxMenuBar();
        t.page->AddToMenuBar(bar);
        bool const acquire = (caps & 0x4000) != 0;
        ASSERT_EQ(bar->GetMenuCount(), acquire ? 2u : 1u);
        EXPECT_EQ(bar->GetMenuLabel(0), "&Paper formats");
        std::vector<std::string> formats;
        // The ids run with the target number: the jewel case, target 3, has 11004.
        for (int i = 0; i < 6; ++i)
            formats.push_back(std::to_string(11001 + i) + " Edit " +
                              utf8(slv::TargetTypeToStr(static_cast<slv::TargetType>(i))) + " paper formats");
        EXPECT_EQ(MenuEntries(bar->GetMenu(0)), formats);
        if (acquire) {
            EXPECT_EQ(bar->GetMenuLabel(1), "Acquire");
            // The command to reject comes first in the menu bar, but last in the popup menus.
            std::vector<std::string> entries{"11000 Reject all acquired images", "-"};
            // The order of the entries is not the order of the ids: the disc comes last but has
            // 11027, right after the 11026 of the jewel case's back.
            for (slv::ItemType type : {slv::ItemTypeDVDCase, slv::ItemTypeBooklet, slv::ItemTypeSlimCase,
                                       slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack,
                                       slv::ItemTypeBluRayCase, slv::ItemTypeDisc})
                entries.push_back(std::to_string(11022 + type) + " Acquire " + utf8(slv::ItemTypeToStr(type)));
            EXPECT_EQ(MenuEntries(bar->GetMenu(1)), entries);
        }
        // The bar was not attached to a frame, so the test has to delete it, and the menus added
        // to it go with it.
        delete bar;
    }
}

TEST_F(TargetPage, PopupMenusShowWhatIsHeld) {
    STargetPage t(0xff000 | 0x4000);
    CPageDialogHook hook;
    std::string const front = utf8(slv::ItemTypeToStr(slv::ItemTypeJewelCaseFront));
    std::string const back = utf8(slv::ItemTypeToStr(slv::ItemTypeJewelCaseBack));
    std::string const disc = utf8(slv::ItemTypeToStr(slv::ItemTypeDisc));
    // The caller owns the menu that CreateAcquireMenu returns.
    std::unique_ptr<wxMenu> jewel(t.page->CreateAcquireMenu(slv::TargetTypeJewelCase));
    EXPECT_EQ(MenuEntries(jewel.get()), (std::vector<std::string>{"11025 " + front, "11026 " + back, "-",
                                                                  "11000 Reject all acquired images"}));
    EXPECT_TRUE(jewel->FindItem(11025)->IsCheckable());
    t.page->images = {Solid(20, 10)};
    t.page->AcquireItem(slv::ItemTypeJewelCaseBack);
    // The menu is built anew: the check marks show what is held at the moment it is created.
    jewel.reset(t.page->CreateAcquireMenu(slv::TargetTypeJewelCase));
    EXPECT_EQ(MenuEntries(jewel.get()), (std::vector<std::string>{"11025 " + front, "11026 " + back + " [x]", "-",
                                                                  "11000 Reject all acquired images"}));
    std::unique_ptr<wxMenu> discMenu(t.page->CreateAcquireMenu(slv::TargetTypeDisc));
    EXPECT_EQ(MenuEntries(discMenu.get()), (std::vector<std::string>{"11027 " + disc, "-",
                                                                     "11000 Reject all acquired images"}));
    // Entering the page again drops the images.
    t.page->EnterPage();
    EXPECT_FALSE(t.page->HasAcquiredImage(slv::ItemTypeJewelCaseBack));
}

TEST_F(TargetPage, AcquiringForAnUntickedDiscTicksItOnce) {
    STargetPage t(0xff000 | 0x4000);
    CPageDialogHook hook;
    t.project()->SetModified(false);
    // Cancelled: nothing, no message.
    t.page->AcquireItem(slv::ItemTypeDisc);
    // The dialog was run and gave nothing, so the missing message and tick are the effect of a
    // cancel, not of a command that did nothing.
    EXPECT_EQ(t.page->runs, 1);
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_FALSE(t.box(slv::TargetTypeDisc)->IsChecked());
    EXPECT_FALSE(t.project()->GetModified());

    // Different widths, so the image held shows which of the two runs it came from.
    t.page->images = {Solid(20, 10), Solid(30, 10)};
    t.Command(CTargetPanel::ID_ACQUIRE_ITEM + slv::ItemTypeDisc);
    EXPECT_TRUE(t.box(slv::TargetTypeDisc)->IsChecked());
    // The tick made by the page has the same effects as one by the user: the combo and the radio
    // buttons are enabled.
    EXPECT_TRUE(t.combo(slv::TargetTypeDisc)->IsEnabled());
    EXPECT_TRUE(t.page->FindWindow(XRCID("PrintPrinterRadioButton"))->IsEnabled());
    EXPECT_TRUE(t.project()->GetModified());
    EXPECT_EQ(t.page->GetAcquiredImage(slv::ItemTypeDisc).GetWidth(), 20);
    // Again: the message again, the later image, no further tick elsewhere.
    t.box(slv::TargetTypeDisc)->SetValue(true);
    t.page->AcquireItem(slv::ItemTypeDisc);
    // The later image replaces the earlier one; an item holds one image.
    EXPECT_EQ(t.page->GetAcquiredImage(slv::ItemTypeDisc).GetWidth(), 30);
    std::string const message = "Image has acquired and will be used as background for " +
                                utf8(slv::ItemTypeToStr(slv::ItemTypeDisc)) + " when you continue to the next page.";
    EXPECT_EQ(hook.Messages(), (std::vector<std::string>{message, message}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(t.box(static_cast<slv::TargetType>(i))->IsChecked());
    for (auto const& asked : hook.asked) EXPECT_EQ(asked.caption, "Information");
}

TEST_F(TargetPage, RejectShowsItsMessageAlsoWithNothingHeld) {
    STargetPage t(0xff000 | 0x4000);
    CPageDialogHook hook;
    t.project()->SetModified(false);
    t.Command(CTargetPanel::ID_ACQUIRE_CLEAR);
    t.page->images = {Solid(20, 10)};
    t.page->AcquireItem(slv::ItemTypeBooklet);
    ASSERT_TRUE(t.page->HasAcquiredImage(slv::ItemTypeBooklet));
    // The acquisition has ticked the booklet and marked the project, so the flag is cleared again
    // before the second rejection.
    t.project()->SetModified(false);
    t.Command(CTargetPanel::ID_ACQUIRE_CLEAR);
    EXPECT_FALSE(t.page->HasAcquiredImage(slv::ItemTypeBooklet));
    // Rejecting drops the image but leaves the tick that acquiring it had set.
    EXPECT_TRUE(t.box(slv::TargetTypeBooklet)->IsChecked());
    EXPECT_FALSE(t.project()->GetModified());
    std::vector<std::string> const messages = hook.Messages();
    // Rejected, acquired, rejected: the message in the middle, index 1, belongs to the
    // acquisition.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "All acquired images were rejected and no longer used.");
    EXPECT_EQ(messages[2], "All acquired images were rejected and no longer used.");
}

TEST_F(TargetPage, AcquireButtonsFollowTheCaps) {
    for (int caps : {0xff000 | 0x4000, 0xff000 & ~0x4000}) {
        // Built anew for each value, because the caps are in place before the page reads the
        // project.
        STargetPage t(caps);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.page->GetAcquireButton(static_cast<slv::TargetType>(i))->IsShown(), (caps & 0x4000) != 0);
    }
}

// Through the wizard's page change: a refusal keeps the page; a designed
// target makes the wizard rebuild its sequence, once.
TEST_F(TargetPage, WizardPageChangeRefusesThenRebuilds) {
    AddFormat("j1", "Jewel", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    wizardtest::Log log;
    // A wizard without the fixture above, because here the page has to be part of the wizard's
    // sequence and be left through SetCurrentPage.
    wizardtest::CTestWizard wizard(&log);
    CTestTargetPanel* page = new CTestTargetPanel(wizard.frame);
    wizard.AddPage(page, page, nullptr, -1, "Targets", "hint", "subtitle");
    // The wizard needs a second page to go to; it does nothing else here.
    wizard.Add("next");
    CPageDialogHook hook;
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    EXPECT_FALSE(wizard.SetCurrentPage(1, false));
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Please select a target to design!"});
    // Set without an event. Leaving and writing go by the box's state, so the tick counts all the
    // same.
    page->GetCheckBox(slv::TargetTypeJewelCase)->SetValue(true);
    page->GetFormatsCombo(slv::TargetTypeJewelCase)->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, page->GetFormatsCombo(slv::TargetTypeJewelCase)->GetId());
    chosen.SetEventObject(page->GetFormatsCombo(slv::TargetTypeJewelCase));
    // The event makes the page take the selected entry as the current format, as after a choice by
    // the user.
    page->GetFormatsCombo(slv::TargetTypeJewelCase)->GetEventHandler()->ProcessEvent(chosen);
    // Cleared so that earlier updates, such as those from adding the pages, are not counted.
    log.clear();
    EXPECT_TRUE(wizard.SetCurrentPage(1, false));
    EXPECT_EQ(std::count(log.begin(), log.end(), "wizard.UpdateWizardPages"), 1);
    EXPECT_TRUE(wizard.GetProject()->GetDocument(slv::TargetTypeJewelCase)->GetDesign());
    // The project was written during the page change, so its items already exist when the next
    // page is shown.
    EXPECT_EQ(wizard.GetProject()->GetDocument(slv::TargetTypeJewelCase)->GetItemCount(), 2);
    // Back and forth without a change: no rebuild.
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    log.clear();
    EXPECT_TRUE(wizard.SetCurrentPage(1, false));
    // Writing the same choice again changes no pages, so the wizard keeps its sequence.
    EXPECT_EQ(std::count(log.begin(), log.end(), "wizard.UpdateWizardPages"), 0);
}
