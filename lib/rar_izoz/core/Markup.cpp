#include "rar_izoz/core/Markup.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "rar_izoz/core/Texts.h"
#include "zuvo/core/Enum.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/values/XmlParseLock.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/TextLayer.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;
using zuvo::gui::IFont;
using zuvo::gui::IWindow;

namespace {

// The largest mark-up read (UTF-8 bytes, the root and line breaks included)
// and its deepest nesting below the root.
zuvo::SXmlLimits const MarkupLimits = {1024 * 1024, 256 + 1};

String skinSetName(IWindow* window) {
    String const key("skinset");
    P<IWindow> current = window;
    String name = P<zuvo::IValueList>(current->getProperties())->getStringValue(key, zuvo::nil);
    while (name->isNull()) {
        current = current->getParentWindow();
        if (!current) break;
        name = P<zuvo::IValueList>(current->getProperties())->getStringValue(key, zuvo::nil);
    }
    return name;
}

// The font of the first text layer that has one, among the layers of the
// window's field skin; null when there is none.
P<IFont> skinFont(String const& skinSet, String const& skin) {
    if (skinSet->isNull()) return nullptr;
    zuvo::PC<zuvo::gui::skin::ISkinSet> set = zuvo::gui::skin::ISkinManager::getGlobalInstance()->getSkinSet(skinSet);
    if (!set) return nullptr;
    P<zuvo::gui::skin::ISkin> found = set->getSkin(skin);
    zuvo::gui::skin::IFieldSkin* field = dynamic_cast<zuvo::gui::skin::IFieldSkin*>(found.get());
    if (!field) return nullptr;
    P<zuvo::IConstEnum> layers = field->getLayerEnum();
    while (layers && layers->hasMore()) {
        zuvo::PC<zuvo::IBase> layer = layers->nextConst();
        auto const* text = dynamic_cast<zuvo::gui::skin::CTextLayer const*>(layer.get());
        if (!text) continue;
        P<IFont> font = text->getFont();
        if (font) return font;
    }
    return nullptr;
}

// Appends the text's characters.
void append(std::wstring& out, String const& text) {
    if (text->isNull()) return;
    String const wide = zuvo::toWCharZ(text);
    out.append(reinterpret_cast<wchar_t const*>(wide->getData()), static_cast<size_t>(wide->getLength()));
}

// The walk of parseXml. The plain text grows in one buffer: a step appends
// and copies nothing that came before it.
void collect(TiXmlElement* element, std::vector<std::pair<int, int>>& runs, std::vector<int>& styles, int& position,
             int style, std::wstring& plainText) {
    for (TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (TiXmlElement* child = node->ToElement()) {
            char const* name = child->Value();
            if (std::strcmp(name, "br") == 0) {
                plainText.push_back(L'\n');
                position += 1;
                continue;
            }
            int code = -1;
            if (std::strcmp(name, "strong") == 0 || std::strcmp(name, "b") == 0) {
                code = 1;
            } else if (std::strcmp(name, "i") == 0) {
                code = 2;
            } else if (std::strcmp(name, "u") == 0) {
                code = 4;
            } else if (std::strcmp(name, "strike") == 0 || std::strcmp(name, "s") == 0) {
                code = 8;
            }
            collect(child, runs, styles, position, code, plainText);
        } else if (TiXmlText* text = node->ToText()) {
            String const value = zuvo::toStringObjectFromUTF8(text->Value(), -1);
            int const length = value->getLength();
            if (style > 0) {
                runs.emplace_back(position, length);
                styles.push_back(style);
            }
            append(plainText, value);
            position += length;
        }
    }
}

} // namespace

void parseXml(TiXmlElement* element, std::vector<std::pair<int, int>>& runs, std::vector<int>& styles, int& position,
              int style, String& plainText) {
    std::wstring text;
    append(text, plainText);
    collect(element, runs, styles, position, style, text);
    plainText = zuvo::toStringObject(text.c_str(), static_cast<int>(text.size()));
}

void windowSetTextIfNotNULL(IWindow* window, String const& text, CConfigManager*) {
    if (!window) return;
    String const skinSet = skinSetName(window);
    String skin = P<zuvo::IValueList>(window->getProperties())->getStringValue(String("skin"), zuvo::nil);
    if (skin->isNull()) skin = String("textarea");
    P<IFont> font = window->getFont();
    if (!font) font = window->getDefaultFont();
    if (P<IFont> layerFont = skinFont(skinSet, skin)) font = layerFont;

    // Beyond the bounds the mark-up is not read: the text shows as it is.
    if (text->getLength() > static_cast<int>(MarkupLimits.maxBytes)) {
        window->setText(text);
        return;
    }
    String prepared = String(text->clonePrepend("<root>"));
    prepared = String(prepared->cloneAppend("</root>"));
    prepared = prepared.cloneReplace("\n", "<br/>");
    std::string bytes = utf8OfText(prepared);
    zuvo::CTinyXmlText const xml(bytes.data(), bytes.size(), zuvo::XmlReader::TinyXmlUtf8, MarkupLimits);
    bytes = std::string();
    if (!xml.isReadable()) {
        window->setText(text);
        return;
    }
    TiXmlDocument document;
    {
        std::lock_guard<std::recursive_mutex> lock(zuvo::getXmlParseLock());
        TiXmlBase::SetCondenseWhiteSpace(false);
        document.Parse(xml.getText(), nullptr, TIXML_ENCODING_UTF8);
    }
    TiXmlElement* root = document.RootElement();
    if (document.Error() || !root) {
        window->setText(text);
        return;
    }

    std::vector<std::pair<int, int>> runs;
    std::vector<int> styles;
    int position = 0;
    String plainText("");
    parseXml(root, runs, styles, position, 0, plainText);
    window->setText(plainText);
    // Without a font to derive from, the text stays plain.
    if (runs.empty() || !font) return;

    P<zuvo::gui::CTextStyles> textStyles = zuvo::newObj<zuvo::gui::CTextStyles>(plainText);
    std::map<int, P<IFont>> cache;
    P<zuvo::gui::IFontFactory> factory = zuvo::gui::IFontFactory::getGlobalInstance();
    for (size_t i = 0; i < runs.size(); ++i) {
        P<IFont>& styled = cache[styles[i]];
        if (!styled) styled = factory->createFont(font->getName(), font->getHeight(), styles[i], font->getAntiAlias(), zuvo::nil);
        textStyles->setFontStyle(runs[i].first, runs[i].second, styled);
    }
    window->setTextStyles(textStyles);
}

void windowSetEnabledIfNotNULL(IWindow* window, bool enabled) {
    if (window) window->setEnabled(enabled);
}

void windowSetTextColorIfNotNULL(IWindow* window, zuvo::gui::CColor const& color) {
    if (window) window->setTextColor(color);
}

} // namespace rar_izoz
