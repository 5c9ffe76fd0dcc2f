#include "graphics/model/GraphicText.h"

#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/model/Matrix.h"
#include "graphics/model/ResourceStore.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/PaintAdapter.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

wxString const attachmentName = "attachment-richtextbuffer";

} // namespace

CGraphicText::CGraphicText() : m_richText(nullptr), m_overflow(false) {
    SetEnabled(true);
    SetEditable(true);
}

CGraphicText::~CGraphicText() {
    delete m_richText;
}

void CGraphicText::ReplaceBuffer(wxRichTextBuffer* buffer) {
    if (buffer == m_richText) return;
    delete m_richText;
    m_richText = buffer;
}

wxString CGraphicText::GetName() const {
    return m_richText != nullptr ? GetRawText() : CGraphicElement::GetName();
}

void CGraphicText::SetSize(SSize size) {
    CGraphicElement::SetSize(size);
    if (m_richText != nullptr) m_richText->Invalidate(wxRICHTEXT_ALL);
}

bool CGraphicText::IsEmpty() const {
    return m_richText == nullptr;
}

void CGraphicText::SetToolTip(wxString const& toolTip) {
    m_ownToolTip = toolTip;
    CGraphicElement::SetToolTip(toolTip);
}

wxString CGraphicText::GetToolTip() const {
    if (!m_ownToolTip.empty()) return m_ownToolTip;
    if (GetEditable()) return wxutil::_wx("graphics.CGraphicText.ClickToEditText", "Double click to edit text");
    return wxString();
}

void CGraphicText::SetRawText(wxString const& text, bool bold) {
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr);
    // Begun and never ended, so that the inserted text is bold.
    if (bold) buffer->BeginBold();
    // Inserting nothing would add a second paragraph.
    if (!text.empty()) buffer->InsertTextWithUndo(0, text, nullptr, 0);
    ReplaceBuffer(buffer);
}

void CGraphicText::SetRichTextBuffer(wxRichTextBuffer const& source) {
    // Copied first: the source may be this element's own buffer.
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(&source);
    buffer->Invalidate(wxRICHTEXT_ALL);
    ReplaceBuffer(buffer);
}

wxString CGraphicText::GetRawText() const {
    if (m_richText == nullptr) return wxString();
    wxString text = m_richText->GetText();
    text.Replace("\n", " ");
    return text;
}

void CGraphicText::Clear() {
    ReplaceBuffer(nullptr);
    SetName(wxString());
}

void CGraphicText::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    CGraphicText* other = zuvo::tryCast<CGraphicText>(static_cast<zuvo::IBase*>(source));
    if (other != nullptr && other->m_richText != nullptr) SetRichTextBuffer(*other->m_richText);
}

void CGraphicText::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    if (m_richText != nullptr) store.AddRichText(node, attachmentName, m_richText);
}

void CGraphicText::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    ReplaceBuffer(store.GetRichTextEntry(node, attachmentName));
}

void CGraphicText::GetLayoutFactors(SViewContext const& context, double& fx, double& fy) {
    fx = fy = 1;
    if (context.units == GraphicUnitsMillimetres && context.dc != nullptr) {
        wxSize ppi = context.dc->GetPPI();
        fx = ppi.x / 25.4;
        fy = ppi.y / 25.4;
    } else if (context.units == GraphicUnitsPixels) {
        fx = fy = context.zoom;
    }
}

void CGraphicText::PaintTo(SViewContext const&) {}

} // namespace graphics
