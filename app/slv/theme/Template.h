// A stored design for every printed part: ten items (each item type, and a
// folded variant behind each foldable one), kept in a "*.slvtpl" zip file
// with "template.xml" and its pictures.
#ifndef SLV_THEME_TEMPLATE_H
#define SLV_THEME_TEMPLATE_H

#include <cstdint>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "slv/theme/DesignFile.h"
#include "slv/theme/ThemeItem.h"

class wxBitmap;

namespace slv {

// What a template item's design is, as its thumbnail shows it: its format and
// document, their texts and pictures (by the bytes they are kept in).
uint64_t DesignDigest(CTemplateItem& item);

class CTemplate : public zuvo::CObject {
public:
    CTemplate();
    ~CTemplate() override;
    CTemplate(CTemplate const&) = delete;
    CTemplate& operator=(CTemplate const&) = delete;

    // Makes an item for the format (its content box set) and appends it.
    void AddSheetItem(CSheetItemFormat* format);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // index from 0 to the count less one.
    zuvo::P<CTemplateItem> GetItem(int index) const;
    // The first item of the format's type and folded flag (measures are not
    // compared); null when none.
    zuvo::P<CTemplateItem> FindItemFormat(CSheetItemFormat* format) const;

    wxFileName GetFileName() const { return m_fileName; }
    // The file name without folder and extension; empty before any read or save.
    wxString GetName() const;
    // The translation manager's word for the name, else the name.
    wxString GetDisplayName() const;
    bool IsPreloaded() const { return m_preloaded; }
    bool GetModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The held bitmap itself; null when there is none.
    wxBitmap* GetThumbnail() const { return m_thumbnail.Get(); }
    void SetThumbnail(wxBitmap const& thumbnail);
    void ClearThumbnail();

    // The measure check before saving: true to go on and save.
    bool CheckDialog();
    // Renders a thumbnail for every item with a design whose thumbnail does
    // not show it (DesignDigest); empty items lose theirs.
    void UpdateItemThumbNails();

    // The thumbnail attachment, then one child per non-empty item.
    void SaveToXML(wxXmlNode* root, graphics::IResourceOutputStore& store);
    // Writes beside the file and renames over it; throws wxutil::CWXError
    // naming the file on failure, keeping the file name and the old file.
    void SaveToFile(wxFileName const& file);
    // filter: only the first element of that item type and folded flag is
    // read (may be null); preloaded: the item documents are not read, each
    // stored item gets one placeholder rectangle.
    void LoadFromXML(wxXmlNode* root, graphics::IResourceInputStore& store, CSheetItemFormat* filter, bool preloaded);
    // False, the template as it was, when the file has no readable
    // "template.xml", with problem (may be null) saying so by the file's
    // name; throws wxutil::CWXError naming the file when that entry is too
    // large, nested too deeply or has an internal subset.
    bool LoadFromFile(wxFileName const& file, CSheetItemFormat* filter, bool preloaded, wxString* problem = nullptr);

    // Seam: what writes the file's bytes (empty: plain writes).
    // The parts of item types this version does not know that the file
    // read held, kept whole and written back after the items.
    std::vector<wxString> GetUnknownItemNames() const { return detail::KeptPartNames(m_unknown); }

    void SetFileWriter(DesignFileWriter writer) { m_writer = std::move(writer); }
    // How many other names (hard links) the last save parted its file from:
    // where no lock works the file is replaced whole, and they keep the
    // content it had. 0 for none.
    unsigned long long GetOtherNamesParted() const { return m_otherNamesParted; }

private:
    std::vector<zuvo::P<CTemplateItem>> m_items;
    wxFileName m_fileName;
    bool m_preloaded;
    bool m_modified;
    CThumbnailPicture m_thumbnail;
    DesignFileWriter m_writer;
    std::vector<graphics::CKeptXml> m_unknown;
    unsigned long long m_otherNamesParted = 0;
};

} // namespace slv

#endif
