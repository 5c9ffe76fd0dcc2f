// The version texts with the stored update revision, and the silent query for
// a newer version.
#include "startup_support.h"

#include <chrono>
#include <functional>

namespace {

using startuptest::CBoxAnswers;
using startuptest::CScene;
using startuptest::CWindowWatch;
using startuptest::list;

struct SVersionCase {
    char const* name;
    char const* stored; // the product store's "revision-2.0.0"; null: none
    wchar_t const* version;
    std::string shown;
    int revision;
};

// One process: each row hands the services a product file of its own.
FRESH_TEST(ProductVersion, DisplayVersionAndRevisionByTheTable) {
    SVersionCase const cases[] = {
        {"no revision", nullptr, L"2.0.0", "2.0.0", 0},
        {"revision 0", "0", L"2.0.0", "2.0.0", 0},
        {"revision 3", "3", L"2.0.0", "2.0.0 (Update 3)", 3},
        {"revision 12", "12", L"2.0.0", "2.0.0 (Update 12)", 12},
        {"an empty version", "1", L"", " (Update 1)", 1},
        {"a null version", "1", nullptr, " (Update 1)", 1},
        {"a negative revision", "-2", L"2.0.0", "2.0.0", -2},
        {"another version's revision", nullptr, L"2.0.0", "2.0.0", 0},
    };
    CScene scene;
    scene.setUp({});
    int row = 0;
    for (SVersionCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const file = scene.path("product-" + std::to_string(++row) + ".xml");
        std::string attributes = "revision-1.0.0=\"7\"";
        if (c.stored) attributes += std::string(" revision-2.0.0=\"") + c.stored + "\"";
        exportstest::writeFile(file, exportstest::storeXml(attributes));
        qinet_SetProductFile(exportstest::wide(file).c_str());
        EXPECT_EQ(c.shown, exportstest::takeWide(qinet_GetProductDisplayVersion(c.version)));
        EXPECT_EQ(c.revision, qinet_GetProductRevision());
    }
}

// A language pack's revision text follows the blank, its placeholder filled.
FRESH_TEST(ProductVersion, ALanguagePackTranslatesTheRevisionText) {
    CScene scene;
    exportstest::setUpServices(exportstest::storeXml(""), exportstest::storeXml(""), "de",
                               {{"de", {{"qinet.updateX", "(Aktualisierung %REVISION%, %REVISION%.)"}}}}, true);
    exportstest::writeFile(scene.path("product.xml"), exportstest::storeXml("revision-2.0.0=\"4\""));
    qinet_SetProductFile(exportstest::wide(scene.path("product.xml")).c_str());
    EXPECT_EQ("2.0.0 (Aktualisierung 4, 4.)", exportstest::takeWide(qinet_GetProductDisplayVersion(L"2.0.0")));
    EXPECT_EQ(4, qinet_GetProductRevision());
}

// ---------------------------------------------------------------- the query

struct SQueryCase {
    char const* name;
    // The server's routes for the answer file; null: no server.
    std::function<checktest::Routes(std::string const& body)> routes;
    bool answers;
};

// One process: the services set up and their files compared afterwards; each
// row points the service location at a server of its own.
FRESH_TEST(NewVersionQuery, AnswersOnlyForAMessageAndNeverHangs) {
    std::string const key = "/linktarget/?target=updatecheck";
    auto route = [](std::string const& path, std::function<testsupport::THTTPHandler(std::string const&)> answer) {
        return [path, answer](std::string const& body) { return checktest::Routes{{path, answer(body)}}; };
    };
    auto served = [](std::string const& path) { return checktest::body(path); };
    SQueryCase const cases[] = {
        {"closed port", nullptr, false},
        {"not found", route("/other", served), false},
        {"redirect loop", route("/linktarget/", [](std::string const&) { return checktest::redirectLoop(); }), false},
        {"cut-off list", route(key, served), false},
        {"endless body", route(key, [](std::string const&) { return checktest::endless(); }), false},
        {"empty list", route(key, served), false},
        {"stall", route(key, [](std::string const&) { return checktest::stall(); }), false},
        {"one message", route(key, served), true},
    };
    CScene setup;
    setup.setUp({"-updates-", "news"});
    std::string const base = exportstest::root() + "/base";
    std::vector<std::string> const files = {base + "/local.xml", base + "/user.xml", base + "/product.xml"};
    std::vector<std::string> before;
    for (std::string const& file : files) before.push_back(exportstest::readFile(file));
    wxFrame* host = setup.host();

    for (SQueryCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CScene scene;
        std::string const body = scene.path("answer.xml");
        std::string const message = list(manualtest::updateOffer("http://127.0.0.1:1/u.zip", "S"));
        std::string answer = c.answers ? message : list("");
        // A message list that ends in the middle of its message.
        if (std::string(c.name) == "cut-off list") answer = message.substr(0, message.size() / 2);
        exportstest::writeFile(body, answer);
        if (c.routes) scene.serve({}, c.routes(body));
        qinet_addParam(L"url:linktarget", exportstest::wide(scene.service()).c_str());

        CBoxAnswers boxes;
        // The stalled and the endless server never end: that the query
        // returns is its limit's doing.
        char* address = nullptr;
        std::vector<std::string> windows;
        std::vector<std::string> exceptions;
        {
            CWindowWatch watch(host);
            izoztest::CTraceCapture trace;
            address = qinet_NewVersionAvailableURL(L"5096", L"2.0.0", L"", L"de");
            exceptions = checktest::receiveExceptions(*trace.sink);
            windows = watch.titles;
        }
        if (std::string(c.name) == "stall") {
            // Ended by the bound of five seconds, not by the minute a download
            // may otherwise go without a byte.
            ASSERT_EQ(1u, exceptions.size());
            EXPECT_NE(std::string::npos, exceptions[0].find("took longer than 5000 ms.")) << exceptions[0];
        }
        std::string const text = exportstest::takeNarrow(address);
        EXPECT_TRUE(windows.empty()) << windows.front();
        EXPECT_TRUE(boxes.boxes.empty());
        if (c.answers) {
            EXPECT_EQ(0u, text.find(scene.service() + "/linktarget/?target=update&product=5096&version=2.0.0&"
                                                      "edition=&lang=de"))
                << text;
            std::vector<std::string> const gets = scene.gets();
            ASSERT_EQ(1u, gets.size());
            EXPECT_NE(std::string::npos, gets[0].find("target=updatecheck&product=5096&version=2.0.0")) << gets[0];
        } else {
            EXPECT_EQ("<null>", text);
        }
    }
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(before[i], exportstest::readFile(files[i])) << files[i];
}

// Null arguments are empty values.
FRESH_TEST(NewVersionQuery, NullArgumentsAreEmpty) {
    CScene scene;
    exportstest::writeFile(scene.path("answer.xml"), list(manualtest::updateOffer("http://127.0.0.1:1/u.zip", "S")));
    scene.serve({}, {{"/linktarget/?target=updatecheck", checktest::body(scene.path("answer.xml"))}});
    qinet_addParam(L"url:linktarget", exportstest::wide(scene.service()).c_str());
    std::string const text = exportstest::takeNarrow(qinet_NewVersionAvailableURL(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, text.find(scene.service() + "/linktarget/?target=update&product=&version=&edition=&lang=")) << text;
}

} // namespace
