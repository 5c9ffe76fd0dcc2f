// The product identity, the named parameters and the settings stores as the
// host hands them over.
#include "fixture.h"
// wxWidgets' translation macro, once its headers came before, would hide the
// locale's lookup.
#undef _
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/support.h"
#include "zuvo/values/ValueStoreManager.h"

namespace {

using namespace exportstest;
using rar_izoz::CApp;
using zuvo::P;
using zuvo::String;

std::string loadX(P<zuvo::IValueStore> const& store) {
    if (!store) return "<no store>";
    return utf8(store->loadString(String("x"), String("<absent>"), nullptr));
}

FRESH_TEST(Setup, StoreFilesAsTheHostGivesThem) {
    std::string const base = makeBase();
    writeFile(base + "/user.xml", storeXml("x=\"user\""));
    qinet_SetUserFile(wide(base + "/user.xml").c_str());
    EXPECT_EQ(loadX(services()->getUserValueStore()), "user");
    // A file no store takes leaves no store of that kind.
    writeFile(base + "/user.txt", "x=1\n");
    qinet_SetUserFile(wide(base + "/user.txt").c_str());
    EXPECT_FALSE(services()->getUserValueStore());
    // A missing XML file gives an empty store.
    qinet_SetFile(wide(base + "/missing/local.xml").c_str());
    P<zuvo::IValueStore> local = services()->getValueStore();
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->getValueNameEnum()->hasMore());
    // A null path sets none.
    qinet_SetFile(nullptr);
    EXPECT_FALSE(services()->getValueStore());
    EXPECT_TRUE(boxes().empty());
}

FRESH_TEST(Setup, BaseFolderSuppliesTheProductStoreBesideOrInside) {
    std::string const parent = makeFolder(root() + "/products");
    std::string const folder = makeFolder(parent + "/b");
    writeFile(parent + "/product.xml", storeXml("x=\"parent\""));
    writeFile(folder + "/product.xml", storeXml("x=\"inside\""));
    writeFile(parent + "/given.xml", storeXml("x=\"given\""));

    // Without a trailing "/" the name resolves beside the folder.
    qinet_SetBaseFolder(wide(folder).c_str());
    EXPECT_EQ(loadX(services()->getProductValueStore()), "parent");
    EXPECT_EQ(utf8(services()->getBaseFolder()), folder);
    EXPECT_EQ(utf8(CApp::getGlobalInstance()->getSkinFolder()), folder + "/skins/rar_izoz/");
    // With a product store set the folder leaves it alone.
    qinet_SetBaseFolder(wide(folder + "/").c_str());
    EXPECT_EQ(loadX(services()->getProductValueStore()), "parent");
    // Folder then file: the file wins.
    qinet_SetProductFile(wide(parent + "/given.xml").c_str());
    EXPECT_EQ(loadX(services()->getProductValueStore()), "given");
    // Without one, a trailing "/" looks inside.
    qinet_SetProductFile(L"");
    EXPECT_FALSE(services()->getProductValueStore());
    qinet_SetBaseFolder(wide(folder + "/").c_str());
    EXPECT_EQ(loadX(services()->getProductValueStore()), "inside");
    EXPECT_TRUE(boxes().empty());
}

FRESH_TEST(Setup, ProductFileBeforeTheBaseFolderStays) {
    std::string const folder = makeBase();
    writeFile(folder + "/product.xml", storeXml("x=\"default\""));
    writeFile(folder + "/other.xml", storeXml("x=\"given\""));
    qinet_SetProductFile(wide(folder + "/other.xml").c_str());
    qinet_SetBaseFolder(wide(folder + "/").c_str());
    EXPECT_EQ(loadX(services()->getProductValueStore()), "given");
}

FRESH_TEST(Setup, OpenStoresAreHandedOverWithTheirURIs) {
    std::string const folder = makeBase();
    struct SCase {
        void (*set)(zuvo::IValueStore*, zuvo::CURI const&);
        P<zuvo::IValueStore> (rar_izoz::CConfigManager::*get)() const;
        char const* file;
    };
    for (SCase const& store : {SCase{&qinet_SetValueStore, &rar_izoz::CConfigManager::getValueStore, "l.xml"},
                               SCase{&qinet_SetUserValueStore, &rar_izoz::CConfigManager::getUserValueStore, "u.xml"},
                               SCase{&qinet_SetSystemValueStore, &rar_izoz::CConfigManager::getSystemValueStore,
                                     "s.xml"}}) {
        writeFile(folder + "/" + store.file, storeXml(std::string("x=\"") + store.file + "\""));
        P<zuvo::IValueStore> opened = izoztest::openStore(folder + "/" + store.file);
        store.set(opened.get(), izoztest::curi(folder + "/" + store.file));
        EXPECT_EQ(((*services()).*store.get)().get(), opened.get()) << store.file;
        store.set(nullptr, zuvo::CURI());
        EXPECT_FALSE(((*services()).*store.get)()) << store.file;
    }
}

FRESH_TEST(Setup, IdentityAndParametersAsGiven) {
    qinet_SetProductID(L"5096");
    qinet_SetProductName(L"Etikett Studio \u00e4");
    qinet_SetProductVersion(L"2.0.0");
    qinet_SetProductEdition(nullptr);
    P<rar_izoz::CConfigManager> config = services();
    EXPECT_EQ(utf8(config->getProductID()), "5096");
    EXPECT_EQ(utf8(config->getProductName()), "Etikett Studio \xc3\xa4");
    EXPECT_EQ(utf8(config->getVersion()), "2.0.0");
    EXPECT_TRUE(config->getEdition()->isNull());
    qinet_addParam(L"channel:url", L"first");
    qinet_addParam(L"channel:url", L"second");
    EXPECT_EQ(utf8(config->getParamValue(String("channel:url"))), "second");
}

FRESH_TEST(Setup, LanguageChoosesThePackOfTheNextLookUp) {
    std::string const base = makeBase({{"en-us", {{"qinet.Menu.QuilloryHomepage", "Website"}}},
                                       {"de", {{"qinet.Menu.QuilloryHomepage", "Webseite"}}}});
    qinet_SetBaseFolder(wide(base).c_str());
    qinet_SetProductLang(L"en-us");
    String const key("qinet.Menu.QuilloryHomepage");
    EXPECT_EQ(utf8(CApp::getGlobalInstance()->getLocale()->_(key, String("?"))), "Website");
    qinet_SetProductLang(L"de");
    EXPECT_EQ(utf8(services()->getLang()), "de");
    EXPECT_EQ(utf8(CApp::getGlobalInstance()->getLocale()->_(key, String("?"))), "Webseite");
}

} // namespace
