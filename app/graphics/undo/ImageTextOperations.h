// The undoable changes of an element's content: a new picture for image
// elements and a new rich text for a text element. A bitmap handed over is
// copied (sharing its pixels), a picture shared (pictures never change), a
// buffer copied: the operation owns and frees its own.
#ifndef GRAPHICS_UNDO_IMAGETEXTOPERATIONS_H
#define GRAPHICS_UNDO_IMAGETEXTOPERATIONS_H

#include <memory>

#include <wx/filename.h>

#include "graphics/pictures/Picture.h"
#include "graphics/undo/Operation.h"

class wxBitmap;
class wxRichTextBuffer;

namespace graphics::components {

// Gives every element of the list, each an image, the new bitmap, name and
// file name; undo puts back the old ones, and an image that had no bitmap is
// left without one. Elements of another kind throw zuvo::CCastError, after the
// ones before them (and the offending element's name) were changed.
class COperationImageChangeBitmap : public COperationElement {
public:
    COperationImageChangeBitmap(CGraphicDocument* document, wxString const& name);
    ~COperationImageChangeBitmap() override;

    // Keep a copy (sharing the picture data) in place of the one held so far.
    void SetOldBitmap(wxBitmap const& bitmap);
    // The picture the image had (also one that does not decode), restored
    // as it is.
    void SetOldPicture(PictureRef const& picture) { m_oldPicture = picture; }
    // A copy, and the one picture of it that every Do gives.
    void SetNewBitmap(wxBitmap const& bitmap);
    // The picture every Do gives, shared (the bitmap dropped).
    void SetNewPicture(PictureRef const& picture);
    // The operation's own copy; null when none was set (or a picture was).
    wxBitmap const* GetNewBitmap() const { return m_newBitmap.get(); }
    void SetOldName(wxString const& name) { m_oldName = name; }
    void SetNewName(wxString const& name) { m_newName = name; }
    void SetOldFilename(wxFileName const& file) { m_oldFilename = file; }
    void SetNewFilename(wxFileName const& file) { m_newFilename = file; }

    // False, changing nothing, while no new bitmap or picture is set.
    bool Do() override;
    bool Undo() override;

private:
    PictureRef m_oldPicture;
    std::unique_ptr<wxBitmap> m_newBitmap;
    PictureRef m_newPicture;
    wxString m_oldName;
    wxString m_newName;
    wxFileName m_oldFilename;
    wxFileName m_newFilename;
};

// Gives the first element of the list, a text, the new rich text. The text it
// had before the first Do that found one is kept, and every undo goes back to
// it; a text element that had none is cleared by the undo (no text, no name).
// An element of another kind throws zuvo::CCastError.
class COperationSetRichTextBuffer : public COperationElement {
public:
    COperationSetRichTextBuffer(CGraphicDocument* document, wxString const& name);
    ~COperationSetRichTextBuffer() override;

    // Keeps a copy made by the skin manager as the text to apply.
    void SetRichTextBuffer(wxRichTextBuffer const& buffer);
    // The operation's own copy; null before SetRichTextBuffer.
    wxRichTextBuffer* GetRichTextBuffer() const { return m_newBuffer.get(); }

    // False, changing nothing, without a new text or without an element.
    bool Do() override;
    // Changes nothing without an element.
    bool Undo() override;

private:
    std::unique_ptr<wxRichTextBuffer> m_newBuffer;
    std::unique_ptr<wxRichTextBuffer> m_oldBuffer;
};

} // namespace graphics::components

#endif
