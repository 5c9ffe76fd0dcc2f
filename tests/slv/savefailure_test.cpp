// What a failed save tells, for every cause the system or the program gives.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "slv/SaveFailure.h"
#include "support.h"

using slv::ESavedFile;
using slvtest::utf8;

// Whatever the cause, the text is the program's: what happened after the
// file's name, the system's reason in parentheses where the system gave the
// cause (never as the last words), then what the user can do, as a sentence
// of its own with its full stop.
TEST(SaveFailureTexts, EveryCauseSaysWhatHappenedAndWhatToDoWithFullStops) {
    std::string const start = "Could not write the project to \"/home/user/p.slvprj\": ";
    for (ESavedFile const file : {ESavedFile::ChosenByUser, ESavedFile::KeptByProgram}) {
        for (int error = 0; error < 134; ++error) {
            SCOPED_TRACE(std::to_string(error) + (file == ESavedFile::ChosenByUser ? " chosen" : " kept"));
            bool const own = error == 0 || error == EBUSY || error == ESTALE || error == ECANCELED || error == ENOLCK;
            std::string const text = utf8(slv::WriteFailureText("Could not write the project to",
                                                                "/home/user/p.slvprj", error, file));
            ASSERT_EQ(text.rfind(start, 0), 0u) << text;
            ASSERT_GT(text.size(), start.size());
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(text[start.size()]))) << text;
            ASSERT_EQ(text.back(), '.') << text;
            EXPECT_NE(text.substr(text.size() - 2), "..") << text;
            // The last sentence: what the user can do.
            size_t const last = text.rfind(". ", text.size() - 2);
            ASSERT_NE(last, std::string::npos) << text;
            EXPECT_GT(last, start.size()) << text;
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[last + 2]))) << text;
            if (error == 0) continue;
            std::string const reason = std::strerror(error);
            if (own) {
                EXPECT_EQ(text.find(reason), std::string::npos) << text;
            } else {
                EXPECT_NE(text.find(" (" + reason + "). "), std::string::npos) << text;
                EXPECT_EQ(text.find(" (" + reason + "). "), last - reason.size() - 3) << text;
            }
        }
    }
}
