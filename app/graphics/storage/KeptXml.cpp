/*
 * Keeps a node this version does not know, with the entries its elements name, and gives both back
 * for writing. The constructor copies the node and asks the input store for each named entry;
 * Write copies the node again and lets the output store write the entries and rename them in that
 * copy. Copies of an object share one node and one map, both const once built. ReadKeptEntry and
 * KeptEntryName work on a single entry.
 */
#include "graphics/storage/KeptXml.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "graphics/pictures/Picture.h"

namespace graphics {

namespace {

// Calls `visit` with every element of the tree in document order, without
// recursion (the tree may be as deep as the reader lets XML be).
template <class Node, class Visit> void ForEachKeptElement(Node* root, Visit const& visit) {
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        visit(node);
        size_t const first = pending.size();
        for (Node* child = node->GetChildren(); child != nullptr; child = child->GetNext()) pending.push_back(child);
        // The stack is popped from its back, so the children just pushed are turned round: a, b
        // become b, a, and a comes out first, its own children before b.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
}

} // namespace

CKeptXml::CKeptXml(wxXmlNode const& node, IResourceInputStore& store)
    : m_node(std::make_shared<wxXmlNode const>(node)) {
    auto entries = std::make_shared<std::map<wxString, KeptEntryRef>>();
    ForEachKeptElement(m_node.get(), [&entries, &store](wxXmlNode const* element) {
        wxString name;
        // The first element to name an entry fetches it, later ones with the same name are
        // skipped. A name the store has no entry for is not recorded.
        if (!element->GetAttribute("name", &name) || name.empty() || entries->count(name) != 0) return;
        if (KeptEntryRef entry = store.KeepEntry(name)) (*entries)[name] = entry;
    });
    // Left null when nothing was found, which GetEntries and Write test for.
    if (!entries->empty()) m_entries = entries;
}

wxString CKeptXml::GetName() const {
    return m_node ? m_node->GetName() : wxString();
}

std::map<wxString, KeptEntryRef> const& CKeptXml::GetEntries() const {
    static std::map<wxString, KeptEntryRef> const none;
    return m_entries ? *m_entries : none;
}

wxXmlNode* CKeptXml::Write(IResourceOutputStore& store) const {
    if (!m_node) return nullptr;
    auto* copy = new wxXmlNode(*m_node);
    if (!m_entries) return copy;
    // Each naming element once, by the name the file gave: a name written
    // in its place is not looked at again.
    ForEachKeptElement(copy, [this, &store](wxXmlNode* element) {
        wxString name;
        if (!element->GetAttribute("name", &name)) return;
        auto const found = m_entries->find(name);
        if (found != m_entries->end()) store.AddKeptEntry(element, found->second);
    });
    return copy;
}

bool ReadKeptEntry(SKeptEntry const& entry, std::vector<char>& bytes) {
    bytes.clear();
    // The bound comes before the resize below and keeps the size within the uInt that crc32 takes.
    if (!entry.zipped || entry.zipped->size > (1ull << 31)) return false;
    wxLogNull quiet;
    wxMemoryInputStream memory(entry.zipped->zip.data(), entry.zipped->zip.size());
    wxZipInputStream zip(memory, wxConvLocal);
    std::unique_ptr<wxZipEntry> first(zip.GetNextEntry());
    if (!first) return false;
    bytes.resize(static_cast<size_t>(entry.zipped->size));
    if (!bytes.empty()) zip.Read(bytes.data(), bytes.size());
    if (zip.LastRead() != bytes.size() && !bytes.empty()) return false;
    // One byte past the declared size must not be there: an entry that inflates to more is
    // refused, as a shorter one is above.
    char more = 0;
    zip.Read(&more, 1);
    if (zip.LastRead() != 0) return false;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<Bytef const*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc) == entry.zipped->crc;
}

wxString KeptEntryName(wxString const& name, int number) {
    size_t const slash = name.find_last_of('/');
    size_t const start = slash == wxString::npos ? 0 : slash + 1;
    size_t dot = name.find_last_of('.');
    // A dot in a folder's name starts no extension: "a.b/clip7" has its dot at 1, before start 4,
    // so dot moves to the end and number 12 gives "a.b/clip12".
    if (dot == wxString::npos || dot < start) dot = name.length();
    size_t digits = dot;
    while (digits > start && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    return name.substr(0, digits) + wxString::Format("%d", number) + name.substr(dot);
}

} // namespace graphics
