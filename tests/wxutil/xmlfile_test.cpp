// XML files read whole: regular files only, up to the size limit.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "support/child_run.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "wxutil/XmlInput.h"

// A FIFO would keep the reader waiting for a writer, and /dev/zero was read
// up to the limit: both are unreadable at once, in a child that a minute
// ends, in little memory.
TEST(XmlInput, FilesThatAreNoRegularFilesAreUnreadableAtOnce) {
    testsupport::CTempFolder const scratch("ziri-xmlinput");
    std::string const& folder = scratch.path();
    ASSERT_FALSE(folder.empty());
    std::string const fifo = folder + "/fifo.xml";
    ASSERT_TRUE(picturetest::MakeFifo(fifo));
    for (std::string const& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        childtest::SChildRun const run = childtest::RunInChild([&path] {
            alarm(60);
            wxXmlDocument document;
            return static_cast<int>(wxutil::LoadXmlFile(document, wxString::FromUTF8(path)));
        });
        EXPECT_EQ(static_cast<int>(wxutil::XmlLoad::Unreadable), run.status) << "-1: ended by a signal";
        EXPECT_LT(run.growthKiB, 16 * 1024);
    }
    // Regular files read as before: whole, or refused above the limit.
    std::string const good = folder + "/good.xml";
    ASSERT_TRUE(picturetest::WriteFile(good, "<?xml version=\"1.0\"?>\n<formats><format id=\"a\"/></formats>\n"));
    wxXmlDocument document;
    ASSERT_EQ(wxutil::XmlLoad::Loaded, wxutil::LoadXmlFile(document, wxString::FromUTF8(good)));
    EXPECT_EQ("formats", document.GetRoot()->GetName());
    std::string const large = folder + "/large.xml";
    long long const beyond = static_cast<long long>(zuvo::DefaultXmlLimits.maxBytes) + 1;
    ASSERT_TRUE(picturetest::WriteSparse(large, "<formats>", beyond));
    EXPECT_EQ(wxutil::XmlLoad::TooLarge, wxutil::LoadXmlFile(document, wxString::FromUTF8(large)));
}
