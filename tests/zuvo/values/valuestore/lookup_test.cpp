// Looking values and sub-stores up by name: names beyond ASCII, given in any of
// the string classes, find what was stored under them, before and after the
// file is read again, and names that differ only in letters beyond ASCII or in
// length stay apart. Values beyond ASCII come back as they were stored.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/values/XmlValueStore.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace zuvo;
using namespace disktest;

// The same name as Latin-1, UTF-8, UTF-16 and wide string objects (Latin-1 only
// when every character fits).
std::vector<String> spellings(std::string const& utf8Name) {
    String name = str(utf8Name);
    std::vector<String> all = {toUTF8N(name), toUTF16N(name), toWCharN(name)};
    bool latin1 = true;
    for (int i = 0; i < name->getLength(); ++i) latin1 = latin1 && name->getCharAt(i) <= 0xFF;
    if (latin1) all.push_back(toLatin1N(name));
    return all;
}

} // namespace

TEST(XmlValueStoreLookup, NamesInEveryStringClass) {
    std::string path = makeFolder("NamesInEveryStringClass") + "/settings.xml";
    std::vector<std::pair<std::string, std::string>> const values = {
        {"Größe", "1"}, {"Grösse", "2"}, {"Gr\xC3\xB6\xC3\x9F", "3"}, {"\xE6\x97\xA5\xE6\x9C\xAC", "4"},
        {"café", "5"}, {"cafe", "6"}, {"caf", "7"}, {"caféé", "8"}, {"note", "\xF0\x9F\x8E\xB5 \xE6\x97\xA5 \xC3\xA9"}};
    {
        P<CXmlValueStore> store = newObj<CXmlValueStore>(CURI(*fileURI(path)), 1);
        P<IValueStore> sub = store->openSubStore(str("Kanäle"), 2);
        for (auto const& v : values) {
            store->storeString(str(v.first), str(v.second));
            sub->storeString(str(v.first), str("sub " + v.second));
        }
        for (auto const& v : values) {
            for (String const& name : spellings(v.first)) {
                bool found = false;
                EXPECT_EQ(v.second, utf8(store->loadString(name, String(nil), &found))) << v.first;
                EXPECT_TRUE(found) << v.first;
                EXPECT_TRUE(store->valueExists(name)) << v.first;
                EXPECT_EQ("sub " + v.second, utf8(sub->loadString(name, String(nil), nullptr))) << v.first;
            }
        }
    }
    // Read again from the file.
    P<CXmlValueStore> again = newObj<CXmlValueStore>(CURI(*fileURI(path)), 1);
    for (String const& name : spellings("Kanäle")) {
        ASSERT_TRUE(again->subStoreExists(name));
        P<IValueStore> sub = again->openSubStore(name, 1);
        ASSERT_FALSE(sub.isNull());
        EXPECT_EQ("sub 4", utf8(sub->loadString(str("\xE6\x97\xA5\xE6\x9C\xAC"), String(nil), nullptr)));
    }
    for (auto const& v : values) {
        for (String const& name : spellings(v.first)) {
            EXPECT_EQ(v.second, utf8(again->loadString(name, String(nil), nullptr))) << v.first;
        }
    }
    // Names that are not there: a prefix, a longer name, another letter case.
    for (char const* missing : {"Gr", "Größen", "GRÖSSE", "café ", "\xE6\x97\xA5"}) {
        bool found = true;
        EXPECT_EQ("none", utf8(again->loadString(str(missing), String("none"), &found))) << missing;
        EXPECT_FALSE(found) << missing;
        EXPECT_FALSE(again->subStoreExists(str(missing))) << missing;
    }
    // Deleting by another spelling removes the value.
    again->deleteValue(toUTF16N(str("Größe")));
    EXPECT_FALSE(again->valueExists(str("Größe")));
    EXPECT_TRUE(again->valueExists(str("Grösse")));
}
