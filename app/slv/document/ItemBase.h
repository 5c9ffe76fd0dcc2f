// One printable part: a page of graphic elements and the item format that
// gives its kind and size. Base of the project, template and theme items.
#ifndef SLV_DOCUMENT_ITEMBASE_H
#define SLV_DOCUMENT_ITEMBASE_H

#include "slv/Enumerations.h"
#include "zuvo/core/Object.h"

class wxXmlNode;

namespace graphics {
class CGraphicDocument;
class IResourceInputStore;
class IResourceOutputStore;
} // namespace graphics

namespace slv {

class CSheetItemFormat;

class CItemBase : public zuvo::CObject {
public:
    CItemBase();
    ~CItemBase() override;

    // The same document object for the item's whole life; never null.
    zuvo::P<graphics::CGraphicDocument> GetGraphicDocument() const;
    // Null until the first SetFormat.
    zuvo::P<CSheetItemFormat> GetFormat() const;
    // These two need a format.
    ItemType GetType() const;
    bool GetFolded() const;

    // Removes the elements; the format and the content box stay.
    virtual void Clear();
    // Keeps the very object (not a copy) and sets the document's content box
    // to the format's size; the elements stay where they are.
    virtual void SetFormat(CSheetItemFormat* format);
    // Appends "graphic-document" as the node's last child.
    virtual void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store);
    // Reads the document from the first "graphic-document" child (any case)
    // unless skipDocument; without such a child the document stays as it is.
    virtual void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store, bool skipDocument);

protected:
    zuvo::P<CSheetItemFormat> m_format;

private:
    zuvo::P<graphics::CGraphicDocument> m_document;
};

} // namespace slv

#endif
