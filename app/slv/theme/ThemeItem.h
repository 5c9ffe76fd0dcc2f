// The design of one printed part inside a template or a theme: a graphic
// document on an item format, with its XML form inside the template and
// theme files. The template's item also keeps a thumbnail and its place in
// the template manager's image list.
#ifndef SLV_THEME_THEMEITEM_H
#define SLV_THEME_THEMEITEM_H

#include <cstdint>

#include <wx/string.h>

#include "slv/document/ItemBase.h"
#include "slv/theme/ThumbnailPicture.h"

class wxBitmap;

namespace slv {

// The child elements every stored item needs.
inline constexpr char const sXml_Format[] = "format";
inline constexpr char const sXml_GraphicDocument[] = "graphic-document";
inline constexpr char const sXml_Thumbnail[] = "attachment-thumbnail";

// True when the item element holds both a "format" and a "graphic-document"
// child (any case); elements lacking one are skipped by the readers.
bool IsCompleteItemElement(wxXmlNode* node);

class CTemplateItem : public CItemBase {
public:
    CTemplateItem();
    ~CTemplateItem() override;
    CTemplateItem(CTemplateItem const&) = delete;
    CTemplateItem& operator=(CTemplateItem const&) = delete;

    bool IsEmpty() const;
    bool GetFolded() const;
    // The format's display name (folded variants marked).
    wxString GetDisplayName() const;

    // The thumbnail shown (CThumbnailPicture); null when there is none.
    wxBitmap* GetThumbnail() const { return m_thumbnail.Get(); }
    graphics::PictureRef const& GetThumbnailPicture() const { return m_thumbnail.GetPicture(); }
    // Holds a bitmap of its own sharing the given one's data.
    void SetThumbnail(wxBitmap const& thumbnail);
    void ClearThumbnail();
    // The design (format and document, as DesignDigest tells it) that the
    // thumbnail shows, and whether it shows that one.
    void SetThumbnailShows(uint64_t design);
    bool ThumbnailShows(uint64_t design) const;

    // The place in the template manager's image list; -1 when none.
    int GetImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }

    // Thumbnail (when there is one), "format", then "graphic-document".
    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) override;
    // Type from the element's name (unknown names: dvd-case), format from the
    // "format" child, the thumbnail from its attachment; the document only
    // unless skipDocument.
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store, bool skipDocument) override;

private:
    CThumbnailPicture m_thumbnail;
    int m_imageIndex;
    uint64_t m_thumbnailOf;
    bool m_thumbnailShows;
};

class CThemeItem : public CItemBase {
public:
    CThemeItem();
    ~CThemeItem() override;

    bool IsEmpty() const;
    bool GetFolded() const;
    wxString GetDisplayName() const;

    // "format", then "graphic-document".
    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) override;
    using CItemBase::LoadFromXML;
    // Type, format and document, as the template item does.
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store);
};

namespace detail {
// The item type named by the element and its "format" child read into a new
// format of that type; null when the element has no "format" child.
zuvo::PT<CSheetItemFormat> ReadItemFormat(wxXmlNode* node);
} // namespace detail

} // namespace slv

#endif
