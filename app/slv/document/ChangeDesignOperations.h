// The undoable operations of the page editor that put a template's or a
// theme's design onto one item's page. Each Do keeps the page's elements as
// they were (shared) and copies of the state of those the apply leaves on the
// page; undo puts those very objects back with their former state, gives the
// item back the theme it had and keeps nothing of them any longer.
#ifndef SLV_DOCUMENT_CHANGEDESIGNOPERATIONS_H
#define SLV_DOCUMENT_CHANGEDESIGNOPERATIONS_H

#include <vector>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/undo/Operation.h"
#include "slv/document/Item.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"

namespace slv {

class CContent;

// What the two operations share: the item, the content, the page as it was
// and the status window around the load.
class COperationChangeDesign : public graphics::components::COperationElement {
public:
    COperationChangeDesign(graphics::CGraphicDocument* document, wxString const& name);
    ~COperationChangeDesign() override;

    void SetItem(CItem* item);
    zuvo::PT<CItem> GetItem() const;
    void SetContent(CContent* content);
    zuvo::PT<CContent> GetContent() const;

    // Applies the design; false when nothing fits or loading failed (then
    // the failure is logged and shown). A status window shows how far the
    // apply is meanwhile and the windows stay drawn; it is gone on return.
    bool Do() override;
    // The page's former elements, with their former state, and the item's
    // former theme.
    bool Undo() override;

protected:
    // The status text, the message when nothing fits and the apply step.
    virtual wxString GetStatusText() = 0;
    virtual wxString GetNothingFitsText() = 0;
    // True when a fitting, non-empty design item was applied; told how far.
    virtual bool LoadAndApply(CSheetItemFormat* format, CItem::Progress const& progress) = 0;

    zuvo::P<CItem> m_item;
    zuvo::P<CContent> m_content;

private:
    // Keeps the page's elements and the state of those that stay.
    void Capture();
    void Release();

    // The page's elements before the last Do, while it is not undone.
    std::vector<zuvo::P<graphics::CGraphicElement>> m_before;
    // Copies of their state, in the same order; null where the apply took
    // the element away.
    std::vector<zuvo::P<graphics::CGraphicElement>> m_beforeState;
    // The theme the item had before the last Do.
    zuvo::P<CTheme> m_formerTheme;
};

class COperationChangeTemplate : public COperationChangeDesign {
public:
    COperationChangeTemplate(graphics::CGraphicDocument* document, wxString const& name);
    ~COperationChangeTemplate() override;

    void SetTemplate(CTemplate* tpl);
    zuvo::PT<CTemplate> GetTemplate() const;

protected:
    wxString GetStatusText() override;
    wxString GetNothingFitsText() override;
    bool LoadAndApply(CSheetItemFormat* format, CItem::Progress const& progress) override;

private:
    zuvo::P<CTemplate> m_template;
};

class COperationChangeTheme : public COperationChangeDesign {
public:
    COperationChangeTheme(graphics::CGraphicDocument* document, wxString const& name);
    ~COperationChangeTheme() override;

    void SetTheme(CTheme* theme);
    zuvo::PT<CTheme> GetTheme() const;

protected:
    wxString GetStatusText() override;
    wxString GetNothingFitsText() override;
    bool LoadAndApply(CSheetItemFormat* format, CItem::Progress const& progress) override;

private:
    zuvo::P<CTheme> m_theme;
};

} // namespace slv

#endif
