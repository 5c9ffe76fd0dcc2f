#include "rar_izoz/core/DummyValueStore.h"

#include "zuvo/core/Enum.h"

namespace rar_izoz {

using zuvo::PT;
using zuvo::String;

namespace {

void notFound(bool* found) {
    if (found) *found = false;
}

} // namespace

CDummyValueStore::CDummyValueStore() = default;

CDummyValueStore::~CDummyValueStore() = default;

void CDummyValueStore::storeString(String const&, String const&) {}

void CDummyValueStore::storeInt(String const&, int) {}

void CDummyValueStore::storeInt64(String const&, long long) {}

void CDummyValueStore::storeBool(String const&, bool) {}

void CDummyValueStore::storeDouble(String const&, double) {}

void CDummyValueStore::storeBinary(String const&, unsigned char const*, int) {}

void CDummyValueStore::storeBinary(String const&, zuvo::IMemoryBlock const&) {}

String CDummyValueStore::loadString(String const&, String const& def, bool* found) {
    notFound(found);
    return def;
}

int CDummyValueStore::loadInt(String const&, int def, bool* found) {
    notFound(found);
    return def;
}

long long CDummyValueStore::loadInt64(String const&, long long def, bool* found) {
    notFound(found);
    return def;
}

bool CDummyValueStore::loadBool(String const&, bool def, bool* found) {
    notFound(found);
    return def;
}

double CDummyValueStore::loadDouble(String const&, double def, bool* found) {
    notFound(found);
    return def;
}

PT<zuvo::IMemoryBlock> CDummyValueStore::loadBinary(String const&, zuvo::IMemoryBlock*, bool* found) {
    notFound(found);
    return nullptr;
}

PT<zuvo::IValueStore> CDummyValueStore::openSubStore(String const&, int) {
    return zuvo::newObj<CDummyValueStore>();
}

bool CDummyValueStore::valueExists(String const&) {
    return false;
}

bool CDummyValueStore::subStoreExists(String const&) {
    return false;
}

PT<zuvo::IConstEnum> CDummyValueStore::getValueNameEnum() {
    return zuvo::newObj<zuvo::CEmptyEnum>();
}

PT<zuvo::IConstEnum> CDummyValueStore::getSubStoreNameEnum() {
    return zuvo::newObj<zuvo::CEmptyEnum>();
}

void CDummyValueStore::deleteValue(String const&) {}

void CDummyValueStore::deleteSubStore(String const&) {}

void CDummyValueStore::flushChanges() {}

void CDummyValueStore::reload() {}

} // namespace rar_izoz
