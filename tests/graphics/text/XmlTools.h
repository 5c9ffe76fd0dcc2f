// XML helpers of the graphic model's tests: documents from text, the
// attributes and children of a node, and a check of a saved file by xmllint.
#ifndef GRAPHICS_TESTS_MODEL_XMLTOOLS_H
#define GRAPHICS_TESTS_MODEL_XMLTOOLS_H

#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "graphics/graphics_test_tools.h"

namespace graphicstest {

// The document of a text; an empty root when it does not parse.
inline bool ParseXml(std::string const& text, wxXmlDocument& document) {
    wxMemoryInputStream stream(text.data(), text.size());
    return document.Load(stream);
}

// "name=value" per attribute, in order.
inline std::vector<std::string> Attributes(wxXmlNode* node) {
    std::vector<std::string> result;
    for (wxXmlAttribute* a = node ? node->GetAttributes() : nullptr; a != nullptr; a = a->GetNext())
        result.push_back(std::string(a->GetName().utf8_str()) + "=" + std::string(a->GetValue().utf8_str()));
    return result;
}

// The names of the element children, in order.
inline std::vector<std::string> Children(wxXmlNode* node) {
    std::vector<std::string> result;
    for (wxXmlNode* c = node ? node->GetChildren() : nullptr; c != nullptr; c = c->GetNext())
        if (c->GetType() == wxXML_ELEMENT_NODE) result.push_back(std::string(c->GetName().utf8_str()));
    return result;
}

// Saves the document into the scratch folder and asks xmllint whether the
// file is well-formed XML; the file's path is returned through path.
inline bool SavesAsWellFormedXml(wxXmlDocument& document, CScratchFolder& folder, std::string& path) {
    path = folder.file("document.xml");
    if (!document.Save(wxString::FromUTF8(path.c_str()))) return false;
    return runTool({"xmllint", "--noout", path}) == 0;
}

} // namespace graphicstest

#endif
