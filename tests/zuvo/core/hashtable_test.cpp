#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/containers/SimpleHashTable.h"

using namespace zuvo;
using coretest::CTracked;
using coretest::Tracker;
using coretest::utf8;

namespace {

TEST(SimpleHashTable, NewTableHasNoBuckets) {
    TSimpleHashTable<int, int> table;
    EXPECT_EQ(table.getBucketCount(), 0);
    EXPECT_EQ(table.getElementCount(), 0);
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_FALSE(table.remove(1));
    TSimpleHashTable<int, int>::Walk walk(table);
    EXPECT_FALSE(walk.next());
}

TEST(SimpleHashTable, GrowsBeforeReachingTheLoadFactor) {
    TSimpleHashTable<int, int> table(0, 0.8, 2.0);
    // Bucket count after each insertion of the keys 1, 2, 3, ...
    std::map<int, int> bucketsAfter = {{1, 10}, {7, 10}, {8, 20}, {15, 20}, {16, 40}, {31, 40}, {32, 80}};
    for (int key = 1; key <= 32; ++key) {
        table.set(key, key * 10);
        auto expected = bucketsAfter.find(key);
        if (expected != bucketsAfter.end()) {
            EXPECT_EQ(table.getBucketCount(), expected->second) << key;
        }
    }
    EXPECT_EQ(table.getElementCount(), 32);
    for (int key = 1; key <= 32; ++key) {
        ASSERT_NE(table.find(key), nullptr) << key;
        EXPECT_EQ(*table.find(key), key * 10);
    }
    EXPECT_EQ(table.find(33), nullptr);
}

TEST(SimpleHashTable, GrowthByOtherFactors) {
    struct Case {
        double growth;
        int expectedAfterGrowth;
    } cases[] = {{2.0, 20}, {1.5, 15}, {1.0, 11}, {0.5, 11}};
    for (Case const& c : cases) {
        TSimpleHashTable<int, int> table(10, 0.5, c.growth);
        for (int key = 0; key < 4; ++key) table.set(key, key);
        EXPECT_EQ(table.getBucketCount(), 10) << c.growth;
        table.set(4, 4);
        EXPECT_EQ(table.getBucketCount(), c.expectedAfterGrowth) << c.growth;
        for (int key = 0; key < 5; ++key) EXPECT_NE(table.find(key), nullptr);
    }
}

TEST(SimpleHashTable, SetOfAnExistingKeyReplacesItsValue) {
    TSimpleHashTable<int, int> table;
    for (int key = 1; key <= 7; ++key) table.set(key, key);
    table.set(7, 70);
    EXPECT_EQ(table.getElementCount(), 7);
    EXPECT_EQ(table.getBucketCount(), 10);
    EXPECT_EQ(*table.find(7), 70);
    // Negative keys hash by their bits.
    table.set(-3, 30);
    EXPECT_EQ(*table.find(-3), 30);
}

TEST(SimpleHashTable, StringKeysCountCaseAndNotEncoding) {
    TSimpleHashTable<String, int> table;
    table.set(String("Key"), 1);
    table.set(String("key"), 2);
    EXPECT_EQ(table.getElementCount(), 2);
    EXPECT_EQ(*table.find(String(L"Key")), 1);
    EXPECT_EQ(*table.find(String(L"key")), 2);
    EXPECT_EQ(table.find(String(L"KEY")), nullptr);
    // The same text in another encoding is the same key.
    table.set(String(L"key"), 3);
    EXPECT_EQ(table.getElementCount(), 2);
    EXPECT_EQ(*table.find(String("key")), 3);
    EXPECT_TRUE(table.remove(String(L"Key")));
    EXPECT_EQ(table.find(String("Key")), nullptr);
    EXPECT_EQ(table.getElementCount(), 1);
}

TEST(SimpleHashTable, WalkVisitsEveryEntryNewestFirstInABucket) {
    TSimpleHashTable<int, int> table;
    table.set(3, 0);
    table.set(13, 1);
    table.set(1, 2);
    std::vector<int> keys;
    TSimpleHashTable<int, int>::Walk walk(table);
    while (walk.next()) keys.push_back(walk.getKey());
    EXPECT_EQ(keys, (std::vector<int>{1, 13, 3}));

    TSimpleHashTable<String, int> strings;
    std::set<std::string> names = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                                   "iota", "kappa", "lambda"};
    for (std::string const& name : names) {
        strings.set(toLatin1StringObject(name.c_str(), static_cast<int>(name.size())), 0);
    }
    std::multiset<std::string> visited;
    TSimpleHashTable<String, int>::Walk stringWalk(strings);
    while (stringWalk.next()) {
        visited.insert(utf8(stringWalk.getKey()));
        ++stringWalk.getValue();
    }
    EXPECT_EQ(visited, std::multiset<std::string>(names.begin(), names.end()));
    for (std::string const& name : names) EXPECT_EQ(*strings.find(String(name.c_str())), 1);
}

TEST(SimpleHashTable, RemoveAllReturnsToNoBuckets) {
    TSimpleHashTable<int, int> table;
    for (int key = 0; key < 20; ++key) table.set(key, key);
    EXPECT_TRUE(table.remove(5));
    EXPECT_FALSE(table.remove(5));
    EXPECT_EQ(table.getElementCount(), 19);
    table.removeAll();
    EXPECT_EQ(table.getBucketCount(), 0);
    EXPECT_EQ(table.getElementCount(), 0);
    EXPECT_EQ(table.find(1), nullptr);
    table.set(1, 1);
    EXPECT_EQ(table.getBucketCount(), 10);
}

TEST(SimpleHashTable, OwnsTheReferencesOfItsValues) {
    Tracker tracker;
    {
        TSimpleHashTable<int, P<CTracked>> table;
        for (int key = 0; key < 3; ++key) table.set(key, newObj<CTracked>(&tracker));
        table.set(0, newObj<CTracked>(&tracker));
        EXPECT_EQ(tracker.destroyed, 1);
        table.remove(1);
        EXPECT_EQ(tracker.destroyed, 2);
        table.removeAll();
        EXPECT_EQ(tracker.destroyed, 4);
        table.set(5, newObj<CTracked>(&tracker));
    }
    EXPECT_EQ(tracker.destroyed, 5);
}

TEST(SimpleHashTable, RefusesSettingsThatCannotWork) {
    using Table = TSimpleHashTable<int, int>;
    EXPECT_THROW(Table(-1, 0.8, 2.0), CError);
    EXPECT_THROW(Table(0, 0.0, 2.0), CError);
    EXPECT_THROW(Table(0, -1.0, 2.0), CError);
    EXPECT_THROW(Table(0, HUGE_VAL, 2.0), CError);
    EXPECT_THROW(Table(0, NAN, 2.0), CError);
    Table preset(5, 0.8, 2.0);
    EXPECT_EQ(preset.getBucketCount(), 5);
}

} // namespace
