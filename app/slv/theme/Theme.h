// A ready-made design for all printed parts of a target, kept in a
// "*.slvtheme" zip file with "theme.xml" and its pictures. Built like a
// template; its items have no thumbnails, and a list-only (preloaded) copy
// holds nothing but the theme's own thumbnail.
#ifndef SLV_THEME_THEME_H
#define SLV_THEME_THEME_H

#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "slv/theme/DesignFile.h"
#include "slv/theme/ThemeItem.h"

class wxBitmap;

namespace slv {

class CTheme : public zuvo::CObject {
public:
    CTheme();
    ~CTheme() override;
    CTheme(CTheme const&) = delete;
    CTheme& operator=(CTheme const&) = delete;

    void AddSheetItem(CSheetItemFormat* format);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    zuvo::P<CThemeItem> GetItem(int index) const;
    // The first item of the format's type and folded flag; null when none.
    zuvo::P<CThemeItem> FindThemeItemFormat(CSheetItemFormat* format) const;

    wxFileName GetFileName() const { return m_fileName; }
    // The file name without folder and extension.
    wxString GetName() const;
    // The text of "slv.file." + the file's full name, else the name.
    wxString GetDisplayName() const;
    bool IsPreloaded() const { return m_preloaded; }
    bool GetModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    wxBitmap* GetThumbnail() const { return m_thumbnail.Get(); }
    void SetThumbnail(wxBitmap const& thumbnail);
    void ClearThumbnail();

    // The measure check before saving: true to go on and save.
    bool CheckDialog();

    void SaveToXML(wxXmlNode* root, graphics::IResourceOutputStore& store);
    // As the template's: throws wxutil::CWXError naming the file on failure.
    void SaveToFile(wxFileName const& file);
    // preloaded: only the theme's thumbnail is read, every item stays empty.
    void LoadFromXML(wxXmlNode* root, graphics::IResourceInputStore& store, CSheetItemFormat* filter, bool preloaded);
    // As the template's.
    bool LoadFromFile(wxFileName const& file, CSheetItemFormat* filter, bool preloaded, wxString* problem = nullptr);

    // The parts of item types this version does not know that the file
    // read held, kept whole and written back after the items.
    std::vector<wxString> GetUnknownItemNames() const { return detail::KeptPartNames(m_unknown); }

    void SetFileWriter(DesignFileWriter writer) { m_writer = std::move(writer); }
    // How many other names (hard links) the last save parted its file from:
    // where no lock works the file is replaced whole, and they keep the
    // content it had. 0 for none.
    unsigned long long GetOtherNamesParted() const { return m_otherNamesParted; }

private:
    std::vector<zuvo::P<CThemeItem>> m_items;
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
