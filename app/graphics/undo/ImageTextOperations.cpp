#include "graphics/undo/ImageTextOperations.h"

#include <wx/bitmap.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/render/SkinManager.h"

namespace graphics::components {

namespace {

// A copy owned by the caller, made by the skin manager in the skin's style.
std::unique_ptr<wxRichTextBuffer> CopyRichText(wxRichTextBuffer const& source) {
    return std::unique_ptr<wxRichTextBuffer>(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(&source));
}

} // namespace

// ------------------------------------------------------------------ image

COperationImageChangeBitmap::COperationImageChangeBitmap(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationImageChangeBitmap::~COperationImageChangeBitmap() = default;

void COperationImageChangeBitmap::SetOldBitmap(wxBitmap const& bitmap) {
    m_oldPicture = CPicture::OfBitmap(bitmap);
}

void COperationImageChangeBitmap::SetNewBitmap(wxBitmap const& bitmap) {
    m_newBitmap.reset(new wxBitmap(bitmap));
    m_newPicture = CPicture::OfBitmap(*m_newBitmap);
}

void COperationImageChangeBitmap::SetNewPicture(PictureRef const& picture) {
    m_newBitmap.reset();
    m_newPicture = picture;
}

bool COperationImageChangeBitmap::Do() {
    if (!m_newPicture) return false;
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        element->SetName(m_newName);
        CGraphicImage* image = zuvo::cast<CGraphicImage>(element.get());
        image->SetFilename(m_newFilename);
        image->SetPicture(m_newPicture);
    }
    return true;
}

bool COperationImageChangeBitmap::Undo() {
    for (zuvo::P<CGraphicElement> const& element : m_elements) {
        CGraphicImage* image = zuvo::cast<CGraphicImage>(element.get());
        // Clear also drops the file name, which is set again below.
        if (m_oldPicture) image->SetPicture(m_oldPicture);
        else image->Clear();
        image->SetName(m_oldName);
        image->SetFilename(m_oldFilename);
    }
    return true;
}

// ------------------------------------------------------------------ rich text

COperationSetRichTextBuffer::COperationSetRichTextBuffer(CGraphicDocument* document, wxString const& name)
    : COperationElement(document, name) {}

COperationSetRichTextBuffer::~COperationSetRichTextBuffer() = default;

void COperationSetRichTextBuffer::SetRichTextBuffer(wxRichTextBuffer const& buffer) {
    m_newBuffer = CopyRichText(buffer);
}

bool COperationSetRichTextBuffer::Do() {
    if (!m_newBuffer || m_elements.empty()) return false;
    CGraphicText* text = zuvo::cast<CGraphicText>(m_elements.front().get());
    // Taken once: a redo neither replaces nor repeats it.
    if (text->GetRichTextBuffer() != nullptr && !m_oldBuffer) m_oldBuffer = CopyRichText(*text->GetRichTextBuffer());
    text->SetRichTextBuffer(*m_newBuffer);
    return true;
}

bool COperationSetRichTextBuffer::Undo() {
    if (m_elements.empty()) return true;
    CGraphicText* text = zuvo::cast<CGraphicText>(m_elements.front().get());
    if (m_oldBuffer) {
        text->SetRichTextBuffer(*m_oldBuffer);
    } else {
        text->Clear();
    }
    return true;
}

} // namespace graphics::components
