/*
 * Default ways for stores that handle only buffers and bitmaps: each turns a document or picture
 * into the simpler form, or back, and calls the store's own AddRichText, AddBitmap or
 * GetBitmapEntry.
 */
#include "graphics/storage/ResourceStore.h"

#include <memory>

#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/pictures/Picture.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"

namespace graphics {

void IResourceOutputStore::AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) {
    std::unique_ptr<wxRichTextBuffer> buffer(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    LoadRichTextXML(*buffer, document.data(), document.size());
    AddRichText(node, name, buffer.get());
}

void IResourceOutputStore::AddPicture(wxXmlNode* node, wxString const& name, PictureRef const& picture,
                                      wxFileName const& file) {
    if (!picture || !picture->Decodes()) return;
    wxBitmap bitmap = picture->GetBitmap();
    if (bitmap.IsOk()) AddBitmap(node, name, &bitmap, file);
}

PictureRef IResourceInputStore::GetPicture(wxXmlNode* node, wxString const& name, wxFileName const& file) {
    // GetBitmapEntry may clear the file name it is given, so it gets a copy and the caller's stays
    // as it was.
    wxFileName probe = file;
    std::unique_ptr<wxBitmap> bitmap(GetBitmapEntry(node, name, probe));
    return bitmap && bitmap->IsOk() ? CPicture::OfBitmap(*bitmap) : nullptr;
}

} // namespace graphics
