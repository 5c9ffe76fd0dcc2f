#include "zuvo/gui/skin/SkinPackageInfo.h"

#include <cstring>

#include <tinyxml.h>

#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/gui/skin/SkinPackage.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// The attribute's value decoded from UTF-8; null when absent.
String decodedAttribute(TiXmlElement* element, char const* name) {
    char const* value = element->Attribute(name);
    if (!value) return String(nil);
    return toUTF8StringObject(reinterpret_cast<unsigned char const*>(value), -1);
}

} // namespace

CSkinPackageInfo::CSkinPackageInfo() {}

CSkinPackageInfo::~CSkinPackageInfo() {}

PT<IURI> CSkinPackageInfo::getSourceURI() const { return PT<IURI>(m_pSourceURI); }
String CSkinPackageInfo::getName() const { return m_sName; }
String CSkinPackageInfo::getCopyright() const { return m_sCopyright; }
String CSkinPackageInfo::getVersion() const { return m_sVersion; }
String CSkinPackageInfo::getAuthor() const { return m_sAuthor; }
String CSkinPackageInfo::getWebsite() const { return m_sWebsite; }
PT<IURI> CSkinPackageInfo::getImageURI() const { return PT<IURI>(m_pImageURI); }

PT<ISkinPackage> CSkinPackageInfo::loadPackage() const {
    P<CSkinPackage> package = newObj<CSkinPackage>();
    package->init(this);
    return PT<ISkinPackage>(package);
}

void CSkinPackageInfo::init(IURI const& folder) {
    CURI description(String(nil), String("skin.xml"));
    description.makeAbsolute(folder);
    m_pSourceURI = folder.clone();
    m_sParseFile = description.getFilename();
    parseXMLData(readDescriptionFile(description));
}

void CSkinPackageInfo::parseXMLData(String const& text) {
    String const utf8 = toUTF8Z(text);
    // A description nested too deeply never reaches TinyXML.
    char const* bytes = reinterpret_cast<char const*>(utf8->getData());
    CTinyXmlText const xml(bytes, bytes ? std::strlen(bytes) : 0, XmlReader::TinyXmlUnknown);
    if (!xml.isReadable()) throwSyntaxError(0);
    TiXmlDocument document;
    document.Parse(xml.getText(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error()) throwSyntaxError(document.ErrorRow());
    parseXMLDocument(&document);
}

void CSkinPackageInfo::parseXMLDocument(TiXmlDocument* document) {
    TiXmlElement* root = document->RootElement();
    // A document of declarations and comments only: no line to name.
    if (!root) throwSyntaxError(0);
    if (std::string(root->Value()) != "skinpackage") throwUnexpectedElementError(root);
    TiXmlElement* header = root->FirstChildElement("skininfo");
    if (!header) throwMissingElementError(root, "skininfo");

    m_sName = decodedAttribute(header, "name");
    if (m_sName->isNull()) throwMissingAttributeError(header, "name");
    m_sVersion = decodedAttribute(header, "version");
    m_sCopyright = decodedAttribute(header, "copyright");
    m_sAuthor = decodedAttribute(header, "author");
    m_sWebsite = decodedAttribute(header, "website");

    String const image = decodedAttribute(header, "image");
    if (!image->isNull()) {
        try {
            m_pImageURI = newObj<CURI>(image);
            if (m_pSourceURI) m_pImageURI->makeAbsolute(*m_pSourceURI);
        } catch (CException const&) {
            throwInvalidAttributeError(header, "image");
        }
    }
}

} // namespace skin
} // namespace gui
} // namespace zuvo
