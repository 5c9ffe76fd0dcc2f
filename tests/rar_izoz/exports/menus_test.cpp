// The services' entries of the host's three menus and the commands behind
// them.
#include <wx/frame.h>

#include "fixture.h"
#include "rar_izoz/support.h"

namespace {

using namespace exportstest;

struct SEntry {
    int id;
    std::string text;
    bool operator==(SEntry const& other) const { return id == other.id && text == other.text; }
};

std::ostream& operator<<(std::ostream& out, SEntry const& entry) {
    return out << "{" << entry.id << ", \"" << entry.text << "\"}";
}

std::vector<SEntry> menu(int type) {
    std::vector<SEntry> entries;
    int const count = qinet_GetMenuItemsCount(type);
    for (int i = 0; i < count; ++i) entries.push_back({qinet_GetMenuItemsID(type, i), takeWide(qinet_GetMenuItemsText(type, i))});
    return entries;
}

std::vector<int> ids(int type) {
    std::vector<int> result;
    for (SEntry const& entry : menu(type)) result.push_back(entry.id);
    return result;
}

std::string const kChannels =
    "InfoChannelID_0=\"qlynews\" InfoChannelID_1=\"-updates-\" InfoChannelID_2=\"-upgrades-\"";

// Writes "local.xml" with the attributes and hands it over again.
void local(std::string const& attributes, std::string const& channels = kChannels) {
    std::string const path = root() + "/base/local.xml";
    writeFile(path, storeXml(channels + (attributes.empty() ? "" : " " + attributes), "<qlynews settings=\"1\"/>"));
    qinet_SetFile(wide(path).c_str());
}

// Drops the built menus: the option set becomes exactly 1.
void rebuild() {
    qinet_SetOption(~0, 0);
    qinet_SetOption(1, 1);
}

FRESH_TEST(Menus, EntriesByTheStoredTypesAndChannels) {
    setUpServices(storeXml(kChannels), storeXml(""));
    SEntry const sep{0, ""};
    std::vector<SEntry> const head = {{3, "Recommend Program to a Friend"}, sep, {4, "MyQuillory Login"},
                                      {7, "Quillory Website"}, {9, "Quillory Support"}};
    struct SCase {
        std::string local;
        std::vector<int> tail; // after the five of the head
    };
    for (SCase const& c : {SCase{"UpdateType=\"0\" UpgradeType=\"0\"", {}},
                           SCase{"", {0, 11}},
                           SCase{"UpdateType=\"0\" UpgradeType=\"1\"", {0, 10}},
                           SCase{"UpdateType=\"1\" UpgradeType=\"1\"", {0, 11, 10}},
                           SCase{"UpdateType=\"0\" UpgradeType=\"3\"", {}},
                           SCase{"UpdateType=\"0\" UpgradeType=\"3\" UpgradeName=\"Etikett Studio 3\"", {0, 10}},
                           SCase{"UpdateType=\"0\" UpgradeType=\"2\"", {0, 10}}}) {
        local(c.local);
        rebuild();
        std::vector<SEntry> const entries = menu(1);
        ASSERT_GE(entries.size(), head.size()) << c.local;
        EXPECT_EQ(std::vector<SEntry>(entries.begin(), entries.begin() + 5), head) << c.local;
        std::vector<int> tail;
        for (size_t i = head.size(); i < entries.size(); ++i) tail.push_back(entries[i].id);
        EXPECT_EQ(tail, c.tail) << c.local;
        for (SEntry const& entry : entries) {
            if (entry.id == 11) { EXPECT_EQ(entry.text, "Check for new versions (Online Update)"); }
            if (entry.id == 10) { EXPECT_FALSE(entry.text.empty()); }
        }
        EXPECT_EQ(ids(2), std::vector<int>{9}) << c.local;
    }
    local("ShowInetMenu=\"false\" UpdateType=\"1\" UpgradeType=\"1\"");
    rebuild();
    EXPECT_TRUE(menu(1).empty());
    EXPECT_EQ(menu(2), (std::vector<SEntry>{{9, "Quillory Support"}}));
    // Outside the menus: nothing.
    for (int type : {-1, 3, 7}) EXPECT_EQ(qinet_GetMenuItemsCount(type), 0) << type;
    EXPECT_EQ(qinet_GetMenuItemsID(2, 1), 0);
    EXPECT_EQ(qinet_GetMenuItemsID(2, -1), 0);
    EXPECT_EQ(takeWide(qinet_GetMenuItemsText(2, 1)), "<null>");
    EXPECT_EQ(takeWide(qinet_GetMenuItemsText(7, 0)), "<null>");
    // A separator is an empty array.
    local("");
    rebuild();
    wchar_t* separator = qinet_GetMenuItemsText(1, 1);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator[0], L'\0');
    qinet_FreeWideString(separator);
    EXPECT_TRUE(boxes().empty());
}

FRESH_TEST(Menus, ChannelSettingsEntryOnlyWithOptionOneAndAllowedSettings) {
    setUpServices(storeXml(kChannels), storeXml(""));
    std::vector<SEntry> const entry = {{1, "Service-Channel"}};
    EXPECT_TRUE(menu(0).empty());
    // Switching option 1 on from nothing builds the menus afresh.
    qinet_SetOption(1, 1);
    EXPECT_EQ(menu(0), entry);
    // Other changes keep what was built, so do the stores.
    qinet_SetOption(4, 1);
    writeFile(root() + "/base/user.xml", storeXml("channel-settings=\"0\""));
    qinet_SetUserFile(wide(root() + "/base/user.xml").c_str());
    local("ShowInetMenu=\"false\"");
    EXPECT_EQ(menu(0), entry);
    EXPECT_EQ(ids(1).size(), 7u);
    // Back to exactly 1: built from the stores now.
    qinet_SetOption(4, 0);
    EXPECT_TRUE(menu(0).empty());
    EXPECT_TRUE(menu(1).empty());
    // Allowed by the stores, but no channel allows it.
    writeFile(root() + "/base/user.xml", storeXml(""));
    qinet_SetUserFile(wide(root() + "/base/user.xml").c_str());
    writeFile(root() + "/base/local.xml", storeXml(kChannels, "<qlynews settings=\"0\"/><__L__-updates- settings=\"0\"/>"
                                                              "<__L__-upgrades- settings=\"0\"/>"));
    qinet_SetFile(wide(root() + "/base/local.xml").c_str());
    rebuild();
    EXPECT_TRUE(menu(0).empty());
    local("");
    rebuild();
    EXPECT_EQ(menu(0), entry);
    qinet_SetOption(1, 0);
    qinet_SetOption(2, 1);
    qinet_SetOption(2, 0);
    EXPECT_EQ(menu(0), entry) << "kept until the set is 1 again";
}

FRESH_TEST(Menus, NoChannelsNoSettingsEntry) {
    setUpServices(storeXml(""), storeXml(""));
    qinet_SetOption(1, 1);
    EXPECT_TRUE(menu(0).empty());
    EXPECT_EQ(ids(1), (std::vector<int>{3, 0, 4, 7, 9}));
}

FRESH_TEST(Menus, TextBeforeCountLeavesTheCountUnmarked) {
    izoztest::CTraceCapture trace;
    setUpServices(storeXml(""), storeXml(""));
    EXPECT_EQ(takeWide(qinet_GetMenuItemsText(2, 0)), "Quillory Support");
    EXPECT_EQ(qinet_GetMenuItemsID(2, 0), 9);
    qinet_Destroy();
    bool unmarked = false;
    for (izoztest::STraceLine const& line : trace.sink->lines()) {
        if (line.source == "qinet" && line.text == "Not called: qinet_GetMenuItemsCount") unmarked = true;
    }
    EXPECT_TRUE(unmarked);
}

FRESH_TEST(Menus, TextsOfTheLanguageOfTheNextBuild) {
    setUpServices(storeXml(""), storeXml(""), "en-us",
                  {{"en-us", {{"qinet.Menu.QuilloryHomepage", "%APPNAME% on the web"}}},
                   {"de", {{"qinet.Menu.QuilloryHomepage", "%APPNAME% im Netz"}}}});
    EXPECT_EQ(menu(1)[3].text, "Etikett Studio on the web");
    qinet_SetProductLang(L"de");
    EXPECT_EQ(menu(1)[3].text, "Etikett Studio on the web") << "built before";
    rebuild();
    EXPECT_EQ(menu(1)[3].text, "Etikett Studio im Netz");
}

// ---------------------------------------------------------------- commands

std::string targetOf(std::string const& address) {
    size_t const at = address.find("?target=");
    if (at == std::string::npos) return "<none>";
    size_t const end = address.find('&', at);
    return address.substr(at + 8, end - at - 8);
}

FRESH_TEST(Commands, WebTargetsWithTheServicesIdentity) {
    // Set before qinet_Init: the same services.
    qinet_SetProductID(L"5096");
    setUpServices(storeXml("UpdateType=\"1\" UpgradeType=\"1\""), storeXml(""));
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "Host");
    for (int command : {0, 13, -1, 2, 12}) EXPECT_EQ(qinet_ProcessMenuItem(host, command), 3) << command;
    struct SCase {
        int command;
        char const* target;
    };
    SCase const cases[] = {{3, "friend"},     {4, "myquillory"}, {5, "advertising"}, {6, "newsletter"},
                           {7, "homepage"},   {8, "products"},   {11, "update"},     {10, "successor"},
                           {9, "support"}};
    for (SCase const& c : cases) EXPECT_EQ(qinet_ProcessMenuItem(host, c.command), 0) << c.command;
    std::vector<std::vector<std::string>> const calls = waitForOpens(std::size(cases));
    ASSERT_EQ(calls.size(), std::size(cases));
    std::vector<std::string> targets;
    for (auto const& call : calls) {
        ASSERT_EQ(call.size(), 1u);
        targets.push_back(targetOf(call[0]));
        EXPECT_NE(call[0].find("&product=5096&version=2.0.0&"), std::string::npos) << call[0];
    }
    std::vector<std::string> expected;
    for (SCase const& c : cases) expected.push_back(c.target);
    std::sort(targets.begin(), targets.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(targets, expected);
    EXPECT_TRUE(boxes().empty()) << boxes().front().text;
    host->Destroy();
}

// Without a program to open web pages the box names the missing program, in
// English, over the host's window.
FRESH_TEST(Commands, WithoutAnOpenerTheBoxNamesWhatIsMissing) {
    setUpServices(storeXml(""), storeXml(""));
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "Host");
    host->Show();
    std::string const nothing = makeFolder(root() + "/nothing");
    setenv("PATH", nothing.c_str(), 1);
    for (int command : {4, 3}) EXPECT_EQ(qinet_ProcessMenuItem(host, command), 3) << command;
    ASSERT_EQ(boxes().size(), 2u);
    for (SBox const& box : boxes()) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_TRUE(box.error);
        EXPECT_EQ(box.text, "An error occurred: No program to open web pages or help was found: xdg-open is missing.");
        EXPECT_EQ(box.parent, host);
    }
    EXPECT_TRUE(opens().empty());
    host->Destroy();
}

FRESH_TEST(Commands, ChannelSettingsWithoutTheSkinsShowABox) {
    setUpServices(storeXml("InfoChannelID_0=\"qlynews\""), storeXml(""));
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "Host");
    host->Show();
    EXPECT_EQ(qinet_ProcessMenuItem(host, 1), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Error");
    EXPECT_EQ(boxes()[0].text.rfind("An error occurred: ", 0), 0u) << boxes()[0].text;
    EXPECT_EQ(boxes()[0].parent, host);
    host->Destroy();
}

} // namespace
