// A read skin package: its skin sets by id.
#ifndef ZUVO_GUI_SKIN_SKINPACKAGE_H
#define ZUVO_GUI_SKIN_SKINPACKAGE_H

#include "zuvo/services/Math.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/skin/Layer.h"
#include "zuvo/gui/skin/SkinPackageBase.h"

class TiXmlDocument;
class TiXmlElement;

namespace zuvo {
namespace gui {

class CAnimationCache;
class IFont;

namespace skin {

class CLayer;
class CSkinSet;
class IButtonSkin;
class IActiveFieldSkin;
class ICheckBoxSkin;
class IFieldSkin;
class ISelectFieldSkin;
class ISkinPackageInfo;
class ISkinSet;
class ISliderBarSkin;
class ITabSkin;
class ITabViewSkin;

class ZUVO_API ISkinPackage : public virtual IBase {
public:
    // The header the package was loaded from.
    virtual PT<ISkinPackageInfo> getInfo() const = 0;
    // The skin set with exactly that id, or null.
    virtual PT<ISkinSet> getSkinSet(String const& id) const = 0;
};

// State names of a skin kind and their numbers.
typedef TSimpleHashTable<String, int> CStateNameTable;

// Reads the body of a package folder's "skin.xml": skin sets with their
// skins, layers and window positions. Filled once by init, read-only after.
// Every failure ends the reading with the first error.
class ZUVO_API CSkinPackage : public CSkinPackageBase, public virtual ISkinPackage {
public:
    CSkinPackage();
    ~CSkinPackage() override;

    PT<ISkinPackageInfo> getInfo() const override;
    // The null string finds the set of the empty id.
    PT<ISkinSet> getSkinSet(String const& id) const override;

    // Reads "skin.xml" in the header's folder; throws on any failure.
    void init(ISkinPackageInfo const* info);

    // The readers init runs; each takes the element it reads.
    void parseXMLData(String const& text);
    void parseXMLDocument(TiXmlDocument* document);
    void parseSkinSet(TiXmlElement* element);
    // A null set: a sub-skin, filed nowhere and checked against nothing. A
    // null table: the kind's own.
    PT<IButtonSkin> parseButtonSkin(CSkinSet* set, TiXmlElement* element, CStateNameTable const* states);
    PT<IFieldSkin> parseFieldSkin(CSkinSet* set, TiXmlElement* element);
    PT<ICheckBoxSkin> parseCheckBoxSkin(CSkinSet* set, TiXmlElement* element, CStateNameTable const* states);
    PT<ISelectFieldSkin> parseSelectFieldSkin(CSkinSet* set, TiXmlElement* element,
                                              CStateNameTable const* states);
    PT<IActiveFieldSkin> parseActiveFieldSkin(CSkinSet* set, TiXmlElement* element);
    PT<ITabSkin> parseTabSkin(CSkinSet* set, TiXmlElement* element);
    PT<ISliderBarSkin> parseSliderBarSkin(CSkinSet* set, TiXmlElement* element);
    PT<ITabViewSkin> parseTabViewSkin(CSkinSet* set, TiXmlElement* element);
    void parseObjectPos(CSkinSet* set, TiXmlElement* element);
    // "left" 0, "top" 1, "right" 2, "bottom" 3.
    int parseTabPlacementAttribute(TiXmlElement* element, char const* name);
    int parseTabAlignAttribute(TiXmlElement* element, char const* name);

    // Layers: null for an element that is neither "animlayer" nor "textlayer".
    PT<ILayer> parseLayer(TiXmlElement* element, int layerNumber);
    PT<ILayer> parseAnimLayer(TiXmlElement* element, int layerNumber);
    PT<ILayer> parseTextLayer(TiXmlElement* element, int layerNumber);
    // True when the child was "opacity" or "contentmargins" (any case).
    bool parseCommonLayerElement(TiXmlElement* child, CLayer* layer);
    PT<IFont> parseFont(TiXmlElement* element);
    CMargins parseMargins(TiXmlElement* element);
    CDynamicMargins parseDynamicMargins(TiXmlElement* element);
    // The state's number; -1 for "*", -2 for a name not in the table.
    static int parseState(String const& name, CStateNameTable const& states);

private:
    P<ISkinPackageInfo> m_info;
    TSimpleHashTable<String, P<ISkinSet> > m_skinSets;
    P<CAnimationCache> m_animationCache;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
