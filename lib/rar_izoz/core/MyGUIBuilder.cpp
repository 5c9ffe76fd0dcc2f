#include "rar_izoz/core/MyGUIBuilder.h"

#include <cctype>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/Upgrade.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Markup.h"
#include "rar_izoz/core/Texts.h"
#include "zuvo/text/CStringUtil.h"
#include "zuvo/core/Enum.h"
#include "zuvo/gui/builder/GUIBuilder.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/values/XmlParseLock.h"
#include "zuvo/text/XmlText.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;
using zuvo::gui::IWindow;

namespace {

// Texts for a successor that only a destroyed application object leaves
// unknown.
char const* const SampleSuccessor = "the successor product";
char const* const SampleUpgradeCommand = "Upgrade to the successor product now.";

// Whether an "encoding" value names UTF-8: "utf-8" or "utf8", any letter case.
bool namesUTF8(char const* encoding) {
    if (!encoding) return false;
    std::string lower;
    for (char const* c = encoding; *c; ++c) {
        if (*c != '-') lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    return lower == "utf8";
}

// The services' layouts, theirs and those of messages, name a button's web
// target with the attribute "target" (any letter case); the toolkit's builder
// turns only underscore attributes into window properties, so each such
// attribute is given its underscore twin unless the element has one.
void promoteTargetAttributes(TiXmlElement* element) {
    for (; element; element = element->NextSiblingElement()) {
        char const* target = nullptr;
        bool hasTwin = false;
        for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            std::string name = attribute->Name();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name == "target") target = attribute->Value();
            if (name == "_target") hasTwin = true;
        }
        if (target && !hasTwin) element->SetAttribute("_target", target);
        promoteTargetAttributes(element->FirstChildElement());
    }
}

} // namespace

CMyGUIBuilder::CMyGUIBuilder() : m_builder(zuvo::newObj<zuvo::gui::CGUIBuilder>()), m_autoLayoutCount(0) {}

CMyGUIBuilder::~CMyGUIBuilder() {}

void CMyGUIBuilder::setBaseFolder(zuvo::TConstOptArg<zuvo::IURI> folder) {
    m_builder->setBaseFolder(folder);
}

PT<zuvo::IURI> CMyGUIBuilder::getBaseFolder() const {
    return m_builder->getBaseFolder();
}

void CMyGUIBuilder::parseXMLFile(zuvo::IURI const& uri) {
    m_builder->parseXMLFile(uri);
    P<zuvo::IURI> absolute = m_builder->makeAbsoluteURI(uri);
    if (TiXmlDocument* document = m_builder->getDocument(*absolute)) promoteTargetAttributes(document->RootElement());
}

void CMyGUIBuilder::parseXMLString(String const& text) {
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument());
    std::string const bytes = utf8OfText(text);
    zuvo::CTinyXmlText const xml(bytes.data(), bytes.size(), zuvo::XmlReader::TinyXmlUtf8);
    if (xml.isReadable()) {
        std::lock_guard<std::recursive_mutex> lock(zuvo::getXmlParseLock());
        TiXmlBase::SetCondenseWhiteSpace(false);
        document->Parse(xml.getText(), nullptr, TIXML_ENCODING_UTF8);
    }
    // The builder reports what is wrong with the text in its own words.
    if (!xml.isReadable() || document->Error() || !document->RootElement()) {
        m_builder->parseXMLString(text);
        return;
    }
    promoteTargetAttributes(document->RootElement());
    m_builder->parseXMLDocument(document.release());
}

void CMyGUIBuilder::parseXMLDocument(TiXmlDocument* document) {
    if (document) promoteTargetAttributes(document->RootElement());
    m_builder->parseXMLDocument(document);
}

// ---------------------------------------------------------------- placeholders

String CMyGUIBuilder::replaceFields(String const& text) {
    if (text->find("%", 0) < 0) return text;
    P<CApp> app = CApp::getGlobalInstance();
    P<CConfigManager> config = app->getConfigManager();
    String result = text;
    if (config) {
        result = result.cloneReplace(String("%APPNAME%"), config->getProductName());
        result = result.cloneReplace(String("%BASEDIR%"), config->getBaseFolder());
        result = result.cloneReplace(String("%SUCCESSOR%"), config->loadUpgradeName());
        P<CLocale> locale = CApp::getGlobalInstance()->getLocale();
        result = result.cloneReplace(String("%UPGRADECOMMAND%"), getUpgradeCommandText(config, locale));
    } else {
        result = result.cloneReplace(String("%SUCCESSOR%"), String(SampleSuccessor));
        result = result.cloneReplace(String("%UPGRADECOMMAND%"), String(SampleUpgradeCommand));
    }
    return result;
}

void CMyGUIBuilder::replaceWindowTexts(IWindow* window) {
    if (!window) return;
    P<zuvo::IEnum> children = window->getChildrenEnum();
    if (!children) return;
    while (children->hasMore()) {
        P<zuvo::IBase> item = children->next();
        P<IWindow> child = dynamic_cast<IWindow*>(item.get());
        if (!child) continue;
        String const text = child->getText();
        if (!text->isEmpty()) windowSetTextIfNotNULL(child, replaceFields(text), nullptr);
        replaceWindowTexts(child);
    }
}

// ---------------------------------------------------------------- building

PT<IWindow> CMyGUIBuilder::buildComponent(String const& id, IWindow* parent,
                                          zuvo::TConstOptArg<zuvo::IValueList> options) {
    P<IWindow> window = m_builder->buildComponent(id, parent, options);
    if (window) replaceWindowTexts(window);
    return PT<IWindow>(window.get());
}

PT<IWindow> CMyGUIBuilder::buildComponentForMessage(CMessage* message, String const& id, IWindow* parent,
                                                    zuvo::TConstOptArg<zuvo::IValueList> options) {
    TiXmlElement* layout = message ? message->getLayoutElement() : nullptr;
    TiXmlElement* element = layout ? layout->FirstChildElement() : nullptr;
    if (element && zuvo::compareStringsNoCase(element->Value(), "gui", -1) == 0) {
        element = element->FirstChildElement();
    }
    if (!element) return buildComponent(id, parent, options);

    ++m_autoLayoutCount;
    zuvo::CStringFormat idFormat(String("autolayout#%d"));
    idFormat.doInt(m_autoLayoutCount, false);
    String const autoID = idFormat.toString();
    std::string const autoIDBytes = utf8OfText(autoID);
    element->SetAttribute("id", autoIDBytes.c_str());

    TiXmlPrinter printer;
    element->Accept(&printer);
    char const* encoding = layout->Attribute("encoding");
    std::string const declaration =
        std::string("<?xml version=\"1.0\" encoding=\"") + (encoding ? encoding : "") + "\" ?> <gui>";
    std::string text;
    if (namesUTF8(encoding)) {
        // Already UTF-8: parsed as it is, not encoded a second time.
        text = declaration + printer.CStr() + "</gui>";
    } else {
        // Each printed byte is a Latin-1 character.
        String const latin1 = zuvo::toStringObject(printer.CStr(), static_cast<int>(printer.Size()));
        text = declaration + utf8OfText(latin1) + "</gui>";
    }

    zuvo::CTinyXmlText const xml(text.data(), text.size(), zuvo::XmlReader::TinyXmlUtf8);
    if (!xml.isReadable()) return buildComponent(id, parent, options);
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument(autoIDBytes.c_str()));
    {
        std::lock_guard<std::recursive_mutex> lock(zuvo::getXmlParseLock());
        TiXmlBase::SetCondenseWhiteSpace(false);
        document->Parse(xml.getText(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (document->Error()) return buildComponent(id, parent, options);

    P<IWindow> window;
    try {
        promoteTargetAttributes(document->RootElement());
        // Refused documents are freed by the builder.
        m_builder->parseXMLDocument(document.release());
        window = m_builder->buildComponent(autoID, parent, options);
    } catch (zuvo::gui::CURIOutsideBaseError const&) {
        return buildComponent(id, parent, options);
    }
    if (!window) return buildComponent(id, parent, options);
    replaceWindowTexts(window);
    window->doLayout();
    return PT<IWindow>(window.get());
}

} // namespace rar_izoz
