// Objects, enumerations and checks shared by the container tests.
#ifndef TESTS_ZUVO_CONTAINERS_TESTOBJECTS_H
#define TESTS_ZUVO_CONTAINERS_TESTOBJECTS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/Errors.h"

namespace containers_test {

using namespace zuvo;

// An object ordered by its number.
class CItem : public CObject, public virtual IComparable {
public:
    explicit CItem(int value) : m_value(value) {}
    int compareObject(IBase const& other) const override {
        CItem const* item = dynamic_cast<CItem const*>(&other);
        if (!item) return -1;
        return m_value < item->m_value ? -1 : (m_value > item->m_value ? 1 : 0);
    }
    int value() const { return m_value; }

private:
    int m_value;
};

// An object without an order.
class CPlain : public CObject {};

// Delivers the given objects and announces the given count.
class CListEnum : public CObject, public virtual IEnum {
public:
    CListEnum(std::vector<P<IBase> > const& items, int announced)
        : m_items(items), m_announced(announced), m_position(0) {}
    bool hasMore() const override { return m_position < m_items.size(); }
    int getElementCount() const override { return m_announced; }
    PT<IBase> next() override {
        if (m_position >= m_items.size()) throw CEndOfEnumError(cast<IBase>(this), nullptr);
        return PT<IBase>(m_items[m_position++].get());
    }
    PCT<IBase> nextConst() override { return next(); }
    void reset() override { m_position = 0; }

private:
    std::vector<P<IBase> > m_items;
    int m_announced;
    size_t m_position;
};

inline PT<IEnum> listEnum(std::vector<P<IBase> > const& items, int announced) {
    return newObj<CListEnum>(items, announced);
}

inline PT<IEnum> listEnum(std::vector<P<IBase> > const& items) {
    return newObj<CListEnum>(items, static_cast<int>(items.size()));
}

inline int refs(IBase const* object) {
    return dynamic_cast<CReferencable const&>(*object).getRefCount();
}

template <class A> std::vector<IBase const*> elementsOf(A const& array) {
    std::vector<IBase const*> result;
    for (int i = 0; i < array.getSize(); ++i) result.push_back(array.getAt(i));
    return result;
}

// Every object of the list holds one reference of the test's own and one for
// each place it has in the list.
inline void expectOneReferencePerPlace(std::vector<IBase const*> const& list, std::string const& what) {
    for (IBase const* object : list) {
        if (!object) continue;
        int places = 0;
        for (IBase const* other : list) places += other == object ? 1 : 0;
        EXPECT_EQ(1 + places, refs(object)) << what;
    }
}

// Everything an enumeration delivers.
inline std::vector<IBase const*> walk(IConstEnum& e) {
    std::vector<IBase const*> result;
    while (e.hasMore()) result.push_back(e.nextConst().get());
    return result;
}

// Fills a modifiable array with the given objects.
inline PT<CArray> arrayOf(std::vector<IBase*> const& items) {
    PT<CArray> array = newObj<CArray>();
    for (IBase* item : items) array->add(item);
    return array;
}

inline PT<CConstArray> constArrayOf(std::vector<IBase const*> const& items) {
    PT<CConstArray> array = newObj<CConstArray>();
    for (IBase const* item : items) array->add(item);
    return array;
}

inline std::string utf8(String const& text) {
    String z = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

} // namespace containers_test

#endif
