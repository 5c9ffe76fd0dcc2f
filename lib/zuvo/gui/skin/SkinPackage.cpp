/*
 * Reads a skin package's skin.xml and builds the skin sets that getSkinSet() hands out. init()
 * stores the header, the animation cache and the parse file name before it parses, as the layer
 * readers need the cache. Control then goes down the element tree: parseSkinSet() calls one reader
 * per skin kind, the readers build their layers through parseLayer(), and compound skins call
 * other readers with a null set for their parts. Errors in the description are thrown where they
 * are found, so each skin and set is filed after it has been read completely.
 */
#include "zuvo/gui/skin/SkinPackage.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <tinyxml.h>

#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/text/Values.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/AnimationCache.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/WindowSystem.h"
#include "zuvo/gui/skin/AnimationLayer.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/SliderBarSkin.h"
#include "zuvo/gui/skin/TabSkin.h"
#include "zuvo/gui/skin/TabViewSkin.h"
#include "zuvo/gui/skin/TextLayer.h"
#include "zuvo/gui/skin/WidgetSkins.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

char const* const ListBlanks = " \t\r\n";

String fromUTF8String(std::string const& text) {
    return toUTF8StringObject(reinterpret_cast<unsigned char const*>(text.c_str()), static_cast<int>(text.size()));
}

// The attribute's value decoded from UTF-8; null when absent.
String attributeText(TiXmlElement* element, char const* name) {
    char const* value = element->Attribute(name);
    // A null String is kept apart from an empty one: parseSkinSet() rejects a set without an id
    // but accepts one whose id is empty.
    if (!value) return String(nil);
    return fromUTF8String(value);
}

bool hasAttribute(TiXmlElement* element, char const* name) { return element->Attribute(name) != nullptr; }

bool named(TiXmlElement* element, char const* name) { return std::string(element->Value()) == name; }

// Used for the elements inside a layer, whose names may be written in any case; skins and the
// layers themselves go through named(), which needs the exact case.
bool namedNoCase(TiXmlElement* element, char const* name) { return strcasecmp(element->Value(), name) == 0; }

std::string trimmed(std::string const& text) {
    size_t const first = text.find_first_not_of(ListBlanks);
    if (first == std::string::npos) return std::string();
    // The first search has found a character that is no blank, so this one cannot come back with
    // npos.
    size_t const last = text.find_last_not_of(ListBlanks);
    return text.substr(first, last - first + 1);
}

// The entries between the commas, each trimmed; an empty text is one empty entry.
std::vector<std::string> listEntries(std::string const& text) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        size_t const comma = text.find(',', start);
        if (comma == std::string::npos) {
            // What follows the last comma is an entry too, so "hover," gives "hover" and an empty
            // entry. None of the state tables filled below names the empty text, so such a state
            // list is rejected, while in a list of tab ids it is an id like the others.
            entries.push_back(trimmed(text.substr(start)));
            return entries;
        }
        entries.push_back(trimmed(text.substr(start, comma - start)));
        start = comma + 1;
    }
}

void fillTable(CStateNameTable& table, std::initializer_list<std::pair<char const*, int> > names) {
    for (auto const& name : names) table.set(String(name.first), name.second);
}

void buttonTable(CStateNameTable& table) {
    // The numbers are passed to the skin as states and index the flags in
    // CSkinPackage__parseLayers(), so they must stay below CButtonSkin::StateCount and agree with
    // IButtonSkin.
    fillTable(table, {{"normal", 0}, {"hover", 1}, {"down", 2}, {"disabled", 3}});
}

void sliderTable(CStateNameTable& table) {
    // Numbered like the button states, with "drag" in the place of "down", because the parts of a
    // slider bar are read as button skins.
    fillTable(table, {{"normal", 0}, {"hover", 1}, {"drag", 2}, {"disabled", 3}});
}

void checkTable(CStateNameTable& table) {
    fillTable(table, {{"checked_normal", 0},
                      {"checked_hover", 1},
                      {"checked_disabled", 2},
                      {"checking", 3},
                      {"unchecked_normal", 4},
                      {"unchecked_hover", 5},
                      {"unchecked_disabled", 6},
                      {"unchecking", 7}});
}

void activeFieldTable(CStateNameTable& table) { fillTable(table, {{"normal", 0}, {"hover", 1}, {"disabled", 2}}); }

// "disabled" shares state 2 with "inactive_normal"; state 4 has no name.
void tabTable(CStateNameTable& table) {
    // As two names give 2, a layer that lists "inactive_normal, disabled" is rejected for naming
    // the same state twice.
    fillTable(
        table,
        {{"active_normal", 0}, {"active_hover", 1}, {"inactive_normal", 2}, {"inactive_hover", 3}, {"disabled", 2}});
}

// The id of a skin element; absent gives the empty id.
String skinID(TiXmlElement* element) {
    char const* value = element->Attribute("id");
    return fromUTF8String(value ? value : "");
}

[[noreturn]] void throwLayerMissingStateTrans(CSkinPackage const* package, TiXmlElement* element) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    String text = localizer->getLocalString(
        String("zuvo.gui.skin.CSkinPackage.xmlLayerMissingStateTrans"),
        String("XML error in %FILE%, line %LINE%: layers must be associated with states and/or transitions"));
    // The placeholders are filled in after the lookup, so a localized text can put them in any
    // order.
    text = text.cloneReplace(String("%FILE%"), package->getParseFile());
    text = text.cloneReplace(String("%LINE%"), CInt::toString(element->Row()));
    throw CParseError(text);
}

}  // namespace

// Gives the layer to the pair, "*" on either side standing for every state;
// a pair given twice by one layer is an invalid "transitions".
template <class T>
void CSkinPackage__addTransitionLayer(CSkinPackage* package, TiXmlElement* element, T* skin, int from, int to,
                                      ILayer* layer, bool* pairFlags, int count) {
    // A star is replaced by each state in turn and the call repeated, the left side first, so
    // "*-*" with 4 states reaches the last branch 16 times, pairs of a state with itself included.
    if (from == -1) {
        for (int i = 0; i < count; ++i) {
            CSkinPackage__addTransitionLayer(package, element, skin, i, to, layer, pairFlags, count);
        }
    } else if (to == -1) {
        for (int j = 0; j < count; ++j) {
            CSkinPackage__addTransitionLayer(package, element, skin, from, j, layer, pairFlags, count);
        }
    } else {
        // The pairs lie row by row: with 4 states, 1 to 2 is flag 1 * 4 + 2 = 6. For a button,
        // "*-down, hover-down" therefore fails at its second entry, as the star has already set
        // flag 6.
        bool& flag = pairFlags[from * count + to];
        if (flag) package->throwInvalidAttributeError(element, "transitions");
        skin->addTransitionLayer(from, to, layer);
        flag = true;
    }
}

// Reads the layer children of a skin element, numbering the layers from 0,
// and gives each to the states and transitions it lists.
template <class T>
void CSkinPackage__parseLayers(CSkinPackage* package, TiXmlElement* element, T* skin, CStateNameTable const& states,
                               int count) {
    int number = 0;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        char const* stateList = child->Attribute("states");
        char const* transitionList = child->Attribute("transitions");
        P<ILayer> layer = package->parseLayer(child, number);
        // Elements that are no layer, such as the "coremargins" of a tab, are passed over and use
        // up no number. This has to come before the next test, which would reject them for having
        // neither list.
        if (!layer) continue;
        if (!stateList && !transitionList) throwLayerMissingStateTrans(package, child);

        if (stateList) {
            // The flags start anew for each layer: several layers may share a state, but one layer
            // may name it once.
            std::vector<bool> flags(static_cast<size_t>(count), false);
            for (std::string const& entry : listEntries(stateList)) {
                int const state = CSkinPackage::parseState(fromUTF8String(entry), states);
                if (state == -2) package->throwInvalidAttributeError(child, "states");
                // A star becomes the range 0 to count - 1 and a named state a range of one, so
                // "normal, *" is rejected when the star reaches state 0 again.
                int const first = state == -1 ? 0 : state;
                int const last = state == -1 ? count - 1 : state;
                for (int i = first; i <= last; ++i) {
                    if (flags[static_cast<size_t>(i)]) package->throwInvalidAttributeError(child, "states");
                    skin->addStateLayer(i, layer.get());
                    flags[static_cast<size_t>(i)] = true;
                }
            }
        }
        if (transitionList) {
            // The empty parentheses set all flags to false. A plain array is needed because
            // std::vector<bool> has no bool* to pass on.
            std::unique_ptr<bool[]> pairs(new bool[static_cast<size_t>(count * count)]());
            for (std::string const& entry : listEntries(transitionList)) {
                // The first dash separates the two states and the blanks around it are dropped, so
                // "normal - hover" is 0 to 1 for a button. A state name that held a dash itself
                // could not be used here.
                size_t const dash = entry.find('-');
                if (dash == std::string::npos) package->throwInvalidAttributeError(child, "transitions");
                int const from = CSkinPackage::parseState(fromUTF8String(trimmed(entry.substr(0, dash))), states);
                int const to = CSkinPackage::parseState(fromUTF8String(trimmed(entry.substr(dash + 1))), states);
                if (from == -2 || to == -2) package->throwInvalidAttributeError(child, "transitions");
                CSkinPackage__addTransitionLayer(package, child, skin, from, to, layer.get(), pairs.get(), count);
            }
        }
        ++number;
    }
}

CSkinPackage::CSkinPackage() {}

CSkinPackage::~CSkinPackage() {}

PT<ISkinPackageInfo> CSkinPackage::getInfo() const { return PT<ISkinPackageInfo>(m_info); }

PT<ISkinSet> CSkinPackage::getSkinSet(String const& id) const {
    // A null id is looked up as the empty id, so it finds a set that was declared with an empty
    // one.
    P<ISkinSet>* set = m_skinSets.find(id->isNull() ? String("") : id);
    return set ? PT<ISkinSet>(*set) : PT<ISkinSet>();
}

void CSkinPackage::init(ISkinPackageInfo const* info) {
    if (!info) throw CInvalidArgError(String("info"), String("init"), this, &typeid(CSkinPackage));
    // The const is dropped because getInfo() hands the header out as a pointer to non-const.
    m_info = const_cast<ISkinPackageInfo*>(info);
    P<IURI> folder = info->getSourceURI();
    if (!folder) {
        throw CInvalidObjectStateError(String("the package header has no folder"), this, &typeid(CSkinPackage));
    }
    m_animationCache = newObj<CAnimationCache>();
    m_animationCache->setBaseURI(*folder);
    CURI description(String(nil), String("skin.xml"));
    // The description is looked for in the header's folder, the same one the animation cache has
    // as its base.
    description.makeAbsolute(*folder);
    m_sParseFile = description.getFilename();
    parseXMLData(readDescriptionFile(description));
}

void CSkinPackage::parseXMLData(String const& text) {
    // Held in a local because bytes points into it until the parsing is done.
    String const utf8 = toUTF8Z(text);
    // A description nested too deeply never reaches TinyXML.
    char const* bytes = reinterpret_cast<char const*>(utf8->getData());
    // Null data counts as length 0, which keeps strlen() from being called on a null pointer.
    CTinyXmlText const xml(bytes, bytes ? std::strlen(bytes) : 0, XmlReader::TinyXmlUnknown);
    if (!xml.isReadable()) throwSyntaxError(0);
    TiXmlDocument document;
    document.Parse(xml.getText(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error()) throwSyntaxError(document.ErrorRow());
    parseXMLDocument(&document);
}

void CSkinPackage::parseXMLDocument(TiXmlDocument* document) {
    TiXmlElement* root = document->RootElement();
    // A document of declarations and comments only: no line to name.
    if (!root) throwSyntaxError(0);
    if (!named(root, "skinpackage")) throwUnexpectedElementError(root);
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Other children of the root are skipped without an error, while a root of another name is
        // rejected.
        if (named(child, "skinset")) parseSkinSet(child);
    }
}

void CSkinPackage::parseSkinSet(TiXmlElement* element) {
    String const id = attributeText(element, "id");
    if (id->isNull()) throwMissingAttributeError(element, "id");
    if (m_skinSets.find(id)) throwObjectAlreadyDefinedError(element, id);
    P<CSkinSet> set = newObj<CSkinSet>();
    set->setID(id);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (named(child, "buttonskin")) {
            // The null table makes the reader use the default state names of its kind. An element
            // that matches no branch is ignored.
            parseButtonSkin(set.get(), child, nullptr);
        } else if (named(child, "fieldskin")) {
            parseFieldSkin(set.get(), child);
        } else if (named(child, "sliderbarskin")) {
            parseSliderBarSkin(set.get(), child);
        } else if (named(child, "tabviewskin")) {
            parseTabViewSkin(set.get(), child);
        } else if (named(child, "checkboxskin")) {
            parseCheckBoxSkin(set.get(), child, nullptr);
        } else if (named(child, "selectfieldskin")) {
            parseSelectFieldSkin(set.get(), child, nullptr);
        } else if (named(child, "objectpos")) {
            parseObjectPos(set.get(), child);
        }
    }
    // Filed last, so a set whose reading throws is not found by getSkinSet(), though the sets read
    // before it stay.
    m_skinSets.set(id, P<ISkinSet>(set));
}

namespace {

// The common start of the skin readers: the id and the check against the set.
template <class C>
P<C> newSkin(CSkinPackage* package, CSkinSet* set, TiXmlElement* element) {
    // Every skin reader starts here, so the kinds share one range of ids within a set. An absent
    // id counts as the empty id, which means that a second skin without an id in the same set is
    // rejected. With a null set, as for the parts of a slider bar, nothing is checked.
    String const id = skinID(element);
    if (set && set->getSkin(id)) package->throwObjectAlreadyDefinedError(element, id);
    P<C> skin = newObj<C>();
    skin->setID(id);
    return skin;
}

}  // namespace

PT<IButtonSkin> CSkinPackage::parseButtonSkin(CSkinSet* set, TiXmlElement* element, CStateNameTable const* states) {
    // Declared outside the branch because states may point to it until the layers have been read.
    CStateNameTable own;
    if (!states) {
        buttonTable(own);
        states = &own;
    }
    P<CButtonSkin> skin = newSkin<CButtonSkin>(this, set, element);
    CSkinPackage__parseLayers(this, element, skin.get(), *states, CButtonSkin::StateCount);
    if (set) set->addSkin(skin.get());
    return PT<IButtonSkin>(skin);
}

PT<IFieldSkin> CSkinPackage::parseFieldSkin(CSkinSet* set, TiXmlElement* element) {
    P<CFieldSkin> skin = newSkin<CFieldSkin>(this, set, element);
    int number = 0;
    // A field skin has no states, so its layers are added directly and in document order. They
    // need no "states" or "transitions", which CSkinPackage__parseLayers() would demand.
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        P<ILayer> layer = parseLayer(child, number);
        if (!layer) continue;
        skin->addLayer(layer.get());
        ++number;
    }
    if (set) set->addSkin(skin.get());
    return PT<IFieldSkin>(skin);
}

PT<ICheckBoxSkin> CSkinPackage::parseCheckBoxSkin(CSkinSet* set, TiXmlElement* element, CStateNameTable const* states) {
    CStateNameTable own;
    if (!states) {
        checkTable(own);
        states = &own;
    }
    P<CCheckBoxSkin> skin = newSkin<CCheckBoxSkin>(this, set, element);
    CSkinPackage__parseLayers(this, element, skin.get(), *states, CCheckBoxSkin::StateCount);
    if (set) set->addSkin(skin.get());
    return PT<ICheckBoxSkin>(skin);
}

PT<ISelectFieldSkin> CSkinPackage::parseSelectFieldSkin(CSkinSet* set, TiXmlElement* element,
                                                        CStateNameTable const* states) {
    CStateNameTable own;
    if (!states) {
        // Select fields use the eight state names of the check box, so
        // ISelectFieldSkin::StateCount has to cover 0 to 7 for the flags to be indexed within
        // range.
        checkTable(own);
        states = &own;
    }
    P<CSelectFieldSkin> skin = newSkin<CSelectFieldSkin>(this, set, element);
    CSkinPackage__parseLayers(this, element, skin.get(), *states, ISelectFieldSkin::StateCount);
    if (set) set->addSkin(skin.get());
    return PT<ISelectFieldSkin>(skin);
}

PT<IActiveFieldSkin> CSkinPackage::parseActiveFieldSkin(CSkinSet* set, TiXmlElement* element) {
    CStateNameTable states;
    activeFieldTable(states);
    P<CActiveFieldSkin> skin = newSkin<CActiveFieldSkin>(this, set, element);
    CSkinPackage__parseLayers(this, element, skin.get(), states, CActiveFieldSkin::StateCount);
    if (set) set->addSkin(skin.get());
    return PT<IActiveFieldSkin>(skin);
}

PT<ITabSkin> CSkinPackage::parseTabSkin(CSkinSet* set, TiXmlElement* element) {
    CStateNameTable states;
    tabTable(states);
    P<CTabSkin> skin = newSkin<CTabSkin>(this, set, element);
    // The margins may stand anywhere among the layers, as they are looked up by name and the layer
    // loop passes over them. A second element of the same name has no effect.
    if (TiXmlElement* core = element->FirstChildElement("coremargins")) {
        skin->setCoreMargins(parseDynamicMargins(core));
    }
    if (TiXmlElement* overlap = element->FirstChildElement("overlapmargins")) {
        skin->setOverlapMargins(parseDynamicMargins(overlap));
    }
    CSkinPackage__parseLayers(this, element, skin.get(), states, ITabSkin::StateCount);
    if (set) set->addSkin(skin.get());
    return PT<ITabSkin>(skin);
}

PT<ISliderBarSkin> CSkinPackage::parseSliderBarSkin(CSkinSet* set, TiXmlElement* element) {
    CStateNameTable states;
    sliderTable(states);
    P<CSliderBarSkin> skin = newSkin<CSliderBarSkin>(this, set, element);
    if (TiXmlElement* child = element->FirstChildElement("sliderareamargins")) {
        skin->setSliderAreaMargins(parseDynamicMargins(child));
    }
    if (TiXmlElement* child = element->FirstChildElement("slider")) {
        // A part is read with a null set, so it is not filed under an id, and with the slider
        // names, so "drag" is accepted in it and "down" is not. The temporary P holds the new skin
        // until the setter returns.
        skin->setSliderSkin(P<IButtonSkin>(parseButtonSkin(nullptr, child, &states)).get());
    }
    if (TiXmlElement* child = element->FirstChildElement("tickmarkareamargins")) {
        skin->setTickMarkAreaMargins(parseDynamicMargins(child));
    }
    if (TiXmlElement* child = element->FirstChildElement("tickmark")) {
        skin->setTickMarkSkin(P<IButtonSkin>(parseButtonSkin(nullptr, child, &states)).get());
    }
    TiXmlElement* background = element->FirstChildElement("background");
    // The background is the one part that must be there; for any other absent part the setter is
    // not called and the skin keeps its default.
    if (!background) throwMissingElementError(element, "background");
    skin->setBackgroundSkin(P<IButtonSkin>(parseButtonSkin(nullptr, background, &states)).get());
    if (TiXmlElement* child = element->FirstChildElement("staticfiller")) {
        skin->setStaticFillerSkin(P<IButtonSkin>(parseButtonSkin(nullptr, child, &states)).get());
    }
    if (TiXmlElement* child = element->FirstChildElement("scalingfiller")) {
        skin->setScalingFillerSkin(P<IButtonSkin>(parseButtonSkin(nullptr, child, &states)).get());
    }
    if (set) set->addSkin(skin.get());
    return PT<ISliderBarSkin>(skin);
}

PT<ITabViewSkin> CSkinPackage::parseTabViewSkin(CSkinSet* set, TiXmlElement* element) {
    P<CTabViewSkin> skin = newSkin<CTabViewSkin>(this, set, element);

    TiXmlElement* tabArea = element->FirstChildElement("tabarea");
    if (!tabArea) throwMissingElementError(element, "tabarea");
    // Tested first because parseTabPlacementAttribute() throws for an absent attribute, while here
    // absence leaves the skin's default placement.
    if (hasAttribute(tabArea, "placement")) {
        skin->setTabAreaPlacement(parseTabPlacementAttribute(tabArea, "placement"));
    }
    if (hasAttribute(tabArea, "tabalign")) skin->setTabAlign(parseTabAlignAttribute(tabArea, "tabalign"));
    if (TiXmlElement* margins = tabArea->FirstChildElement("margins")) {
        skin->setTabAreaMargins(parseMargins(margins));
    }
    TiXmlElement* tabBackground = tabArea->FirstChildElement("background");
    if (!tabBackground) throwMissingElementError(tabArea, "background");
    skin->setTabAreaBackgroundSkin(P<IActiveFieldSkin>(parseActiveFieldSkin(nullptr, tabBackground)).get());

    TiXmlElement* contentArea = element->FirstChildElement("contentarea");
    if (!contentArea) throwMissingElementError(element, "contentarea");
    TiXmlElement* contentBackground = contentArea->FirstChildElement("background");
    if (!contentBackground) throwMissingElementError(contentArea, "background");
    skin->setContentAreaBackgroundSkin(P<IActiveFieldSkin>(parseActiveFieldSkin(nullptr, contentBackground)).get());
    if (TiXmlElement* margins = contentArea->FirstChildElement("margins")) {
        skin->setContentAreaMargins(parseMargins(margins));
    }

    for (TiXmlElement* tab = element->FirstChildElement("tab"); tab; tab = tab->NextSiblingElement("tab")) {
        P<ITabSkin> tabSkin = parseTabSkin(nullptr, tab);
        char const* ids = tab->Attribute("tabids");
        // The same tab skin object is entered under each listed id. Without "tabids" the empty
        // text gives one empty entry, so the skin is entered once under the empty id.
        for (std::string const& id : listEntries(ids ? ids : "")) skin->addTabSkin(fromUTF8String(id), tabSkin.get());
    }
    if (set) set->addSkin(skin.get());
    return PT<ITabViewSkin>(skin);
}

void CSkinPackage::parseObjectPos(CSkinSet* set, TiXmlElement* element) {
    String const id = attributeText(element, "id");
    if (id->isNull()) throwMissingAttributeError(element, "id");
    CPoint existing;
    // The point is there just to receive a value; the result of the call tells whether the id is
    // taken.
    if (set->getObjectPosition(id, existing)) throwObjectAlreadyDefinedError(element, id);
    int const x = parseIntAttribute(element, "x");
    int const y = parseIntAttribute(element, "y");
    set->addObjectPosition(id, CPoint(x, y));
}

int CSkinPackage::parseTabPlacementAttribute(TiXmlElement* element, char const* name) {
    char const* value = element->Attribute(name);
    if (!value) throwMissingAttributeError(element, name);
    // The position in this array is the result, "left" 0, "top" 1, "right" 2 and "bottom" 3, so
    // the order must not change. The comparison needs the exact case.
    static char const* const keywords[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        if (std::string(value) == keywords[i]) return i;
    }
    throwInvalidAttributeError(element, name);
}

int CSkinPackage::parseTabAlignAttribute(TiXmlElement* element, char const* name) {
    // Alignment has the same four words and numbers as placement, so "right" gives 2 for both.
    return parseTabPlacementAttribute(element, name);
}

PT<ILayer> CSkinPackage::parseLayer(TiXmlElement* element, int layerNumber) {
    if (named(element, "animlayer")) return parseAnimLayer(element, layerNumber);
    if (named(element, "textlayer")) return parseTextLayer(element, layerNumber);
    // Null tells the callers that the element is no layer, and they skip it instead of failing.
    return PT<ILayer>();
}

PT<ILayer> CSkinPackage::parseAnimLayer(TiXmlElement* element, int layerNumber) {
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(layerNumber);
    bool hasFile = false;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (parseCommonLayerElement(child, layer.get())) continue;
        if (namedNoCase(child, "file")) {
            hasFile = true;
            String const uri = attributeText(child, "uri");
            String const property = attributeText(child, "uriprop");
            // An empty "uri" counts as absent. When both attributes are filled, "uri" wins and the
            // property name is not used.
            bool const noURI = uri->isNull() || uri->isEmpty();
            if (noURI && (property->isNull() || property->isEmpty())) {
                throwMissingAttributeError(child, "uri/uriprop");
            }
            if (!noURI) {
                P<CURI> parsed;
                // A text that is no valid URI is reported as a bad attribute of this element. The
                // animation is fetched after the try block, so a failure there is not mistaken for
                // a malformed "uri".
                try {
                    parsed = newObj<CURI>(uri);
                } catch (CException const&) {
                    throwInvalidAttributeError(child, "uri");
                }
                P<IAnimation> animation = m_animationCache->getAnimation(*parsed);
                layer->setFixedAnimation(animation.get());
            } else {
                // The animation is not chosen yet in this case, so the layer gets the cache and
                // the property name in place of a loaded animation.
                layer->setAnimationCache(m_animationCache.get());
                layer->setAnimationPropertyName(property);
            }
        } else if (namedNoCase(child, "scalemargins")) {
            layer->setScaleMargins(parseMargins(child));
        } else if (namedNoCase(child, "noscale")) {
            layer->setScalingEnabled(false);
        } else if (namedNoCase(child, "minsize")) {
            // A side that is not given becomes -1, which keeps it apart from a written 0: a width
            // of 40 alone gives 40 by -1.
            int const width = hasAttribute(child, "width") ? parseIntAttribute(child, "width") : -1;
            int const height = hasAttribute(child, "height") ? parseIntAttribute(child, "height") : -1;
            layer->setMinSize(CSize(width, height));
        } else if (namedNoCase(child, "contentalign")) {
            // Each axis is set by itself, so giving one leaves the layer's default for the other.
            if (hasAttribute(child, "halign")) layer->setHorzAlign(parseDoubleAttribute(child, "halign"));
            if (hasAttribute(child, "valign")) layer->setVertAlign(parseDoubleAttribute(child, "valign"));
        }
    }
    // Tested after the loop because the file element may stand anywhere among the children.
    if (!hasFile) throwMissingElementError(element, "file");
    return PT<ILayer>(layer);
}

PT<ILayer> CSkinPackage::parseTextLayer(TiXmlElement* element, int layerNumber) {
    P<CTextLayer> layer = newObj<CTextLayer>(layerNumber);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (parseCommonLayerElement(child, layer.get())) continue;
        if (namedNoCase(child, "font")) {
            P<IFont> font = parseFont(child);
            layer->setFont(font.get());
            // The colour is written on the font element but belongs to the layer; the font is
            // created without it.
            if (hasAttribute(child, "color")) layer->setTextColor(parseColorAttribute(child, "color"));
        } else if (namedNoCase(child, "halo")) {
            // The element's presence turns the halo on; without a colour the layer keeps the one
            // it has.
            layer->setHaloEnabled(true);
            if (hasAttribute(child, "color")) layer->setHaloColor(parseColorAttribute(child, "color"));
        } else if (namedNoCase(child, "shadow")) {
            if (hasAttribute(child, "color")) layer->setShadowColor(parseColorAttribute(child, "color"));
            // An absent offset is 1, so an "xoffset" of 3 alone puts the shadow at 3, 1.
            int const x = hasAttribute(child, "xoffset") ? parseIntAttribute(child, "xoffset") : 1;
            int const y = hasAttribute(child, "yoffset") ? parseIntAttribute(child, "yoffset") : 1;
            layer->setRelativeShadowPosition(CPoint(x, y));
        } else if (namedNoCase(child, "contentalign")) {
            if (hasAttribute(child, "halign")) layer->setHorzAlign(parseDoubleAttribute(child, "halign"));
            if (hasAttribute(child, "valign")) layer->setVertAlign(parseDoubleAttribute(child, "valign"));
        } else if (namedNoCase(child, "multiline")) {
            layer->setMultiLineEnabled(true);
            if (hasAttribute(child, "linespacing")) {
                layer->setLineSpacing(parseDoubleAttribute(child, "linespacing"));
            }
        }
    }
    return PT<ILayer>(layer);
}

bool CSkinPackage::parseCommonLayerElement(TiXmlElement* child, CLayer* layer) {
    // True tells the caller that the element has been used, so it goes on to the next child
    // without trying its own names.
    if (namedNoCase(child, "opacity")) {
        layer->setOpacity(parseDoubleAttribute(child, "value"));
        return true;
    }
    if (namedNoCase(child, "contentmargins")) {
        layer->setContentMargins(parseDynamicMargins(child));
        return true;
    }
    return false;
}

PT<IFont> CSkinPackage::parseFont(TiXmlElement* element) {
    String name = attributeText(element, "name");
    // Three values: 1 and 0 for a written true and false, -1 when the description leaves the
    // choice open.
    int const antiAlias = hasAttribute(element, "antialias") ? (parseBoolAttribute(element, "antialias") ? 1 : 0) : -1;
    auto flag = [&](char const* attribute) {
        // Unlike "antialias", an absent attribute means the same as false here.
        return hasAttribute(element, attribute) && parseBoolAttribute(element, attribute);
    };
    bool const bold = flag("bold");
    bool const italics = flag("italics");
    bool const underline = flag("underline");
    bool const strikeout = flag("strikeout");
    int size = hasAttribute(element, "size") ? parseIntAttribute(element, "size") : 0;

    bool const defaultName = name->isNull() || name->isEmpty();
    // The default font fills in just what is missing: a font with a name but no size keeps its
    // name and takes the default font's height. A written size of 0 counts as missing.
    if (defaultName || size == 0) {
        P<IWindowSystem> system = IWindowSystem::getGlobalInstance();
        P<IFont> font = system ? P<IFont>(system->getDefaultFont()) : P<IFont>();
        if (font) {
            if (defaultName) name = font->getName();
            if (size == 0) size = font->getHeight();
        }
    }
    // Reached with a null name when there is no window system or no default font; the factory then
    // gets an empty name, and size stays 0 if none was given.
    if (name->isNull()) name = String("");
    // One bit per style, so bold with underline gives 1 | 4 = 5.
    int const style = (bold ? 1 : 0) | (italics ? 2 : 0) | (underline ? 4 : 0) | (strikeout ? 8 : 0);
    P<IFontFactory> factory = IFontFactory::getGlobalInstance();
    return factory->createFont(name, size, style, antiAlias, nil);
}

CMargins CSkinPackage::parseMargins(TiXmlElement* element) {
    // A side without an attribute keeps the value a default CMargins has.
    CMargins margins;
    if (hasAttribute(element, "left")) margins.left = parseIntAttribute(element, "left");
    if (hasAttribute(element, "top")) margins.top = parseIntAttribute(element, "top");
    if (hasAttribute(element, "right")) margins.right = parseIntAttribute(element, "right");
    if (hasAttribute(element, "bottom")) margins.bottom = parseIntAttribute(element, "bottom");
    return margins;
}

CDynamicMargins CSkinPackage::parseDynamicMargins(TiXmlElement* element) {
    CDynamicMargins margins;
    // Assigns the base part alone, so the four factors keep the 0.0 of the constructor until an
    // attribute below replaces them.
    static_cast<CMargins&>(margins) = parseMargins(element);
    if (hasAttribute(element, "leftfactor")) margins.leftFactor = parseDoubleAttribute(element, "leftfactor");
    if (hasAttribute(element, "topfactor")) margins.topFactor = parseDoubleAttribute(element, "topfactor");
    if (hasAttribute(element, "rightfactor")) margins.rightFactor = parseDoubleAttribute(element, "rightfactor");
    if (hasAttribute(element, "bottomfactor")) margins.bottomFactor = parseDoubleAttribute(element, "bottomfactor");
    return margins;
}

int CSkinPackage::parseState(String const& name, CStateNameTable const& states) {
    // The two special results are negative to stay apart from state numbers: -1 stands for every
    // state, and -2 for an unknown name, which the callers turn into an attribute error.
    if (name->equals(*String("*"), 0, -1)) return -1;
    int const* state = states.find(name);
    return state ? *state : -2;
}

}  // namespace skin
}  // namespace gui
}  // namespace zuvo
