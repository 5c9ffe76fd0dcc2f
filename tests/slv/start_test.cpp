// The joined command line splits back into the same arguments.
#include <gtest/gtest.h>

#include <wx/cmdline.h>

#include "slv/Start.h"

TEST(StartCommandLine, JoinedArgumentsSplitBackUnchanged) {
    std::vector<std::vector<char const*>> const cases = {
        {"/usr/bin/ziriredo"},
        {"/usr/bin/ziriredo", "/tmp/a b.slvprj"},
        {"/usr/bin/ziriredo", "/tmp/caf\xc3\xa9.slvprj"},
        {"/usr/bin/ziriredo", "/tmp/say \"hi\".slvprj", "back\\slash", ""},
        {"/usr/bin/ziriredo", "--open", "-open"},
    };
    for (auto const& args : cases) {
        std::wstring const line = slv::JoinArguments(static_cast<int>(args.size()), args.data());
        wxArrayString const split = wxCmdLineParser::ConvertStringToArgs(line, wxCMD_LINE_SPLIT_UNIX);
        ASSERT_EQ(split.size(), args.size()) << wxString(line);
        for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(split[i], wxString::FromUTF8(args[i])) << wxString(line);
    }
}

TEST(StartCommandLine, NoArgumentsGiveAnEmptyLine) {
    EXPECT_EQ(slv::JoinArguments(0, nullptr), L"");
}
