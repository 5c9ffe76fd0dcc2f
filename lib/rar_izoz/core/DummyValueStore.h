// A settings store that keeps nothing.
#ifndef RAR_IZOZ_DUMMYVALUESTORE_H
#define RAR_IZOZ_DUMMYVALUESTORE_H

#include "zuvo/values/ValueStore.h"

namespace rar_izoz {

// Writes are dropped, reads give their defaults (and report "not found"),
// every sub-store is another such store and no name exists.
class ZUVO_API CDummyValueStore : public zuvo::CObject, public virtual zuvo::IValueStore {
public:
    CDummyValueStore();
    ~CDummyValueStore() override;

    void storeString(zuvo::String const& name, zuvo::String const& value) override;
    void storeInt(zuvo::String const& name, int value) override;
    void storeInt64(zuvo::String const& name, long long value) override;
    void storeBool(zuvo::String const& name, bool value) override;
    void storeDouble(zuvo::String const& name, double value) override;
    void storeBinary(zuvo::String const& name, unsigned char const* data, int size) override;
    void storeBinary(zuvo::String const& name, zuvo::IMemoryBlock const& data) override;
    zuvo::String loadString(zuvo::String const& name, zuvo::String const& def, bool* found) override;
    int loadInt(zuvo::String const& name, int def, bool* found) override;
    long long loadInt64(zuvo::String const& name, long long def, bool* found) override;
    bool loadBool(zuvo::String const& name, bool def, bool* found) override;
    double loadDouble(zuvo::String const& name, double def, bool* found) override;
    // Null; the block is left as it is.
    zuvo::PT<zuvo::IMemoryBlock> loadBinary(zuvo::String const& name, zuvo::IMemoryBlock* data,
                                            bool* found) override;
    zuvo::PT<zuvo::IValueStore> openSubStore(zuvo::String const& name, int flags) override;
    bool valueExists(zuvo::String const& name) override;
    bool subStoreExists(zuvo::String const& name) override;
    zuvo::PT<zuvo::IConstEnum> getValueNameEnum() override;
    zuvo::PT<zuvo::IConstEnum> getSubStoreNameEnum() override;
    void deleteValue(zuvo::String const& name) override;
    void deleteSubStore(zuvo::String const& name) override;
    void flushChanges() override;
    void reload() override;
};

} // namespace rar_izoz

#endif
