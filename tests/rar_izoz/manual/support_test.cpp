// The update check before the way to support: when it lets the user go on,
// when it asks, what Yes and No lead to, and a language pack's question.
#include "looked_answer.h"
#include "manual_support.h"
#include "rar_izoz/core/Locale.h"
#include "support/child_processes.h"
#include "zuvo/values/StringLocalizer.h"

namespace {

using manualtest::boxType;
using manualtest::CAppSetup;
using manualtest::CBoxScript;
using manualtest::CEvery;
using manualtest::ManualChecks;
using manualtest::messageList;
using manualtest::targetsOf;
using manualtest::updateOffer;
using rar_izoz::CConfigManager;
using zuvo::P;

char const* const QuestionText =
    "Please note that your software is not up to date.\n"
    "Should you experience technical difficulties, please run an update and check if that fixes the problem.\n"
    "Click 'Yes' to start the update now or 'No' to continue.";

TEST_F(ManualChecks, SupportCheckByTheTable) {
    ASSERT_TRUE(updatetest::CSigningKey::get().ready()) << "openssl could not make the key";
    updatetest::CSigningKey::get().install();
    std::string const signature = signedUpdate("update.zip");
    std::string tampered = chftest::readWholeFile(temp.path("update.zip"));
    tampered[tampered.size() / 2] ^= 1;
    izoztest::writeText(temp.path("tampered.zip"), tampered);
    std::string const offer = updateOffer("http://127.0.0.1:PORT/u.zip", signature);
    std::string const remindable = updateOffer("http://127.0.0.1:PORT/u.zip", signature, "closeapp=\"false\"");

    enum Install { NoInstall, Installs, Refused };
    struct {
        char const* name;
        std::vector<std::string> channels;
        bool down;
        std::string list;
        char const* param; // "updateBeforeContactSupport"; null: absent
        int flags;         // of the application
        int answer;        // to the question
        std::vector<int> offerAnswers;
        bool result;
        bool mustClose;
        bool asked;       // the question came
        size_t requests;
        size_t offers;    // update dialogs made
        Install install;
    } const cases[] = {
        {"no update channel", {"news"}, false, messageList(offer), nullptr, 0, wxID_YES, {}, true, false, false, 0, 0,
         NoInstall},
        {"failed receive", {"-updates-"}, true, messageList(offer), nullptr, 0, wxID_YES, {}, true, false, false, 0, 0,
         NoInstall},
        {"no message", {"-updates-"}, false, messageList(""), nullptr, 0, wxID_YES, {}, true, false, false, 1, 0,
         NoInstall},
        {"none visible", {"-updates-"}, false,
         messageList(updateOffer("http://127.0.0.1:PORT/u.zip", signature, "visible=\"false\"")), nullptr, 0,
         wxID_YES, {}, true, false, false, 1, 0, NoInstall},
        {"update before support", {"-updates-"}, false, messageList(remindable), "1", 0, wxID_YES, {3}, false, false,
         false, 1, 1, NoInstall},
        {"empty parameter asks", {"-updates-"}, false, messageList(offer), "", 0, wxID_NO, {}, true, false, true, 1, 0,
         NoInstall},
        {"silent", {"-updates-"}, false, messageList(offer), nullptr, CConfigManager::FlagSilent, wxID_YES, {}, true,
         false, false, 1, 0, NoInstall},
        {"no", {"-updates-"}, false, messageList(offer), nullptr, 0, wxID_NO, {}, true, false, true, 1, 0, NoInstall},
        {"yes, update started", {"-updates-"}, false, messageList(offer), nullptr, 0, wxID_YES, {5}, false, true, true,
         2, 1, Installs},
        {"yes, tampered zip", {"-updates-"}, false,
         messageList(updateOffer("http://127.0.0.1:PORT/t.zip", signature)), nullptr, 0, wxID_YES, {5}, false, false,
         true, 2, 1, Refused},
        {"two waiting, each shown once", {"-updates-"}, false,
         messageList(remindable + updateOffer("http://127.0.0.1:PORT/u.zip", signature, "closeapp=\"false\"", "2.2")),
         "1", 0, wxID_YES, {3, 3}, false, false, false, 1, 2, NoInstall},
    };
    for (auto const& c : cases) {
        for (bool withFlag : {true, false}) {
            // The installing rows run once, with the flag.
            if (!withFlag && c.install != NoInstall) continue;
            SCOPED_TRACE(std::string(c.name) + (withFlag ? "" : ", null flag"));
            clearTemp();
            std::set<int> const children = testsupport::childProcesses();
            dialogs.events.clear();
            dialogs.answers = c.offerAnswers;
            CAppSetup setup(c.channels);
            std::string const listPath = setup.scratch.path("list.xml");
            // The list comes once the watch below has looked for the status window.
            manualtest::CLookedAnswer looks;
            checktest::CCheckServer server(
                checktest::Routes{{"/linktarget/", looks.after(checktest::body(listPath))},
                                  {"/u.zip", checktest::body(temp.path("update.zip"))},
                                  {"/t.zip", checktest::body(temp.path("tampered.zip"))}});
            std::string list = c.list;
            for (size_t at = list.find("PORT"); at != std::string::npos; at = list.find("PORT")) {
                list.replace(at, 4, std::to_string(server.port()));
            }
            izoztest::writeText(listPath, list);
            setup.service(c.down ? std::string("http://127.0.0.1:1") : server.url(""));
            if (c.param) setup.config()->addParam(izoztest::str("updateBeforeContactSupport"), izoztest::str(c.param));
            setup.config()->setFlags(c.flags);

            CBoxScript boxes;
            boxes.answers["Update Information"] = c.answer;
            boxes.answers["Install Update"] = wxID_YES;
            bool statusWindow = false;
            bool mustClose = true;
            bool result = false;
            {
                CEvery watch(20, [&] {
                    statusWindow = statusWindow || wintest::topLevel("Update");
                    looks.looked();
                });
                result = setup.app->canContactSupport(parent.get(), withFlag ? &mustClose : nullptr);
            }
            EXPECT_EQ(c.result, result);
            if (withFlag) {
                EXPECT_EQ(c.mustClose, mustClose);
            }
            EXPECT_EQ(c.requests, server.gets().size());
            EXPECT_EQ(c.offers, dialogs.events.size());
            for (std::string const& event : dialogs.events) EXPECT_EQ(0u, event.find("update ")) << event;
            bool asked = false;
            for (CBoxScript::SBox const& box : boxes.boxes) {
                if (box.title != "Update Information") continue;
                asked = true;
                EXPECT_EQ(QuestionText, box.text);
                EXPECT_EQ(1, boxType(box.style));
                EXPECT_EQ(wxYES_NO, box.style & (wxYES_NO | wxOK | wxCANCEL));
                EXPECT_EQ(frame, box.parent);
            }
            EXPECT_EQ(c.asked, asked);
            if (c.requests > 0 && !c.down) {
                EXPECT_EQ(!(c.flags & CConfigManager::FlagSilent), statusWindow);
            }
            if (c.install == Installs) {
                EXPECT_TRUE(installerRan());
            }
            if (c.install == Refused) {
                EXPECT_FALSE(anythingUnpacked());
                // No installer runs or has ended unseen, and none left its marker.
                EXPECT_EQ(std::set<int>(), testsupport::childProcessesSince(children));
                EXPECT_FALSE(izoztest::fileExists(marker()));
                std::vector<std::string> const titles = boxes.titles();
                EXPECT_EQ(titles.end(), std::find(titles.begin(), titles.end(), "Install Update"));
            }
            EXPECT_EQ(c.flags, setup.config()->getFlags());
        }
    }
}

// The question comes through the process's string localizer, which the start
// of the services chains to their locale: a language pack's title reaches it.
TEST_F(ManualChecks, SupportQuestionSpeaksTheLanguagePack) {
    P<rar_izoz::CApp> app = rar_izoz::CApp::getGlobalInstance();
    ASSERT_TRUE(app->isInited());
    CConfigManager* config = app->getConfigManager().get();
    if (config->getValueStore()) GTEST_SKIP() << "the services' own settings were set up before";

    izoztest::CScratch scratch;
    izoztest::writePack(scratch.path("lang"), "de-de", "rar_izoz2",
                        {{"qinet.CApp.UpdateAvailableBeforeSupport.Title", "Aktualisierung"},
                         {"qinet.CApp.UpdateAvailableBeforeSupport.Text", "Erst aktualisieren?"}});
    izoztest::writeText(scratch.path("local.xml"), channeltest::storeXml("InfoChannelID_0=\"-updates-\""));
    izoztest::writeText(scratch.path("user.xml"), channeltest::storeXml(""));
    izoztest::writeText(scratch.path("product.xml"), channeltest::storeXml("revision-2.0=\"0\""));
    config->setValueStore(izoztest::openStore(scratch.path("local.xml")), izoztest::curi(scratch.path("local.xml")));
    config->setUserValueStore(izoztest::openStore(scratch.path("user.xml")), izoztest::curi(scratch.path("user.xml")));
    config->setProductValueStore(izoztest::openStore(scratch.path("product.xml")),
                                 izoztest::curi(scratch.path("product.xml")));
    config->setProductID(izoztest::str("7361"));
    config->setProductName(izoztest::str("Test Product"));
    config->setVersion(izoztest::str("2.0"));
    config->setBaseFolder(izoztest::str(scratch.folder));
    app->setLang(izoztest::str("de-de"));

    std::string const list = checktest::bodyFile(scratch, "list.xml", messageList(updateOffer("http://127.0.0.1:1/u.zip", "S")));
    checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(list)}});
    config->addParam(izoztest::str("url:linktarget"), izoztest::str(server.url("")));

    CBoxScript boxes;
    boxes.answers["Aktualisierung"] = wxID_NO;
    bool mustClose = true;
    EXPECT_TRUE(app->canContactSupport(parent.get(), &mustClose));
    EXPECT_FALSE(mustClose);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Aktualisierung", boxes.boxes[0].title);
    EXPECT_EQ("Erst aktualisieren?", boxes.boxes[0].text);
    EXPECT_EQ((std::vector<std::string>{"updatecheck"}), targetsOf(server));

    // The services' settings go back to none; the pack stays out of later tests.
    config->setValueStore(nullptr, zuvo::CURI());
    config->setUserValueStore(nullptr, zuvo::CURI());
    config->setProductValueStore(nullptr, zuvo::CURI());
    app->setLang(izoztest::str(""));
}

} // namespace
