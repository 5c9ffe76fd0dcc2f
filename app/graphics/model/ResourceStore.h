// Stores that keep the images and rich texts of elements beside or inside
// their XML. Writers hand a bitmap or a rich text with the node and an entry
// name to an output store; readers ask an input store for the entry again.
// How an entry is laid out inside the node is the store's own business.
#ifndef GRAPHICS_MODEL_RESOURCESTORE_H
#define GRAPHICS_MODEL_RESOURCESTORE_H

#include "zuvo/Object.h"

class wxBitmap;
class wxFileName;
class wxRichTextBuffer;
class wxString;
class wxXmlNode;

namespace graphics {

class IResourceStore : public virtual zuvo::IBase {};

// Stores never throw.
class IResourceOutputStore : public virtual IResourceStore {
public:
    virtual void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) = 0;
    // file: where the bitmap was loaded from, empty when nowhere.
    virtual void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) = 0;
};

// Results are new objects owned by the caller, null when there is no such
// entry or it cannot be decoded. file goes in holding the file the caller
// remembers for the image and comes out cleared when the bitmap was taken
// from the stored entry; a missing entry leaves it as it was.
class IResourceInputStore : public virtual IResourceStore {
public:
    virtual wxRichTextBuffer* GetRichTextEntry(wxXmlNode* node, wxString const& name) = 0;
    // imageType: a wxBitmapType (BMP 1, PNG 15, JPEG 17, any 50).
    virtual wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, int imageType, wxFileName& file) = 0;
    virtual wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) = 0;
};

} // namespace graphics

#endif
