// The resource store that keeps images and rich texts inside the XML itself:
// each resource is one child element of the node, named by the entry name,
// holding the resource's bytes as unpadded Base64 in a CDATA section; bitmap
// entries say their format in "extension" ("png" or "jpg"). A whole project
// thus fits into one XML file. The store reads such entries back as well.
#ifndef GRAPHICS_STORAGE_BASE64RESOURCES_H
#define GRAPHICS_STORAGE_BASE64RESOURCES_H

#include <vector>

#include "graphics/storage/ResourceStore.h"

class wxMemoryInputStream;
class wxMemoryOutputStream;

namespace graphics {

class CBase64Resources : public zuvo::CObject,
                         public virtual IResourceOutputStore,
                         public virtual IResourceInputStore {
public:
    CBase64Resources();
    // Streams handed out read bytes the store owns: they must go first.
    ~CBase64Resources() override;
    CBase64Resources(CBase64Resources const&) = delete;
    CBase64Resources& operator=(CBase64Resources const&) = delete;

    // The text in the project's rich-text XML.
    void AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) override;
    void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) override;
    // PNG for a bitmap with a mask or alpha, JPEG otherwise. With the
    // only-embed flag an existing file is not embedded.
    void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) override;
    // A picture kept as JPEG, PNG or BMP bytes is embedded as they are;
    // otherwise its pixels as AddBitmap embeds them, PNG also when they came
    // from a lossless file. With the only-embed flag an existing file is not
    // embedded.
    void AddPicture(wxXmlNode* node, wxString const& name, PictureRef const& picture, wxFileName const& file) override;
    // The entry's bytes embedded in the node in place of its "name", with
    // the extension of that name; the node as it is where they do not read.
    void AddKeptEntry(wxXmlNode* node, KeptEntryRef const& entry) override;
    // A new text with the skin's style sheet and basic style, marked for
    // layout; null for a missing, empty or undecodable entry.
    wxRichTextBuffer* GetRichTextEntry(wxXmlNode* node, wxString const& name) override;
    // Decoded as that bitmap type; with the only-embed flag and a file name
    // the file is loaded instead (format detected) and the entry not read.
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, int imageType, wxFileName& file) override;
    // The type from "extension": "bmp", "jpg" or "png" in any case; any other gives null.
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) override;
    // The entry's bytes as a picture of that type (kept also when they do
    // not decode); with the only-embed flag and a file name the file's.
    PictureRef GetPicture(wxXmlNode* node, wxString const& name, wxFileName const& file) override;

    // Off at first: bitmaps are always embedded and read from their entries.
    void SetOnlyEmbeddIfNecessary(bool only) { m_onlyEmbedIfNecessary = only; }
    bool GetOnlyEmbeddIfNecessary() const { return m_onlyEmbedIfNecessary; }

    // Appends the entry element with the stream's whole content; null when
    // the name is no XML name or memory runs out.
    wxXmlNode* AddStreamAsBase64CDATA(wxXmlNode* node, wxString const& name, wxMemoryOutputStream& stream);
    // A new stream (the caller's) over the decoded bytes of the first child
    // of that name in any case; null when there is none, it is empty (white
    // space at its end does not count) or it is no Base64 text.
    wxMemoryInputStream* GetStreamFromBase64CDATA(wxXmlNode* node, wxString const& name);

private:
    // Whether the file is named at all.
    static bool NamesFile(wxFileName const& file);

    std::vector<unsigned char*> m_decoded;
    bool m_onlyEmbedIfNecessary;
};

} // namespace graphics

#endif
