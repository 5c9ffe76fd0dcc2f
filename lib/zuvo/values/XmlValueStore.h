// Settings stores kept in XML files.
#ifndef ZUVO_XMLVALUESTORE_H
#define ZUVO_XMLVALUESTORE_H

#include <mutex>
#include <vector>

#include "zuvo/core/URI.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/values/ValueStoreManager.h"

class TiXmlDocument;
class TiXmlElement;

namespace zuvo {

// What a settings file may hold: a few hundred values and sub-stores, a
// hundred times over.
constexpr SXmlLimits XmlValueStoreLimits = {DefaultXmlLimits.maxBytes, DefaultXmlLimits.maxDepth, 100000};

// A store is one element of an XML document: its values are the element's
// attributes, its sub-stores the child elements. A root store holds the whole
// file in memory; sub-stores share their root's document and keep their
// ancestors alive. Every change rewrites the whole file at once: a temporary
// file in the same folder is written and renamed over the file, so a failed
// save (reported to the debug output, not thrown) leaves the previous file as
// it was, and the change stays in memory to be written with the next one.
//
// Names are escaped ("__L__" before a leading digit or "-", "__32__" for a
// blank); a change under a name that is not an XML name even then is refused
// with CInvalidArgError, and so is a null name anywhere. Text is written as
// UTF-8 and read as UTF-8, with Latin-1 for invalid byte sequences. Numbers
// are written with "." in every locale.
//
// A root store and its sub-stores share one re-entrant lock, held around
// every load, change, sub-store open, enumeration and file write, so that
// several threads may use the stores of one file at once.
//
// A sub-store whose element was discarded (by deleteSubStore above it or by a
// reload of its root) throws CInvalidObjectStateError when used.
class ZUVO_API CXmlValueStore : public CObject, public virtual IValueStore {
public:
    // A root store for the file; reads it when it exists (errors of reading
    // and parsing leave the constructor). The flags are not consulted.
    CXmlValueStore(CURI const& uri, int flags);
    // A sub-store for an element of the parent's document.
    CXmlValueStore(CXmlValueStore* parent, TiXmlDocument* document, TiXmlElement* element);
    ~CXmlValueStore() override;
    CXmlValueStore(CXmlValueStore const&) = delete;
    CXmlValueStore& operator=(CXmlValueStore const&) = delete;

    void storeString(String const& name, String const& value) override;
    void storeInt(String const& name, int value) override;
    void storeInt64(String const& name, long long value) override;
    void storeBool(String const& name, bool value) override;
    void storeDouble(String const& name, double value) override;
    // Binary values are not carried out (CMethodNotImplementedError).
    void storeBinary(String const& name, unsigned char const* data, int size) override;
    void storeBinary(String const& name, IMemoryBlock const& data) override;
    String loadString(String const& name, String const& def, bool* found) override;
    // A stored text that is no number throws CParseError (after *found is set).
    int loadInt(String const& name, int def, bool* found) override;
    long long loadInt64(String const& name, long long def, bool* found) override;
    // True exactly for the text "true".
    bool loadBool(String const& name, bool def, bool* found) override;
    double loadDouble(String const& name, double def, bool* found) override;
    PT<IMemoryBlock> loadBinary(String const& name, IMemoryBlock* data, bool* found) override;
    PT<IValueStore> openSubStore(String const& name, int flags) override;
    bool valueExists(String const& name) override;
    bool subStoreExists(String const& name) override;
    // Writes even when there is no such value.
    void deleteValue(String const& name) override;
    // Writes nothing when there is no such sub-store.
    void deleteSubStore(String const& name) override;
    PT<IConstEnum> getValueNameEnum() override;
    PT<IConstEnum> getSubStoreNameEnum() override;
    // Writes the file when the root store was ever changed; a root store
    // without URI throws CException.
    void flushChanges() override;
    // Reads the file again when it exists; a file that cannot be read or
    // parsed throws and the document in memory stays.
    void reload() override;

    // On a root store only (CInvalidObjectStateError on a sub-store).
    void setURI(CURI const& uri);
    CURI getURI() const;
    void setDirty(bool dirty);

    // "__L__" before a name that begins with "-" or a digit, "__32__" for each
    // blank; a name that holds what reads back as an escape has each "_" next
    // to another written "__95__" too. Unescaping reads "__L__" only in front
    // of a "-" or a digit and gives every escaped name back. A name of a file
    // the store did not write may be spelt otherwise ("a__95__b" lists as
    // "a_b"); look-ups find it by the name it is listed under.
    static String escapeXmlName(String const& name);
    static String unescapeXmlName(String const& name);
    // Reads and parses the file; the caller owns the document. CParseError
    // "XML Parse Error in file '%FILE%', line %LINE%." for a broken file.
    static TiXmlDocument* loadDocument(IURI const& uri);

private:
    CXmlValueStore* root();
    // The lock of the file: the root store's.
    std::recursive_mutex& fileLock() const;
    // The element, or CInvalidObjectStateError when it was discarded.
    TiXmlElement* element() const;
    // The escaped name; CInvalidArgError for a null name, and for one that is
    // no XML name when `forChange` is set.
    String checkedName(String const& name, char const* method, bool forChange) const;
    void recordChange();
    // Writes the document over the file through a temporary file; false on failure.
    bool save();
    // Forgets the elements of registered sub-stores at or below the element
    // (all of them for null).
    void discardSubStores(TiXmlElement const* element);

    TiXmlDocument* m_document;
    TiXmlDocument* m_ownedDocument;
    TiXmlElement* m_element;
    P<CXmlValueStore> m_parent;
    CURI m_uri;
    bool m_dirty;
    // On a root store: the sub-stores alive below it (not counted).
    std::vector<CXmlValueStore*> m_subStores;
    // On a root store: the lock shared with its sub-stores.
    mutable std::recursive_mutex m_fileLock;
};

// Serves "file" URIs whose file name ends in ".xml" (any letter case).
class ZUVO_API CXmlValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    CXmlValueStoreFactory() {}
    PT<IValueStore> openValueStore(IURI const& uri, int flags) override;
};

} // namespace zuvo

#endif
