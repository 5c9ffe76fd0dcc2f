// The files of a later version (tests/fuzz/regressions/*/later-part-and-
// elements.*, made by tests/fuzz/make_regressions.py) and what a file holds
// as a later version would read it: the bytes of the entry that each
// attachment names, in the order of its main document, and the kinds of the
// elements of each design.
#ifndef TESTS_SLV_LATERVERSION_H
#define TESTS_SLV_LATERVERSION_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "support/build_paths.h"

namespace latertest {

inline std::string LaterFile(std::string const& harness, std::string const& extension) {
    return buildpaths::sourceDir() + "/tests/fuzz/regressions/" + harness + "/later-part-and-elements." + extension;
}

struct SHeld {
    // What each attachment names, in document order: the entry's bytes, or
    // "missing NAME".
    std::vector<std::string> attached;
    // The kinds of the elements of each design, each design ended by "|".
    std::string kinds;
    // The main document as it lies in the file.
    std::string xml;
    // No two entries of the file have one name.
    bool namesOnce = true;
};

inline void ReadHeld(wxXmlNode const* node, std::map<std::string, std::string> const& entries, SHeld& held) {
    for (; node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        std::string const name(node->GetName().utf8_str());
        if (name.rfind("attachment-", 0) == 0) {
            std::string const entry(node->GetAttribute("name").utf8_str());
            auto const found = entries.find(entry);
            held.attached.push_back(found != entries.end() ? found->second : "missing " + entry);
        }
        if (name == "graphic-document") {
            for (wxXmlNode const* child = node->GetChildren(); child != nullptr; child = child->GetNext())
                if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() != "bounding-box" &&
                    child->GetName() != "content-box")
                    held.kinds += std::string(child->GetName().utf8_str()) + " ";
            held.kinds += "| ";
        }
        ReadHeld(node->GetChildren(), entries, held);
    }
}

inline SHeld HeldIn(std::string const& path, std::string const& mainEntry) {
    SHeld held;
    std::map<std::string, std::string> entries;
    {
        wxFileInputStream file(wxString::FromUTF8(path));
        wxZipInputStream zip(file);
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            std::string bytes;
            char piece[16384];
            while (zip.Read(piece, sizeof piece).LastRead() > 0) bytes.append(piece, zip.LastRead());
            std::string const name(entry->GetInternalName().utf8_str());
            if (!entries.emplace(name, bytes).second) held.namesOnce = false;
            delete entry;
        }
    }
    held.xml = entries[mainEntry];
    wxMemoryInputStream text(held.xml.data(), held.xml.size());
    wxXmlDocument document;
    if (document.Load(text)) ReadHeld(document.GetRoot(), entries, held);
    return held;
}

} // namespace latertest

#endif
