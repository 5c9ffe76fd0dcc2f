// A flat settings store over one XML file: every value is an attribute of the
// file's root element.
#ifndef SLV_XMLVALUESTORE_H
#define SLV_XMLVALUESTORE_H

#include <wx/filename.h>

#include "zuvo/text/XmlText.h"
#include "zuvo/values/ValueStore.h"

class wxXmlDocument;
class wxXmlNode;

namespace slv {

// What a settings file may hold: a few hundred values, a hundred times over.
constexpr zuvo::SXmlLimits SettingsXmlLimits = {zuvo::DefaultXmlLimits.maxBytes, zuvo::DefaultXmlLimits.maxDepth,
                                                100000};

// Not the framework's XML value store: names are written unchanged, there
// are no sub-stores, a file that cannot be loaded is no error, booleans read
// "true" in any letter case, and an int or double text that does not parse
// counts as not found (an int64 text raises zuvo::CParseError).
//
// The file is read once, by the constructor, and the document in memory is
// authoritative from then on. Every store rewrites the whole file through a
// temporary file beside it; a save that fails keeps the previous file and the
// change in memory, and the next save writes it. Before the first save over a
// file that exists but did not load, the file is kept as "<file>.bak".
//
// A store under a name that is not an XML name throws zuvo::CError (a
// wxutil::CWXError) and changes nothing; so does a text holding a character
// that XML cannot carry. Sub-stores, binary values, deletion and enumeration
// throw zuvo::CMethodNotImplementedError. One thread at a time.
class CXmlValueStore : public zuvo::CObject, public virtual zuvo::IValueStore {
public:
    explicit CXmlValueStore(wxFileName const& file);
    ~CXmlValueStore() override;
    CXmlValueStore(CXmlValueStore const&) = delete;
    CXmlValueStore& operator=(CXmlValueStore const&) = delete;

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

    // Saves the document to the file, as every store does.
    void Write();

private:
    // The name as an attribute name; throws for one that is no XML name.
    wxString CheckedName(zuvo::String const& name) const;

    wxXmlDocument* m_document;
    wxXmlNode* m_root;
    wxFileName m_file;
    // The file existed but did not load: keep it before overwriting it.
    bool m_keepBackup;
};

} // namespace slv

#endif
