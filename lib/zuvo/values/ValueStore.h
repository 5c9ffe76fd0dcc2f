// Settings stores: named values and named sub-stores, nested to any depth.
#ifndef ZUVO_VALUESTORE_H
#define ZUVO_VALUESTORE_H

#include "zuvo/core/Enum.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/core/String.h"

namespace zuvo {

// A store keeps its values as text. Every load takes a default, returned for a
// missing value; `found`, when not null, tells whether the value was there.
// Changes reach the store's backing at once.
class ZUVO_API IValueStore : public virtual IBase {
public:
    virtual void storeString(String const& name, String const& value) = 0;
    virtual void storeInt(String const& name, int value) = 0;
    virtual void storeInt64(String const& name, long long value) = 0;
    virtual void storeBool(String const& name, bool value) = 0;
    virtual void storeDouble(String const& name, double value) = 0;
    virtual void storeBinary(String const& name, unsigned char const* data, int size) = 0;
    virtual void storeBinary(String const& name, IMemoryBlock const& data) = 0;
    virtual String loadString(String const& name, String const& def, bool* found) = 0;
    virtual int loadInt(String const& name, int def, bool* found) = 0;
    virtual long long loadInt64(String const& name, long long def, bool* found) = 0;
    virtual bool loadBool(String const& name, bool def, bool* found) = 0;
    virtual double loadDouble(String const& name, double def, bool* found) = 0;
    virtual PT<IMemoryBlock> loadBinary(String const& name, IMemoryBlock* data, bool* found) = 0;
    // Flags: 1 opens, 2 also creates a missing sub-store. Null when there is none.
    virtual PT<IValueStore> openSubStore(String const& name, int flags) = 0;
    virtual bool valueExists(String const& name) = 0;
    virtual bool subStoreExists(String const& name) = 0;
    // The names (string objects) at the time of the call.
    virtual PT<IConstEnum> getValueNameEnum() = 0;
    virtual PT<IConstEnum> getSubStoreNameEnum() = 0;
    virtual void deleteValue(String const& name) = 0;
    virtual void deleteSubStore(String const& name) = 0;
    virtual void flushChanges() = 0;
    virtual void reload() = 0;
};

} // namespace zuvo

#endif
