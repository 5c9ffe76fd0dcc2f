// The null locale and the null settings store.
#include <gtest/gtest.h>

#include "fixture.h"
// wxWidgets' translation macro, once its headers came before, would hide the
// locale's lookup.
#undef _
#include "rar_izoz/core/DummyLocale.h"
#include "rar_izoz/core/DummyValueStore.h"
#include "zuvo/core/Enum.h"

namespace {

using exportstest::utf8;
using rar_izoz::CDummyLocale;
using rar_izoz::CDummyValueStore;
using zuvo::P;
using zuvo::String;

TEST(NullStore, KeepsNothingAndAnswersDefaults) {
    P<CDummyValueStore> store = zuvo::newObj<CDummyValueStore>();
    String const name("n");
    store->storeInt(name, 3);
    store->storeString(name, String("s"));
    store->storeInt64(name, 5);
    store->storeBool(name, true);
    store->storeDouble(name, 2.5);
    unsigned char const bytes[] = {1, 2, 3};
    store->storeBinary(name, bytes, 3);
    store->flushChanges();
    store->reload();
    bool found = true;
    EXPECT_EQ(store->loadInt(name, 7, &found), 7);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(utf8(store->loadString(name, String("d"), &found)), "d");
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(store->loadInt64(name, 9, &found), 9);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_FALSE(store->loadBool(name, false, &found));
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(store->loadDouble(name, 1.5, &found), 1.5);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_FALSE(store->loadBinary(name, nullptr, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(store->loadInt(name, 7, nullptr), 7);
    EXPECT_FALSE(store->valueExists(name));
    EXPECT_FALSE(store->subStoreExists(name));
    EXPECT_FALSE(store->getValueNameEnum()->hasMore());
    EXPECT_FALSE(store->getSubStoreNameEnum()->hasMore());
    store->deleteValue(name);
    store->deleteSubStore(name);
}

TEST(NullStore, SubStoresAreNullStoresToAnyDepth) {
    P<zuvo::IValueStore> store = zuvo::newObj<CDummyValueStore>();
    for (int depth = 0; depth < 3; ++depth) {
        P<zuvo::IValueStore> sub = store->openSubStore(String("qlynews"), 3);
        ASSERT_TRUE(sub);
        EXPECT_NE(sub.get(), store.get());
        EXPECT_TRUE(dynamic_cast<CDummyValueStore*>(sub.get()));
        sub->storeInt(String("Enabled"), 0);
        EXPECT_FALSE(sub->valueExists(String("Enabled")));
        EXPECT_EQ(sub->loadInt(String("Enabled"), 1, nullptr), 1);
        store = sub;
    }
}

TEST(NullLocale, AnswersEveryLookUpWithItsDefault) {
    P<CDummyLocale> locale = zuvo::newObj<CDummyLocale>();
    String const key("qinet.Menu.QuilloryHomepage");
    locale->setLocalString(key, String("Webseite"));
    EXPECT_EQ(utf8(locale->_(key, String("Quillory Website"))), "Quillory Website");
    EXPECT_EQ(utf8(locale->_(key, String("Quillory Website"), String("third"))), "Quillory Website");
    EXPECT_EQ(utf8(locale->getLocalString(key, String("d"))), "d");
    EXPECT_EQ(utf8(locale->initString(String("v"), key, String("d"))), "d");
    // As a localizer of the framework too.
    zuvo::IStringLocalizer* localizer = locale.get();
    EXPECT_EQ(utf8(localizer->getLocalString(key, String("d"))), "d");
    String name("name");
    String description("description");
    locale->loadChannelStringsFromLangPack(String("qlynews"), name, description);
    EXPECT_EQ(utf8(name), "name");
    EXPECT_EQ(utf8(description), "description");
    locale->setNextStringLocalizer(nullptr);
    locale->clear();
}

TEST(NullLocale, LoadsNoPack) {
    exportstest::makeFolder(exportstest::root() + "/packs");
    izoztest::writePack(exportstest::root() + "/packs", "de", "rar_izoz2", {{"qinet.Menu.QuilloryHomepage", "Webseite"}});
    P<CDummyLocale> locale = zuvo::newObj<CDummyLocale>();
    EXPECT_FALSE(locale->findAndLoadLangPack(String("de"), zuvo::toStringObjectFromUTF8(
                                                                  (exportstest::root() + "/packs").c_str(), -1),
                                             String("rar_izoz2-"), true));
    EXPECT_EQ(utf8(locale->_(String("qinet.Menu.QuilloryHomepage"), String("d"))), "d");
    // The same pack loads into the services' own locale.
    P<rar_izoz::CLocale> real = zuvo::newObj<rar_izoz::CLocale>();
    EXPECT_TRUE(real->findAndLoadLangPack(String("de"), zuvo::toStringObjectFromUTF8(
                                                             (exportstest::root() + "/packs").c_str(), -1),
                                          String("rar_izoz2-"), false));
    EXPECT_EQ(utf8(real->_(String("qinet.Menu.QuilloryHomepage"), String("d"))), "Webseite");
}

} // namespace
