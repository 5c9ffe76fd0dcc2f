// XML that this version does not know (a later version's part or element),
// kept as it was read together with every entry of the file it names, to be
// written back whole. An element of it names an entry by its "name"
// attribute where the file holds an entry of that name (as attachments do);
// the entries are written again under the names the store gives them then,
// which the copy written names in their place.
#ifndef GRAPHICS_STORAGE_KEPTXML_H
#define GRAPHICS_STORAGE_KEPTXML_H

#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "graphics/storage/ResourceStore.h"

class wxXmlNode;

namespace graphics {

class CKeptXml {
public:
    CKeptXml() = default;
    // A copy of the node, and the entries its elements name (read through
    // the store, which keeps them: KeepEntry).
    CKeptXml(wxXmlNode const& node, IResourceInputStore& store);

    bool IsEmpty() const { return !m_node; }
    // The node's name; empty when there is none.
    wxString GetName() const;
    // As read; null when empty.
    wxXmlNode const* GetNode() const { return m_node.get(); }
    // The entries it names, by the names the file gave them.
    std::map<wxString, KeptEntryRef> const& GetEntries() const;

    // A new copy of the node (the caller's; null when empty), whose entries
    // the store has written (AddKeptEntry) and which names them as the
    // store does.
    wxXmlNode* Write(IResourceOutputStore& store) const;

private:
    std::shared_ptr<wxXmlNode const> m_node;
    std::shared_ptr<std::map<wxString, KeptEntryRef> const> m_entries;
};

// The bytes of a kept entry, inflated; false when they do not read whole.
bool ReadKeptEntry(SKeptEntry const& entry, std::vector<char>& bytes);

// The name under which a kept entry is written again as the entry numbered
// `number`: its folder and name with the number in place of the digits its
// name ends in before the extension ("image3.png" as 12: "image12.png",
// "media/clip.ogg": "media/clip12.ogg"). Numbers that a writer gives once
// make names that no other name of the writer's form ("image%d.png",
// "text%d.xml") or of this form takes.
wxString KeptEntryName(wxString const& name, int number);

} // namespace graphics

#endif
