// The installed revision in "product.xml" beside the program: shipped by the
// build, read by the rollback check of signed updates and recorded by the
// installation of one. The services are set up with files as the program
// sets them up; updates come as internal orders of the start-up check.
#include "startup_support.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

using startuptest::CBoxAnswers;
using startuptest::CScene;
using startuptest::internalOrder;
using startuptest::list;

// The version the program gives the services, as the build made it.
std::string const Version = ZIRI_INET_VERSION;

// The store files of the program's set-up with files, over the folder (the
// user's file beside them).
void setStoreFilesAsTheProgram(std::string const& folder) {
    qinet_SetBaseFolder(exportstest::wide(folder).c_str());
    qinet_SetFile(exportstest::wide(folder + "/local.xml").c_str());
    qinet_SetUserFile(exportstest::wide(folder + "/user.xml").c_str());
    qinet_SetProductFile(exportstest::wide(folder + "/product.xml").c_str());
    qinet_SetProductVersion(exportstest::wide(Version).c_str());
}

// The installed revision as the file holds it.
std::string revisionInFile(std::string const& path) {
    return exportstest::valueOf(exportstest::readXml(path), "@revision-" + Version);
}

// The GETs of the path so far.
size_t fetches(CScene const& scene, std::string const& path) {
    std::vector<std::string> const gets = scene.gets();
    return static_cast<size_t>(std::count(gets.begin(), gets.end(), path));
}

// Serves an internal order for the archive at the path as the next answer.
void orderNext(CScene& scene, std::string const& path, std::string const& signature) {
    exportstest::writeFile(scene.path("list-updatecheck.xml"), list(internalOrder(scene.service() + path, signature)));
}

FRESH_TEST(InstalledRevision, TheBuildTreeShipsItBesideTheProgram) {
    EXPECT_EQ(qinet_Init(2), 1);
    std::string const folder = std::string(ZIRIREDO_BUILD_DIR) + "/ziriredo";
    ASSERT_TRUE(exportstest::exists(folder + "/ziriredo"));
    // Only the product store: nothing may write into the build tree.
    qinet_SetBaseFolder(exportstest::wide(folder).c_str());
    qinet_SetProductFile(exportstest::wide(folder + "/product.xml").c_str());
    qinet_SetProductVersion(exportstest::wide(Version).c_str());
    EXPECT_EQ(ZIRI_REVISION, exportstest::services()->loadInstalledRevision());
}

// Installed at 7: revision 1 is an older release and is refused before it is
// fetched; 8 is installed and recorded, after which neither 8 again nor 7 is
// taken, also by a program that reads the file afresh.
FRESH_TEST(InstalledRevision, AnOlderUpdateIsRefusedANewerOneIsRecordedAndNeitherIsTakenAgain) {
    CScene scene;
    std::string const base = exportstest::makeFolder(exportstest::root() + "/base");
    std::string const product = base + "/product.xml";
    exportstest::writeFile(product, exportstest::storeXml("revision-" + Version + "=\"7\""));
    std::map<int, std::string> signatures;
    checktest::Routes archives;
    for (int revision : {1, 7, 8}) {
        std::string const name = "r" + std::to_string(revision) + ".zip";
        signatures[revision] = scene.signedUpdate(name, "5096", revision);
        archives["/" + name] = checktest::body(scene.path(name));
    }
    scene.serve({{"updatecheck", list("")}}, archives);
    scene.setUp({"-updates-"});
    setStoreFilesAsTheProgram(base);
    scene.scriptDialogs();
    CBoxAnswers boxes;
    boxes.answers["Install Update"] = wxID_YES;

    struct {
        int offered;
        int result;
        char const* refusal; // the traced reason, when refused
        std::string recorded;
        size_t fetched; // GETs of its archive afterwards
    } const steps[] = {
        {1, 3, "its revision 1 is not above the installed revision 7", "7", 0},
        {8, 1, nullptr, "8", 1},
        {8, 3, "its revision 8 is not above the installed revision 8", "8", 1},
        {7, 3, "its revision 7 is not above the installed revision 8", "8", 0},
    };
    for (auto const& step : steps) {
        SCOPED_TRACE(step.offered);
        std::string const path = "/r" + std::to_string(step.offered) + ".zip";
        orderNext(scene, path, signatures[step.offered]);
        boxes.boxes.clear();
        izoztest::CTraceCapture capture;
        // Each order asks for the channel again, so each check fetches.
        EXPECT_EQ(step.result, qinet_StartAllChecks(scene.host()));
        std::vector<std::string> const expected = {"Important Update",
                                                   step.refusal ? "Download Invalid" : "Install Update"};
        EXPECT_EQ(expected, boxes.captions());
        if (step.refusal) {
            EXPECT_TRUE(updatetest::contains(capture.sink->texts(),
                                             std::string("An error occurred during the download: Update refused: ") +
                                                 step.refusal));
        } else {
            EXPECT_TRUE(scene.installerRan());
        }
        EXPECT_EQ(step.fetched, fetches(scene, path));
        EXPECT_EQ(step.recorded, revisionInFile(product));
    }
    EXPECT_EQ(8, exportstest::services()->loadInstalledRevision());
    // The next start reads the file again.
    qinet_SetProductFile(exportstest::wide(product).c_str());
    EXPECT_EQ(8, exportstest::services()->loadInstalledRevision());
    EXPECT_EQ(8, qinet_GetProductRevision());
}

// Without a revision that can be read, or with one that cannot be recorded,
// no update is fetched: a box and the trace say why. The version text and
// the check's own query go on as before: no value shows as revision 0.
FRESH_TEST(InstalledRevision, WithoutAReadableOrRecordableRevisionNothingIsFetched) {
    CScene scene;
    std::string const base = exportstest::makeFolder(exportstest::root() + "/base");
    std::string const product = base + "/product.xml";
    std::string const signature = scene.signedUpdate("u.zip", "5096", 8);
    scene.serve({{"updatecheck", list("")}}, {{"/u.zip", checktest::body(scene.path("u.zip"))}});
    scene.setUp({"-updates-"});
    setStoreFilesAsTheProgram(base);
    scene.scriptDialogs();
    CBoxAnswers boxes;
    boxes.answers["Install Update"] = wxID_YES;

    std::string const key = "revision-" + Version;
    char const* const NotKnown = "This update cannot be installed: the installed revision of the program is not known";
    std::string const unknown = "Update refused: the installed revision is not known: no number \"" + key +
                                "\" in '" + product + "'";
    struct {
        char const* what;
        std::string content; // of product.xml; empty: no file
        int mode;
        std::string trace;
        char const* text; // the start of the box's text
        int shown;        // the revision of the version text and the query
    } const cases[] = {
        {"no file", "", 0644, unknown, NotKnown, 0},
        {"no value", exportstest::storeXml("other=\"7\""), 0644, unknown, NotKnown, 0},
        {"another version's", exportstest::storeXml(key + ".1=\"7\""), 0644, unknown, NotKnown, 0},
        {"no number", exportstest::storeXml(key + "=\"seven\""), 0644, unknown, NotKnown, 0},
        {"empty", exportstest::storeXml(key + "=\"\""), 0644, unknown, NotKnown, 0},
        {"below 0", exportstest::storeXml(key + "=\"-1\""), 0644, unknown, NotKnown, -1},
        {"read-only", exportstest::storeXml(key + "=\"7\""), 0444,
         "Update refused: the installed revision cannot be recorded in '" + product + "'",
         "This update cannot be installed: " , 7},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(product.c_str());
        if (!c.content.empty()) {
            exportstest::writeFile(product, c.content);
            ASSERT_EQ(0, ::chmod(product.c_str(), static_cast<mode_t>(c.mode)));
        }
        qinet_SetProductFile(exportstest::wide(product).c_str());
        orderNext(scene, "/u.zip", signature);
        boxes.boxes.clear();
        izoztest::CTraceCapture capture;
        EXPECT_EQ(3, qinet_StartAllChecks(scene.host()));
        ASSERT_EQ((std::vector<std::string>{"Important Update", "Update Not Possible"}), boxes.captions());
        EXPECT_EQ(0u, boxes.boxes[1].text.find(c.text)) << boxes.boxes[1].text;
        EXPECT_NE(std::string::npos, boxes.boxes[1].text.find(product)) << boxes.boxes[1].text;
        EXPECT_TRUE(updatetest::contains(capture.sink->texts(), c.trace));
        EXPECT_EQ(0u, fetches(scene, "/u.zip"));
        EXPECT_EQ(c.content, exportstest::exists(product) ? exportstest::readFile(product) : "") << "left as it was";
        EXPECT_FALSE(exportstest::exists(scene.marker()));

        EXPECT_EQ(c.shown, qinet_GetProductRevision());
        EXPECT_EQ(c.shown > 0 ? Version + " (Update " + std::to_string(c.shown) + ")" : Version,
                  exportstest::takeWide(qinet_GetProductDisplayVersion(exportstest::wide(Version).c_str())));
        std::vector<std::string> const gets = scene.gets();
        ASSERT_FALSE(gets.empty());
        EXPECT_NE(std::string::npos, gets.back().find("&revision=" + std::to_string(c.shown) + "&")) << gets.back();
    }
}

} // namespace
