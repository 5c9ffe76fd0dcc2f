// The process-wide window system and message box factory, used as a program
// uses them and left to the exit.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/wx/DoubleBuffer.h"
#include "zuvo/gui/wx/WXWindowSystem.h"

using namespace zuvo;
using namespace zuvo::gui;

namespace {

class CAnswerOK : public wxModalDialogHook {
public:
    CAnswerOK() { Register(); }
    ~CAnswerOK() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        title = dialog->GetTitle().ToStdString();
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    std::string title;
};

} // namespace

TEST(GlobalWindowSystem, IsTheWxSystemRegisteredAsDefaultWithItsMessageBoxFactory) {
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    ASSERT_TRUE(dynamic_cast<gui::wx::CWindowSystem*>(global.get()));
    EXPECT_EQ(global.get(), IWindowSystem::getGlobalInstance().get());
    P<IWindowSystem>* registered = CWindowSystemRegistry::getGlobalInstance()->windowSystems.find(String("default"));
    ASSERT_TRUE(registered);
    EXPECT_EQ(global.get(), registered->get());
    P<IBase> factory = global->getSubSystem(IMessageBoxFactory::SysType);
    EXPECT_EQ(dynamic_cast<IBase*>(IMessageBoxFactory::getGlobalInstance().get()), factory.get());
}

TEST(GlobalWindowSystem, DrawsAndAnswersABoxThenEndsAfterWxWidgets) {
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    P<IImageDraw> draw = global->createImageDraw(CSize(64, 32));
    P<IFont> font = global->getDefaultFont();
    ASSERT_TRUE(font);
    draw->setFont(font);
    draw->setColor(CColor(0x0000FF));
    draw->fillRect(CRect(0, 0, 64, 32));
    draw->drawText(CPoint(2, 2), String("Quit"));
    draw->flush();
    EXPECT_TRUE(draw->getImage());
    EXPECT_TRUE(global->getDefaultMouseCursor(11));

    gui::wx::IWXWindowSystem* wxSystem = cast<gui::wx::IWXWindowSystem>(global.get());
    P<gui::wx::CDoubleBuffer> buffer = wxSystem->checkOutDoubleBuffer(nullptr, *draw);
    buffer->fillRect(CRect(0, 0, 10, 10));
    buffer->commit(*draw);
    wxSystem->checkInDoubleBuffer(buffer);

    CAnswerOK answer;
    EXPECT_EQ(0, IMessageBoxFactory::getGlobalInstance()->doMessageBox(nil, String("Fehler"), String("Ende"),
                                                                        IMessageBox::BoxTypeError, 0));
    EXPECT_EQ("Fehler", answer.title);
    // A pass with the wx resources in use.
    global->work();
}
