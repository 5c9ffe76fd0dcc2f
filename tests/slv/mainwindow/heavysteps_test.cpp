// Long steps of heavy projects in the main window, as a user takes them,
// while a watch notes how long the window's loop did not turn: the zoom
// steps of an editor page of 2,048 distinct half-clear pictures, and "Next
// >>" from the content page of a data disc of 5,000 files after one letter
// was added to the title.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "MainWindowFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicText.h"
#include "slv/content/ContentPanel.h"
#include "slv/editor/EditorPanel.h"
#include "slv/project/GrownProject.h"
#include "support/build_paths.h"
#include "support/loop_watch.h"
#include "support/temp_folder.h"

using namespace mainwindowtest;
using namespace std::chrono_literals;

namespace {

// The longest the loop may stay unturned in a step. The paints keep to a
// quarter second of processor time each; this is far above that, for a
// loaded machine under the sanitizers, and far below what these steps held
// the window for when they took their whole work at once.
constexpr auto HeavyStepHold = 5000ms;

// The loop turned as the main loop turns it, until the condition holds or
// the ceiling passes.
bool HeavyTurnUntil(std::function<bool()> const& done, std::chrono::seconds ceiling) {
    auto const end = std::chrono::steady_clock::now() + ceiling;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    return true;
}

int HeavyPageIndex(slv::CWizard* wizard, wxWindow* page) {
    for (int i = 0; i < wizard->GetPageInfoCount(); ++i)
        if (wizard->GetPageInfo(i)->page == page) return i;
    return -1;
}

// The editor page shown first after the content page, and its editor.
slv::CEditorPanel* HeavyFirstEditorPage(slv::CWizard* wizard) {
    for (int i = 0; i < wizard->GetPageInfoCount(); ++i)
        if (auto* page = dynamic_cast<slv::CEditorPanel*>(wizard->GetPageInfo(i)->page)) return page;
    return nullptr;
}

// Counts the paints of a window.
struct SPaintCount {
    explicit SPaintCount(wxWindow* window) : window(window) {
        window->Bind(wxEVT_PAINT, &SPaintCount::OnPaint, this);
    }
    ~SPaintCount() { window->Unbind(wxEVT_PAINT, &SPaintCount::OnPaint, this); }
    void OnPaint(wxPaintEvent& event) {
        ++paints;
        event.Skip();
    }
    wxWindow* window;
    int paints = 0;
};

class HeavySteps : public ::testing::Test {
protected:
    void SetUp() override { ClearFormats(); }
    void TearDown() override { ClearFormats(); }
    testsupport::CTempFolder m_folder{"ziri-heavy"};
};

} // namespace

// 2,048 distinct PNGs of 362 x 362, one colour each at alpha 60, each shown
// by an image element of 16 mm spread over the disc label, so that none
// hides another: each zoom step composes all of them (about 1 to 3.6 s of
// processor time in a release build, 6 to 20 s under the sanitizers). The
// page shown and a zoom step are drawn in full in paints that each leave the
// window answering.
TEST_F(HeavySteps, ZoomStepsOfAPageOfTwoThousandPicturesLeaveTheWindowAnswering) {
    ASSERT_FALSE(m_folder.path().empty());
    std::string const file = m_folder.path() + "/pictures.slvprj";
    std::string const script =
        "import sys; sys.path.insert(0, sys.argv[1]); import make_picture_regressions as m\n"
        "names = ['image%d.png' % n for n in range(2048)]\n"
        "pictures = [m.rgba_png(362, 362, (n % 256, n // 256 * 30 % 256, 255 - n % 256, 60)) for n in range(2048)]\n"
        "elements = ''.join(m.image_element(14 + n % 64 * 1.45, 14 + n // 64 * 2.9, 16, 16, name=name)\n"
        "                   for n, name in enumerate(names))\n"
        "open(sys.argv[2], 'wb').write(m.zip_of(list(zip(names, pictures)) +\n"
        "                              [('project.xml', (m.DISC % elements).encode('ascii'))]))\n";
    std::string const maker = m_folder.path() + "/make.py";
    {
        std::ofstream out(maker);
        out << script;
    }
    ASSERT_EQ(0, std::system(("python3 '" + maker + "' '" + buildpaths::sourceDir() + "/tests/fuzz' '" + file + "'")
                                 .c_str()));

    SMainWindow w;
    w.wizard->GetProject()->LoadFromFile(wxFileName(wxString::FromUTF8(file)));
    w.wizard->UpdateWizardPages();
    ASSERT_TRUE(w.wizard->DoModal());
    w.frame()->SetSize(1200, 900);
    slv::CEditorPanel* page = HeavyFirstEditorPage(w.wizard);
    ASSERT_NE(page, nullptr);
    graphics::components::CView* editor = page->GetEditor();
    ASSERT_NE(editor, nullptr);
    SPaintCount count(editor);
    {
        testsupport::CLoopWatch watch;
        ASSERT_TRUE(w.wizard->SetCurrentPage(HeavyPageIndex(w.wizard, page), false));
        ASSERT_TRUE(HeavyTurnUntil([&] { return count.paints > 0; }, 600s)) << "never painted";
        watch.Stop();
        std::printf("the page shown, the loop unturned at most %lld ms\n",
                    static_cast<long long>(watch.Longest().count()));
        EXPECT_LT(watch.Longest().count(), HeavyStepHold.count()) << "ms";
    }

    // A step from zoom 1 (the steps between the others cost alike: the bench
    // measures them all).
    int const before = count.paints;
    testsupport::CLoopWatch watch;
    auto const start = std::chrono::steady_clock::now();
    wxCommandEvent click(wxEVT_MENU, slv::ID_EDITORPANEL_TABLE_CONTENT + 2);
    page->ProcessWindowEvent(click);
    ASSERT_TRUE(HeavyTurnUntil([&] { return count.paints > before && !editor->IsDrawnInPart(); }, 600s))
        << "never drawn in full";
    watch.Stop();
    std::printf("zoom 2: drawn in full in %.2f s in %d paints, the loop unturned at most %lld ms\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                count.paints - before, static_cast<long long>(watch.Longest().count()));
    EXPECT_DOUBLE_EQ(2.0, editor->GetZoom());
    // Painted in passes, the loop turning between them.
    EXPECT_GT(count.paints - before, 2);
    EXPECT_GT(watch.Answers(), 2);
    EXPECT_LT(watch.Longest().count(), HeavyStepHold.count()) << "ms";
}

// One letter added to the title of a data disc of 5,000 files on every
// item's shipped theme (four track tables of 5,000 rows), then "Next >>":
// the designs show the new title, the track tables their rows as before, and
// the window answered throughout.
TEST_F(HeavySteps, ATitleLetterThenNextOnADiscOfFiveThousandFilesLeavesTheWindowAnswering) {
    ASSERT_FALSE(m_folder.path().empty());
    grown::UseShippedFormats(buildpaths::sourceDir(), m_folder.path());
    SMainWindow w;
    slv::CProject* project = w.wizard->GetProject();
    ASSERT_TRUE(grown::DesignThemed(*project, buildpaths::sourceDir() + "/data/themes/Classic.slvtheme"));
    ASSERT_EQ(4, grown::TrackTableCount(*project));
    grown::ImportDataDisc(*project, 5000);
    std::vector<std::string> const rows = grown::ContentLines(*project);
    w.wizard->UpdateWizardPages();
    ASSERT_TRUE(w.wizard->DoModal());
    slv::CContentPanel* content = w.wizard->GetContentPage();
    int const at = HeavyPageIndex(w.wizard, content);
    ASSERT_GE(at, 0);
    ASSERT_TRUE(w.wizard->SetCurrentPage(at, false));
    HeavyTurnUntil([] { return false; }, 0s);
    auto* title = wxDynamicCast(content->FindWindow(XRCID("TitleTextCtrl")), wxTextCtrl);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ("Photos", utf8(title->GetValue()));
    title->SetInsertionPointEnd();
    title->WriteText("s");

    slv::CEditorPanel* page = HeavyFirstEditorPage(w.wizard);
    ASSERT_NE(page, nullptr);
    SPaintCount count(page->GetEditor());
    testsupport::CLoopWatch watch;
    auto const start = std::chrono::steady_clock::now();
    wxButton* next = w.wizard->GetNextButton();
    wxCommandEvent click(wxEVT_BUTTON, next->GetId());
    click.SetEventObject(next);
    next->ProcessWindowEvent(click);
    ASSERT_EQ(w.wizard->GetCurrentWizardPage(), page);
    ASSERT_TRUE(HeavyTurnUntil([&] { return count.paints > 0 && !page->GetEditor()->IsDrawnInPart(); }, 600s))
        << "never drawn in full";
    watch.Stop();
    std::printf("Next: the editor drawn in full in %.2f s, the loop unturned at most %lld ms\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                static_cast<long long>(watch.Longest().count()));
    EXPECT_EQ(rows, grown::ContentLines(*project));
    int titles = 0;
    grown::ForEachElement(*project, [&titles](graphics::CGraphicElement* element) {
        auto* text = dynamic_cast<graphics::CGraphicText*>(element);
        if (text == nullptr || element->GetContentId().Lower() != "$title") return;
        ++titles;
        EXPECT_EQ("Photoss", utf8(text->GetRawText()));
    });
    EXPECT_GT(titles, 0);
    EXPECT_GT(watch.Answers(), 0);
    EXPECT_LT(watch.Longest().count(), HeavyStepHold.count()) << "ms";
}
