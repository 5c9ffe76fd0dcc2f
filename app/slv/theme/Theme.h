// Ready-made designs: a theme or a template holds one design item per item
// type; the theme manager knows the installed themes by name.
#ifndef SLV_THEME_THEME_H
#define SLV_THEME_THEME_H

#include <vector>

#include <wx/string.h>

#include "slv/document/ItemBase.h"

namespace slv {

// The design of one item type in a theme.
class CThemeItem : public CItemBase {
public:
    CThemeItem();
    ~CThemeItem() override;
};

// The design of one item type in a template.
class CTemplateItem : public CItemBase {
public:
    CTemplateItem();
    ~CTemplateItem() override;
};

class CTheme : public zuvo::CObject {
public:
    explicit CTheme(wxString const& name = wxString());
    ~CTheme() override;

    wxString GetName() const { return m_name; }
    void SetName(wxString const& name) { m_name = name; }

private:
    wxString m_name;
};

class CTemplate : public zuvo::CObject {
public:
    explicit CTemplate(wxString const& name = wxString());
    ~CTemplate() override;

    wxString GetName() const { return m_name; }

private:
    wxString m_name;
};

class CThemeManager : public zuvo::CObject {
public:
    CThemeManager();
    ~CThemeManager() override;

    // Made on first use (GUI thread only).
    static CThemeManager* Get();

    void AddTheme(CTheme* theme);
    void RemoveAllThemes();
    int GetCount() const { return static_cast<int>(m_themes.size()); }
    // The installed theme of that name, any case; null when none.
    zuvo::P<CTheme> FindByName(wxString const& name) const;

private:
    std::vector<zuvo::P<CTheme>> m_themes;
};

} // namespace slv

#endif
