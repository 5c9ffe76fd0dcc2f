// Several threads using the stores of one file at once.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/values/XmlValueStore.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace zuvo;
using namespace disktest;

// Four threads write through one shared store object, each into a sub-store of its own name, and a
// second store object opened on the same path then has to return what the last round of each
// thread wrote.
TEST(XmlValueStoreThreads, EveryWriteOfEveryThreadReachesTheFile) {
    std::string const folder = makeFolder("EveryWriteOfEveryThreadReachesTheFile");
    std::string const path = folder + "/settings.xml";
    P<CXmlValueStore> store = newObj<CXmlValueStore>(CURI(*fileURI(path)), 1);
    int const threads = 4;
    int const rounds = 20;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The counter t is copied because the loop goes on changing it, while store can be a
        // reference since it outlives the joined threads.
        workers.emplace_back([&store, t] {
            String const name = str("worker" + std::to_string(t));
            for (int i = 0; i < rounds; ++i) {
                // Each round opens the sub-store anew, as the channels do.
                P<IValueStore> own = store->openSubStore(name, 2);
                own->storeInt(String("count"), i);
                own->storeString(String("text"), str("round " + std::to_string(i)));
                P<IValueStore> nested = own->openSubStore(String("nested"), 2);
                // The value does not fit in 32 bits, so a truncated write would show; the last
                // round stores 10000000019.
                nested->storeInt64(String("big"), 10000000000LL + i);
                // No other thread writes under this name, so the value just stored must come back;
                // -1 is never written.
                EXPECT_EQ(i, own->loadInt(String("count"), -1, nullptr));
                // Walks the names while other threads may be adding theirs, so the result depends
                // on timing and is not checked.
                P<IConstEnum> names = store->getSubStoreNameEnum();
                while (names->hasMore()) names->nextConst();
            }
        });
    }
    for (std::thread& worker : workers) worker.join();

    P<CXmlValueStore> again = newObj<CXmlValueStore>(CURI(*fileURI(path)), 1);
    for (int t = 0; t < threads; ++t) {
        SCOPED_TRACE(t);
        P<IValueStore> own = again->openSubStore(str("worker" + std::to_string(t)), 1);
        ASSERT_FALSE(own.isNull());
        // Rounds run from 0 to 19, so 19 must remain.
        EXPECT_EQ(rounds - 1, own->loadInt(String("count"), -1, nullptr));
        EXPECT_EQ("round " + std::to_string(rounds - 1), utf8(own->loadString(String("text"), String(nil), nullptr)));
        P<IValueStore> nested = own->openSubStore(String("nested"), 1);
        ASSERT_FALSE(nested.isNull());
        EXPECT_EQ(10000000000LL + rounds - 1, nested->loadInt64(String("big"), -1, nullptr));
    }
    EXPECT_EQ(0, xmllint(path));
    // No temporary file is left beside the file.
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
}

} // namespace
