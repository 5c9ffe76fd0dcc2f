// Helpers of the package reader tests: "skin.xml" fixtures read by a package
// over a header stand-in, expected error texts and the layers of skin lists.
#ifndef TESTS_ZUVO_GUI_SKIN_PACKAGETESTSUPPORT_H
#define TESTS_ZUVO_GUI_SKIN_PACKAGETESTSUPPORT_H

#include <string>

#include "zuvo/core/Enum.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/TabSkin.h"

#include "SkinTestSupport.h"

namespace skintest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::skin;

// A header that only knows its folder.
class CHeaderStandIn : public CObject, public virtual ISkinPackageInfo {
public:
    explicit CHeaderStandIn(IURI const* folder) : m_folder(const_cast<IURI*>(folder)) {}
    PT<IURI> getSourceURI() const override { return PT<IURI>(m_folder); }
    String getName() const override { return String(nil); }
    String getCopyright() const override { return String(nil); }
    String getVersion() const override { return String(nil); }
    String getAuthor() const override { return String(nil); }
    String getWebsite() const override { return String(nil); }
    PT<IURI> getImageURI() const override { return nullptr; }
    PT<ISkinPackage> loadPackage() const override { return nullptr; }

private:
    P<IURI> m_folder;
};

// A package read from a new folder holding the bytes as "skin.xml".
inline P<CSkinPackage> readPackage(std::string const& bytes) {
    static int folders = 0;
    std::string const folder = packageFolder("pkg" + std::to_string(++folders), bytes.data(), bytes.size());
    P<IURI> uri = folderURI(folder);
    P<CHeaderStandIn> header = newObj<CHeaderStandIn>(uri.get());
    P<CSkinPackage> package = newObj<CSkinPackage>();
    package->init(header.get());
    return package;
}

inline std::string readError(std::string const& bytes) {
    return parseErrorOf([&] { readPackage(bytes); });
}

inline std::string pkg(std::string const& body) { return "<skinpackage>\n" + body + "</skinpackage>\n"; }

// The line (from 1) where the marker first stands in the text.
inline int lineOf(std::string const& text, std::string const& marker) {
    size_t const at = text.find(marker);
    if (at == std::string::npos) return -1;
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

// The template with "{L}" replaced by the line.
inline std::string withLine(std::string text, int line) {
    size_t const at = text.find("{L}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(line));
    return text;
}

inline std::string invalidAttr(char const* element, char const* name) {
    return std::string("Invalid XML attribute in skin.xml, line {L}, element ") + element + ": " + name;
}

inline std::string missingAttr(char const* element, char const* name) {
    return std::string("Missing XML attribute in skin.xml, line {L}, element ") + element + ": " + name;
}

inline std::string notDefined(char const* name) {
    return std::string("XML error in skin.xml, line {L}: element ") + name + " not defined";
}

inline std::string definedTwice(char const* type, char const* id) {
    return std::string("XML error in skin.xml, line {L}: an object of type '") + type + "' with the id '" + id +
           "' has already been defined.";
}

inline std::string const& noStates() {
    static std::string const text =
        "XML error in skin.xml, line {L}: layers must be associated with states and/or transitions";
    return text;
}

// The numbers of the layers of an enumeration, joined by ",".
inline std::string numbers(PT<IConstEnum> const& layers) {
    P<IConstEnum> walk = layers;
    std::string out;
    while (walk->hasMore()) {
        PC<IBase> next = walk->nextConst();
        ILayer const* layer = dynamic_cast<ILayer const*>(next.get());
        if (!out.empty()) out += ",";
        out += layer ? std::to_string(layer->getLayerNumber()) : std::string("?");
    }
    return out;
}

// The layers of an enumeration.
inline std::vector<ILayer const*> layersOf(PT<IConstEnum> const& layers) {
    P<IConstEnum> walk = layers;
    std::vector<ILayer const*> out;
    while (walk->hasMore()) {
        PC<IBase> next = walk->nextConst();
        out.push_back(dynamic_cast<ILayer const*>(next.get()));
    }
    return out;
}

}  // namespace skintest

#endif
