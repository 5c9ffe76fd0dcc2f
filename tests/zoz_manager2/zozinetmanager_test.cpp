// The internet manager against a recorder of the exported functions: the
// order of the set-up calls, the results it turns into "go on" or "end", the
// strings it frees, its listeners and its shut-down.
#include <gtest/gtest.h>

#include "recorder.h"
#include "zoz_manager2/ZozInetManager.h"

using namespace inettest;
using zoz_manager2::CZozInetManager;
using zuvo::P;
using zuvo::String;

namespace {

String u8(char const* text) {
    return zuvo::toStringObjectFromUTF8(text, -1);
}

char const* const TargetNames[] = {"friend",  "advertising", "newsletter", "homepage", "products",
                                   "support", "update",      "upgrade",    "myquillory", "translation"};

class ZozInetManager : public ::testing::Test {
protected:
    void SetUp() override { installRecorder(); }
    void TearDown() override {
        EXPECT_TRUE(recorder().outstanding.empty()) << recorder().outstanding.size() << " strings not freed";
        EXPECT_EQ(recorder().badFrees, 0);
        removeRecorder();
    }

    P<CZozInetManager> makeManager() {
        return zuvo::newObj<CZozInetManager>(host(), u8("Quillory Ziriredo 2"), String("5096"),
                                             String("2.0.0"), String(""), String("Software\\Quillory"),
                                             String("de-de"), u8("/opt/Zirir\xc3\xa9" "do"),
                                             String("/home/u/.local/share/ziriredo"));
    }

    std::vector<std::string> journalAfter(size_t start) const {
        return std::vector<std::string>(recorder().journal.begin() + static_cast<long>(start), recorder().journal.end());
    }
};

std::vector<std::string> linkCalls() {
    std::vector<std::string> calls;
    for (char const* name : TargetNames) {
        calls.push_back(std::string("qinet_MakeLinkTargetURL ") + name + " 5096 2.0.0 [] de-de <null>");
        calls.push_back("free");
    }
    return calls;
}

TEST_F(ZozInetManager, FilesConstructionSetsTheServicesUpInOrder) {
    P<CZozInetManager> manager = makeManager();
    // As the application goes on.
    manager->setListenerWeak(nullptr);
    manager->setOption(1, true);
    std::vector<std::string> expected = {
        "qinet_Init 2",
        "qinet_SetBaseFolder /opt/Zirir\xc3\xa9" "do",
        "qinet_SetFile /opt/Zirir\xc3\xa9" "do/local.xml",
        "qinet_SetUserFile /home/u/.local/share/ziriredo/user.xml",
        "qinet_SetProductFile /opt/Zirir\xc3\xa9" "do/product.xml",
        "qinet_SetProductID 5096",
        "qinet_SetProductName Quillory Ziriredo 2",
        "qinet_SetProductEdition ",
        "qinet_SetProductVersion 2.0.0",
        "qinet_SetProductLang de-de",
    };
    for (std::string const& call : linkCalls()) expected.push_back(call);
    expected.push_back("qinet_SetOnCloseApplicationCallback");
    expected.push_back("qinet_SetOption 1 1");
    EXPECT_EQ(recorder().journal, expected);

    // The addresses were made once, in WebTarget order.
    size_t const before = recorder().journal.size();
    for (int target = 0; target < zoz_manager2::WebTargetCount; ++target) {
        P<zuvo::IURI> uri = manager->getTargetUri(static_cast<zoz_manager2::WebTarget>(target));
        ASSERT_FALSE(uri.isNull());
        EXPECT_EQ(utf8(uri->toString()), std::string("https://links.example/") + TargetNames[target] + "?p=5096");
    }
    EXPECT_EQ(recorder().journal.size(), before);
    EXPECT_TRUE(manager->getTargetUri(static_cast<zoz_manager2::WebTarget>(10)).isNull());
    EXPECT_TRUE(manager->getTargetUri(static_cast<zoz_manager2::WebTarget>(-1)).isNull());
}

TEST_F(ZozInetManager, StoresConstructionHandsTheStoresOverAndIgnoresTheUserFolder) {
    P<CZozInetManager> manager = zuvo::newObj<CZozInetManager>(
        host(), String("Product"), String("5096"), String("2.0.0"), String("Pro"), String("key"), String("en"),
        String("/opt/app"), String("/user/folder/unused"), nullptr, zuvo::CURI(String("file:///opt/app/local.xml")),
        nullptr, zuvo::CURI(String("file:///home/u/user.xml")));
    std::vector<std::string> const start(recorder().journal.begin(), recorder().journal.begin() + 9);
    EXPECT_EQ(start, std::vector<std::string>({
                         "qinet_Init 2",
                         "qinet_SetValueStore null file:///opt/app/local.xml",
                         "qinet_SetUserValueStore null file:///home/u/user.xml",
                         "qinet_SetBaseFolder /opt/app",
                         "qinet_SetProductID 5096",
                         "qinet_SetProductName Product",
                         "qinet_SetProductEdition Pro",
                         "qinet_SetProductVersion 2.0.0",
                         "qinet_SetProductLang en",
                     }));
    EXPECT_EQ(recorder().journal.size(), 9u + 20u);
    for (std::string const& call : recorder().journal) EXPECT_EQ(call.find("/user/folder/unused"), std::string::npos);
    manager->setSystemValueStore(nullptr, zuvo::CURI(String("file:///etc/app.xml")));
    EXPECT_EQ(recorder().journal.back(), "qinet_SetSystemValueStore null file:///etc/app.xml");
}

struct ResultCase {
    int library;
    bool goesOn;
};

TEST_F(ZozInetManager, ResultsOneAndSevenEndTheApplication) {
    ResultCase const cases[] = {{0, true}, {1, false}, {3, true}, {7, false}, {2, true}};
    P<CZozInetManager> manager = makeManager();
    for (ResultCase const& c : cases) {
        SCOPED_TRACE(c.library);
        recorder().results["qinet_StartAllChecks"] = c.library;
        recorder().results["qinet_ProcessMenuItem"] = c.library;
        recorder().results["qinet_StartManualUpdateCheckFlags"] = c.library;
        size_t const start = recorder().journal.size();
        EXPECT_EQ(manager->startAllChecks(), c.goesOn);
        EXPECT_EQ(manager->processMenuItem(2003), c.goesOn);
        EXPECT_EQ(manager->_doManualUpdateCheck(4), c.goesOn);
        EXPECT_EQ(manager->_doManualUpdateCheck(1), c.goesOn);
        EXPECT_EQ(manager->_doUpdate(2), c.goesOn);
        EXPECT_EQ(manager->_doUpgrade(0), c.goesOn);
        EXPECT_EQ(manager->_doUpgrade(5), c.goesOn);
        EXPECT_EQ(journalAfter(start), std::vector<std::string>({
                                           "qinet_StartAllChecks host",
                                           "qinet_ProcessMenuItem host 2003",
                                           "qinet_StartManualUpdateCheckFlags host 117",
                                           "qinet_StartManualUpdateCheckFlags host 113",
                                           "qinet_StartManualUpdateCheckFlags host 113",
                                           "qinet_StartManualUpdateCheckFlags host 113",
                                           "qinet_StartManualUpdateCheckFlags host 113",
                                       }));
    }
}

TEST_F(ZozInetManager, UpdateKindsOtherThanOneAndTwoCallNothing) {
    P<CZozInetManager> manager = makeManager();
    size_t const start = recorder().journal.size();
    EXPECT_FALSE(manager->_doUpdate(0));
    EXPECT_FALSE(manager->_doUpdate(3));
    EXPECT_FALSE(manager->_doUpdate(-1));
    EXPECT_TRUE(journalAfter(start).empty());
}

TEST_F(ZozInetManager, SupportMayBeContactedOnlyOnEight) {
    struct Case {
        int library;
        bool result;
        bool mustEnd;
    } const cases[] = {{8, true, false}, {1, false, true}, {9, false, false}, {0, false, false}};
    P<CZozInetManager> manager = makeManager();
    for (auto const& c : cases) {
        recorder().results["qinet_CanContactSupport"] = c.library;
        bool mustEnd = !c.mustEnd;
        EXPECT_EQ(manager->canContactSupport(&mustEnd), c.result) << c.library;
        EXPECT_EQ(mustEnd, c.mustEnd) << c.library;
        EXPECT_EQ(manager->canContactSupport(nullptr), c.result) << c.library;
        EXPECT_EQ(recorder().journal.back(), "qinet_CanContactSupport host");
    }
}

TEST_F(ZozInetManager, MenusPassTheirTypeAndFreeTheirTexts) {
    P<CZozInetManager> manager = makeManager();
    recorder().results["qinet_GetMenuItemsCount"] = 10;
    recorder().texts["qinet_GetMenuItemsText"] = L"Nach Updates suchen \u2026";
    size_t const start = recorder().journal.size();
    EXPECT_EQ(manager->getSettingsMenuItemsCount(), 10);
    EXPECT_EQ(manager->getMyQuilloryMenuItemsCount(), 11);
    EXPECT_EQ(manager->getHelpMenuItemsCount(), 12);
    EXPECT_EQ(manager->getSettingsMenuItemsID(3), 3);
    EXPECT_EQ(manager->getMyQuilloryMenuItemsID(4), 1004);
    EXPECT_EQ(manager->getHelpMenuItemsID(5), 2005);
    EXPECT_EQ(utf8(manager->getSettingsMenuItemsText(0)), "Nach Updates suchen \xe2\x80\xa6");
    EXPECT_EQ(utf8(manager->getMyQuilloryMenuItemsText(1)), "Nach Updates suchen \xe2\x80\xa6");
    EXPECT_EQ(utf8(manager->getHelpMenuItemsText(2)), "Nach Updates suchen \xe2\x80\xa6");
    EXPECT_EQ(journalAfter(start), std::vector<std::string>({
                                       "qinet_GetMenuItemsCount 0",
                                       "qinet_GetMenuItemsCount 1",
                                       "qinet_GetMenuItemsCount 2",
                                       "qinet_GetMenuItemsID 0 3",
                                       "qinet_GetMenuItemsID 1 4",
                                       "qinet_GetMenuItemsID 2 5",
                                       "qinet_GetMenuItemsText 0 0",
                                       "free",
                                       "qinet_GetMenuItemsText 1 1",
                                       "free",
                                       "qinet_GetMenuItemsText 2 2",
                                       "free",
                                   }));
    // A null answer is the null string, and nothing to free.
    recorder().texts.erase("qinet_GetMenuItemsText");
    EXPECT_TRUE(manager->getHelpMenuItemsText(0)->isNull());
}

TEST_F(ZozInetManager, ChannelsGoThroughById) {
    P<CZozInetManager> manager = makeManager();
    recorder().results["qinet_ChannelsGetCount"] = 2;
    recorder().texts["qinet_ChannelsGetID"] = L"news";
    recorder().texts["qinet_ChannelsGetName"] = L"Neuigkeiten";
    recorder().texts["qinet_ChannelsGetDescription"] = L"Beschreibung";
    recorder().texts["qinet_ChannelsGetHint"] = L"Hinweis";
    size_t const start = recorder().journal.size();
    EXPECT_EQ(manager->getChannelsGetCount(), 2);
    EXPECT_EQ(utf8(manager->getChannelsGetID(1)), "news");
    EXPECT_EQ(utf8(manager->getChannelsGetName(u8("n\xc3\xbc"))), "Neuigkeiten");
    EXPECT_EQ(utf8(manager->getChannelsGetDescription("news")), "Beschreibung");
    EXPECT_EQ(utf8(manager->getChannelsGetHint("news")), "Hinweis");
    manager->enableChannel("news", true);
    manager->enableChannel("news", false);
    manager->doConfig();
    manager->setInfoChannelInfos();
    EXPECT_EQ(journalAfter(start), std::vector<std::string>({
                                       "qinet_ChannelsGetCount",
                                       "qinet_ChannelsGetID 1",
                                       "free",
                                       "qinet_ChannelsGetName n\xc3\xbc",
                                       "free",
                                       "qinet_ChannelsGetDescription news",
                                       "free",
                                       "qinet_ChannelsGetHint news",
                                       "free",
                                       "qinet_ChannelsEnable news 1",
                                       "qinet_ChannelsEnable news 0",
                                       "qinet_StartInfoChannelsConfig host",
                                   }));
    for (int library : {0, 1, 2}) {
        recorder().results["qinet_ChannelsGetEnabled"] = library;
        recorder().results["qinet_ChannelsSettingsAllowed"] = library;
        EXPECT_EQ(manager->getChannelEnabled("news"), library == 1);
        EXPECT_EQ(manager->getChannelsSettingsAllowed("news"), library == 1);
    }
}

TEST_F(ZozInetManager, DisplayVersionIsTheLibrarysTextFreedOnce) {
    P<CZozInetManager> manager = makeManager();
    recorder().texts["qinet_GetProductDisplayVersion"] = L"2.0.0 (Update 3)";
    EXPECT_EQ(utf8(manager->getProductDisplayVersion("2.0.0")), "2.0.0 (Update 3)");
    EXPECT_EQ(recorder().journal[recorder().journal.size() - 2], "qinet_GetProductDisplayVersion 2.0.0");
    EXPECT_EQ(recorder().journal.back(), "free");
}

TEST_F(ZozInetManager, ShutDownOnceAndDestroyFirst) {
    std::vector<std::string>* journal = &recorder().journal;
    // Writes its own release into the journal.
    struct CListener : public zuvo::CObject, public virtual CZozInetManager::IListener {
        explicit CListener(std::vector<std::string>* j) : journal(j) {}
        ~CListener() override { journal->push_back("listener released"); }
        void onCloseApplication() override {}
        std::vector<std::string>* journal;
    };
    P<CZozInetManager> manager = makeManager();
    {
        P<CListener> listener = zuvo::newObj<CListener>(journal);
        manager->setListener(listener);
    }
    size_t const start = recorder().journal.size();
    manager->ShutDown();
    manager->ShutDown();
    manager = nullptr;
    EXPECT_EQ(journalAfter(start), std::vector<std::string>({
                                       "qinet_Shutdown null",
                                       "qinet_Destroy",
                                       "listener released",
                                   }));
}

// Writes each close request into a shared journal.
class CCloseListener : public zuvo::CObject, public virtual CZozInetManager::IListener {
public:
    CCloseListener(std::vector<std::string>* journal, char const* name) : m_journal(journal), m_name(name) {}
    void onCloseApplication() override { m_journal->push_back(m_name); }

private:
    std::vector<std::string>* m_journal;
    char const* m_name;
};

TEST_F(ZozInetManager, CloseRequestReachesTheStrongListenerThenTheWeakOne) {
    P<CZozInetManager> manager = makeManager();
    std::vector<std::string> heard;
    P<CCloseListener> strong = zuvo::newObj<CCloseListener>(&heard, "strong");
    P<CCloseListener> weak = zuvo::newObj<CCloseListener>(&heard, "weak");

    // Neither set: nothing happens.
    manager->onCloseApplication();
    EXPECT_TRUE(heard.empty());

    manager->setListenerWeak(weak);
    EXPECT_EQ(weak->getRefCount(), 1);
    manager->setListener(strong);
    EXPECT_EQ(strong->getRefCount(), 2);
    // The library calls the registered function with its data.
    ASSERT_NE(recorder().closeCallback, nullptr);
    EXPECT_EQ(recorder().closeData, static_cast<void*>(manager.get()));
    recorder().closeCallback(recorder().closeData);
    EXPECT_EQ(heard, std::vector<std::string>({"strong", "weak"}));

    // Without a strong listener the callback is registered again all the same.
    size_t const start = recorder().journal.size();
    manager->setListener(nullptr);
    EXPECT_EQ(strong->getRefCount(), 1);
    EXPECT_EQ(journalAfter(start), std::vector<std::string>({"qinet_SetOnCloseApplicationCallback"}));
    heard.clear();
    zoz_manager2::onCloseApplicationZozInet(manager.get());
    EXPECT_EQ(heard, std::vector<std::string>({"weak"}));
    manager->setListenerWeak(nullptr);
}

TEST_F(ZozInetManager, WebTargetAddressIsMadeAnewForANamedTarget) {
    P<CZozInetManager> manager = makeManager();
    size_t const start = recorder().journal.size();
    EXPECT_EQ(utf8(manager->makeInternetURIString("special")), "https://links.example/special?p=5096");
    EXPECT_EQ(utf8(manager->makeInternetURI("other")->toString()), "https://links.example/other?p=5096");
    EXPECT_EQ(journalAfter(start), std::vector<std::string>({
                                       "qinet_MakeLinkTargetURL special 5096 2.0.0 [] de-de <null>",
                                       "free",
                                       "qinet_MakeLinkTargetURL other 5096 2.0.0 [] de-de <null>",
                                       "free",
                                   }));
}

} // namespace
