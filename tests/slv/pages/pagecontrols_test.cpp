// A control missing from a resource object, or of another type, is an error
// naming the object, the control and the type.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "slv/pages/PageControls.h"

TEST(PageControls, MissingOrMistypedControlIsNamed) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "controls");
    wxPanel* panel = new wxPanel(frame);
    new wxPanel(panel, XRCID("NotAButton"));
    wxButton* button = new wxButton(panel, XRCID("RealButton"), "b");
    EXPECT_EQ(slv::FindControl<wxButton>(panel, "slv.Some", "RealButton"), button);
    for (char const* name : {"Nowhere", "NotAButton"}) {
        SCOPED_TRACE(name);
        try {
            slv::FindControl<wxButton>(panel, "slv.Some", name);
            ADD_FAILURE() << "no error";
        } catch (wxutil::CWXError const& error) {
            std::string const text(wxutil::toWXString(error.getText()).utf8_str());
            EXPECT_NE(text.find("slv.Some"), std::string::npos) << text;
            EXPECT_NE(text.find(name), std::string::npos) << text;
            EXPECT_NE(text.find("wxButton"), std::string::npos) << text;
        }
    }
    frame->Destroy();
}
