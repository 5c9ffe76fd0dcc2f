// A flat settings store over one wxWidgets configuration file.
#ifndef SLV_FILECONFIGVALUESTORE_H
#define SLV_FILECONFIGVALUESTORE_H

#include <wx/filename.h>

#include "zuvo/values/ValueStore.h"

class wxFileConfig;

namespace slv {

// A value's name is a configuration key: a plain name is an entry of the root
// group, a name with "/" one inside a group. All types share the names. The
// file is read once, by the constructor (a missing file gives an empty
// configuration bound to no file), and every store rewrites the whole file
// through a temporary file beside it; a save that fails keeps the previous
// file and the change in memory. Texts come back as stored: "$NAME" is not
// expanded.
//
// A store under a name that addresses no entry (empty, ending in "/", with a
// "." or ".." part) throws zuvo::CError (a wxutil::CWXError). Sub-stores,
// binary values, deletion and enumeration throw
// zuvo::CMethodNotImplementedError. One thread at a time.
class CFileConfigValueStore : public zuvo::CObject, public virtual zuvo::IValueStore {
public:
    explicit CFileConfigValueStore(wxFileName const& file);
    ~CFileConfigValueStore() override;
    CFileConfigValueStore(CFileConfigValueStore const&) = delete;
    CFileConfigValueStore& operator=(CFileConfigValueStore const&) = delete;

    void storeString(zuvo::String const& name, zuvo::String const& value) override;
    void storeInt(zuvo::String const& name, int value) override;
    // The decimal text, stored as a string.
    void storeInt64(zuvo::String const& name, long long value) override;
    void storeBool(zuvo::String const& name, bool value) override;
    void storeDouble(zuvo::String const& name, double value) override;
    void storeBinary(zuvo::String const& name, unsigned char const* data, int size) override;
    void storeBinary(zuvo::String const& name, zuvo::IMemoryBlock const& data) override;
    zuvo::String loadString(zuvo::String const& name, zuvo::String const& def, bool* found) override;
    int loadInt(zuvo::String const& name, int def, bool* found) override;
    // An entry with an empty text gives -1 (found); one that is no whole
    // number throws zuvo::CParseError.
    long long loadInt64(zuvo::String const& name, long long def, bool* found) override;
    // Any number other than 0 is true.
    bool loadBool(zuvo::String const& name, bool def, bool* found) override;
    double loadDouble(zuvo::String const& name, double def, bool* found) override;
    zuvo::PT<zuvo::IMemoryBlock> loadBinary(zuvo::String const& name, zuvo::IMemoryBlock* data,
                                            bool* found) override;
    zuvo::PT<zuvo::IValueStore> openSubStore(zuvo::String const& name, int flags) override;
    bool valueExists(zuvo::String const& name) override;
    bool subStoreExists(zuvo::String const& name) override;
    zuvo::PT<zuvo::IConstEnum> getValueNameEnum() override;
    zuvo::PT<zuvo::IConstEnum> getSubStoreNameEnum() override;
    void deleteValue(zuvo::String const& name) override;
    void deleteSubStore(zuvo::String const& name) override;
    // Nothing to do: every store has saved already.
    void flushChanges() override;
    // Nothing: the file is not read again.
    void reload() override;

    // Saves the whole configuration to the file, as every store does.
    void Write();

private:
    wxFileConfig* m_config;
    wxFileName m_file;
};

} // namespace slv

#endif
