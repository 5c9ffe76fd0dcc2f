/*
 * Embeds pictures and rich texts in XML nodes as Base64 CDATA and reads them back. Most writers
 * fill a memory stream and hand it to AddStreamAsBase64CDATA; for pictures they also set an
 * "extension" property, from which the readers choose the image type. While m_onlyEmbedIfNecessary
 * is set, a picture whose named file exists is not embedded, and the picture readers take a named
 * file instead of the entry. Decoded bytes belong to the CBase64Resources object, so a stream it
 * returns must not outlive it.
 */
#include "graphics/storage/Base64Resources.h"

#include <climits>
#include <memory>

#include <wx/bitmap.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include "graphics/pictures/Picture.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/Base64.h"
#include "graphics/storage/KeptXml.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/PictureOutput.h"

namespace graphics {

CBase64Resources::CBase64Resources() : m_onlyEmbedIfNecessary(false) {}

// The decoded buffers are released only here, because the memory streams made over them read them
// in place and do not own them.
CBase64Resources::~CBase64Resources() {
    for (unsigned char* buffer : m_decoded) miniCryptFree(buffer);
}

namespace {

// Image files larger than this are not read.
wxFileOffset const maxFileBytes = 256LL * 1024 * 1024;

// False for an empty, oversized or only partly read file; bytes may have been resized by then, so
// its content counts only on true. Log messages are suppressed, which makes the result the only
// sign of failure.
bool ReadFile(wxFileName const& name, std::vector<char>& bytes) {
    wxLogNull quiet;
    wxFFile file(name.GetFullPath(), "rbe");
    if (!file.IsOpened()) return false;
    wxFileOffset const length = file.Length();
    if (length <= 0 || length > maxFileBytes) return false;
    bytes.resize(static_cast<size_t>(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace

// True as soon as one part of the name is set, whether or not such a file exists; writers test
// existence separately.
bool CBase64Resources::NamesFile(wxFileName const& file) {
    return file.HasName() || file.HasExt() || !file.GetPath().empty() || file.IsAbsolute();
}

// Returns the new child so that the caller can set properties on it, or null where the data could
// not be encoded.
wxXmlNode* CBase64Resources::AddStreamAsBase64CDATA(wxXmlNode* node, wxString const& name,
                                                    wxMemoryOutputStream& stream) {
    wxXmlNode* entry = AddXmlChild(node, name);
    if (entry == nullptr) return nullptr;
    size_t const size = stream.GetLength();
    // The encoder takes its length as an int, so a larger size must be refused before the cast.
    if (size > static_cast<size_t>(INT_MAX)) return nullptr;
    std::vector<unsigned char> bytes(size);
    if (size > 0) stream.CopyTo(bytes.data(), size);
    // For an empty stream the vector's pointer may be null, which the encoder accepts together
    // with length 0.
    char* text = miniCryptBase64Encode(bytes.data(), static_cast<int>(size));
    if (text == nullptr) return nullptr;
    AddXmlCDATAChild(entry, wxString::FromAscii(text));
    miniCryptFree(text);
    return entry;
}

// The caller deletes the stream, but its bytes stay in m_decoded until this object is destroyed.
// Each call decodes anew and adds another buffer.
wxMemoryInputStream* CBase64Resources::GetStreamFromBase64CDATA(wxXmlNode* node, wxString const& name) {
    wxXmlNode* entry = FindXmlChild(node, name);
    if (entry == nullptr) return nullptr;
    wxString text = entry->GetNodeContent();
    // Only the end is trimmed; white space before or between the digits makes the decoder refuse
    // the text.
    text.Trim(true);
    if (text.empty()) return nullptr;
    // Characters outside ASCII become "_", which is no Base64 digit.
    unsigned char* bytes = nullptr;
    int length = 0;
    if (!miniCryptBase64Decode(bytes, length, text.ToAscii('_').data())) return nullptr;
    m_decoded.push_back(bytes);
    return new wxMemoryInputStream(bytes, static_cast<size_t>(length));
}

void CBase64Resources::AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) {
    // The document then relies on the file alone, and no entry is written.
    if (m_onlyEmbedIfNecessary && NamesFile(file) && file.FileExists()) return;
    if (bitmap == nullptr || !bitmap->IsOk()) return;
    wxImage image = bitmap->ConvertToImage();
    // JPEG can store neither a mask nor an alpha channel, so an image with either becomes PNG.
    bool const png = image.HasMask() || image.HasAlpha();
    wxMemoryOutputStream stream;
    {
        wxLogNull quiet;
        wxutil::SavePicture(image, stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
    }
    if (wxXmlNode* entry = AddStreamAsBase64CDATA(node, name, stream))
        SetXmlProperty(entry, "extension", png ? "png" : "jpg");
}

// Prefers the picture's own bytes, which costs no quality and no decoding. Otherwise the pixels
// are encoded anew, in a format chosen by what the picture came from.
void CBase64Resources::AddPicture(wxXmlNode* node, wxString const& name, PictureRef const& picture,
                                  wxFileName const& file) {
    if (!picture) return;
    if (m_onlyEmbedIfNecessary && NamesFile(file) && file.FileExists()) return;
    int const type = picture->GetType();
    // Stays null for a type that the readers have no extension for. A GIF, for instance, is then
    // not copied byte for byte but goes on to be stored as PNG.
    char const* extension = nullptr;
    if (type == wxBITMAP_TYPE_JPEG) extension = "jpg";
    else if (type == wxBITMAP_TYPE_PNG) extension = "png";
    else if (type == wxBITMAP_TYPE_BMP) extension = "bmp";
    std::vector<char> bytes;
    if (picture->HasBytes() && extension != nullptr) {
        // Embedded as the file's bytes are, whether they decode or not.
        if (!picture->ReadBytes(bytes)) return;
        wxMemoryOutputStream stream;
        stream.Write(bytes.data(), bytes.size());
        if (wxXmlNode* entry = AddStreamAsBase64CDATA(node, name, stream))
            SetXmlProperty(entry, "extension", extension);
        return;
    }
    if (!picture->Decodes()) return;
    // A picture without a type of its own is judged by its file's name. If that gives none either,
    // it counts as lossy and AddBitmap decides by transparency.
    int const source = type != 0 ? type : PictureTypeOfFileName(file);
    bool const lossless = source != 0 && source != wxBITMAP_TYPE_INVALID && source != wxBITMAP_TYPE_JPEG;
    wxBitmap bitmap = picture->GetBitmap();
    if (!bitmap.IsOk()) return;
    if (!lossless) {
        AddBitmap(node, name, &bitmap, file);
        return;
    }
    // New pixels from a lossless file stay lossless.
    wxMemoryOutputStream stream;
    {
        wxLogNull quiet;
        wxutil::SavePicture(bitmap.ConvertToImage(), stream, wxBITMAP_TYPE_PNG);
    }
    if (wxXmlNode* entry = AddStreamAsBase64CDATA(node, name, stream)) SetXmlProperty(entry, "extension", "png");
}

// No extension is set, as GetRichTextEntry does not ask for one.
void CBase64Resources::AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) {
    if (buffer == nullptr) return;
    wxMemoryOutputStream stream;
    SaveRichTextXML(*buffer, stream);
    AddStreamAsBase64CDATA(node, name, stream);
}

void CBase64Resources::AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) {
    wxMemoryOutputStream stream;
    stream.Write(document.data(), document.size());
    AddStreamAsBase64CDATA(node, name, stream);
}

// The caller owns the returned buffer. The stream is needed only while loading and is deleted on
// return.
wxRichTextBuffer* CBase64Resources::GetRichTextEntry(wxXmlNode* node, wxString const& name) {
    std::unique_ptr<wxMemoryInputStream> stream(GetStreamFromBase64CDATA(node, name));
    if (!stream) return nullptr;
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr);
    LoadRichTextXML(*buffer, *stream);
    // Marks the whole text as needing layout, so that it is laid out before its sizes are used.
    buffer->Invalidate(wxRICHTEXT_ALL);
    return buffer;
}

// The caller owns the bitmap. A named file is read with its type found from the content, and
// imageType applies only to embedded data.
wxBitmap* CBase64Resources::GetBitmapEntry(wxXmlNode* node, wxString const& name, int imageType, wxFileName& file) {
    if (m_onlyEmbedIfNecessary && NamesFile(file)) {
        // Read with the limits of the zip store: the name comes from the file.
        std::vector<char> bytes;
        if (!ReadFile(file, bytes)) return nullptr;
        wxImage image = CZipCatalogue::DecodeImage(bytes, wxBITMAP_TYPE_ANY);
        if (!image.IsOk()) return nullptr;
        return new wxBitmap(image);
    }
    std::unique_ptr<wxMemoryInputStream> stream(GetStreamFromBase64CDATA(node, name));
    if (!stream) return nullptr;
    // Tells the caller that the picture came from the document and no longer stands for a file.
    // This happens before decoding, so file is cleared even if the image turns out unreadable.
    file.Clear();
    std::vector<char> bytes(stream->GetLength());
    if (!bytes.empty()) stream->Read(bytes.data(), bytes.size());
    wxImage image = CZipCatalogue::DecodeImage(bytes, imageType);
    if (!image.IsOk()) return nullptr;
    return new wxBitmap(image);
}

// Fills the given node itself, where the other writers add a child to it. Reading and encoding
// come first, so a failure there leaves the node and its "name" attribute untouched.
void CBase64Resources::AddKeptEntry(wxXmlNode* node, KeptEntryRef const& entry) {
    if (node == nullptr || !entry) return;
    std::vector<char> bytes;
    if (!ReadKeptEntry(*entry, bytes) || bytes.size() > static_cast<size_t>(INT_MAX)) return;
    char* text = miniCryptBase64Encode(reinterpret_cast<unsigned char const*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    if (text == nullptr) return;
    node->DeleteAttribute("name");
    // The folders are cut off first so that a dot in one is not taken for an extension: "a.b/c"
    // gives none, "a.b/c.png" gives "png".
    wxString const file = entry->name.AfterLast('/');
    if (file.Contains(".")) SetXmlProperty(node, "extension", file.AfterLast('.'));
    AddXmlCDATAChild(node, wxString::FromAscii(text));
    miniCryptFree(text);
}

// Hands the bytes to CPicture as they are stored, without making a bitmap here. The vector is
// shared, so the picture can keep it after this returns.
PictureRef CBase64Resources::GetPicture(wxXmlNode* node, wxString const& name, wxFileName const& file) {
    auto bytes = std::make_shared<std::vector<char>>();
    if (m_onlyEmbedIfNecessary && NamesFile(file)) {
        // The named file, read with the limits of the zip store.
        if (!ReadFile(file, *bytes)) return nullptr;
        return CPicture::OfBytes(bytes);
    }
    wxXmlNode* entry = FindXmlChild(node, name);
    if (entry == nullptr) return nullptr;
    wxString extension;
    GetXmlProperty(entry, "extension", &extension);
    // Just these three extensions are accepted, in either case; a missing or different one, such
    // as "jpeg", ends in null before any data is decoded.
    int type = wxBITMAP_TYPE_INVALID;
    if (extension.IsSameAs("bmp", false)) type = wxBITMAP_TYPE_BMP;
    else if (extension.IsSameAs("jpg", false)) type = wxBITMAP_TYPE_JPEG;
    else if (extension.IsSameAs("png", false)) type = wxBITMAP_TYPE_PNG;
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    std::unique_ptr<wxMemoryInputStream> stream(GetStreamFromBase64CDATA(node, name));
    if (!stream) return nullptr;
    bytes->resize(stream->GetLength());
    if (!bytes->empty()) stream->Read(bytes->data(), bytes->size());
    return CPicture::OfBytes(bytes, type);
}

// Finds the image type from the entry's extension and leaves the reading to the overload that
// takes a type.
wxBitmap* CBase64Resources::GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) {
    // A named file needs no entry in the node, so this must come before the lookup that returns
    // null without one.
    if (m_onlyEmbedIfNecessary && NamesFile(file)) return GetBitmapEntry(node, name, wxBITMAP_TYPE_ANY, file);
    wxXmlNode* entry = FindXmlChild(node, name);
    if (entry == nullptr) return nullptr;
    wxString extension;
    GetXmlProperty(entry, "extension", &extension);
    int type = wxBITMAP_TYPE_INVALID;
    if (extension.IsSameAs("bmp", false)) type = wxBITMAP_TYPE_BMP;
    else if (extension.IsSameAs("jpg", false)) type = wxBITMAP_TYPE_JPEG;
    else if (extension.IsSameAs("png", false)) type = wxBITMAP_TYPE_PNG;
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    return GetBitmapEntry(node, name, type, file);
}

} // namespace graphics
