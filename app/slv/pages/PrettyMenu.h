// An owner-drawn vertical list of large menu entries (picture, bold title,
// subtitle). The entry under the mouse is highlighted, the one the left button
// went down on is drawn pressed, and releasing over that same entry sends a
// menu command with its id that rises to the parent windows.
#ifndef SLV_PAGES_PRETTYMENU_H
#define SLV_PAGES_PRETTYMENU_H

#include <vector>

#include <wx/control.h>

#include "zuvo/core/Object.h"

class wxBitmap;
class wxCursor;

namespace slv {

// 0 a flat list in a thin grey frame; 1 compact in a sunken border. Any
// other value behaves as 0.
enum PrettyMenuStyle : int { PrettyMenuStyleDefault = 0, PrettyMenuStyleCompact = 1 };

class CPrettyMenuItem : public zuvo::CObject {
public:
    // Keeps a copy of the bitmap (the null bitmap included).
    CPrettyMenuItem(wxControl* owner, wxString const& title, wxString const& subTitle, wxBitmap const& bitmap,
                    int id);
    // Id -1, no owner, texts and bitmap empty; cannot be laid out or painted.
    CPrettyMenuItem();
    ~CPrettyMenuItem() override;
    CPrettyMenuItem(CPrettyMenuItem const&) = delete;
    CPrettyMenuItem& operator=(CPrettyMenuItem const&) = delete;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    wxString GetTitle() const { return m_title; }
    void SetTitle(wxString const& title) { m_title = title; }
    wxString GetSubTitle() const { return m_subTitle; }
    void SetSubTitle(wxString const& subTitle) { m_subTitle = subTitle; }
    // The entry's own copy; null only for an entry of the default constructor.
    wxBitmap* GetBitmap() const { return m_pBitmap; }
    void SetBitmap(wxBitmap const& bitmap);
    wxRect GetCachedRect() const { return m_cachedRect; }
    void SetCachedRect(wxRect const& rect) { m_cachedRect = rect; }
    // A title of "-" in any case.
    bool IsSeparator() const;

    // The entry's size at the width: half the minimum height for a
    // separator, else the largest of minHeight, picture + 2 and title +
    // subtitle. Texts are measured with the owner's font.
    wxSize Layout(int width, int minHeight);
    // Paints into the cached rectangle; state bit 0: under the mouse, bit 1:
    // pressed.
    void PaintTo(wxDC& dc, PrettyMenuStyle style, int state);

private:
    // A valid picture; an invalid one counts as none.
    bool HasPicture() const;
    wxFont Font(bool bold) const;

    int m_id;
    wxControl* m_pOwner;
    wxString m_title;
    wxString m_subTitle;
    wxBitmap* m_pBitmap;
    wxRect m_cachedRect;
};

class CPrettyMenu : public wxControl {
public:
    static int const MinItemHeight = 35;

    CPrettyMenu(wxWindow* parent, wxWindowID id, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize, long style = 0, wxString const& name = wxPanelNameStr);
    ~CPrettyMenu() override;

    // Appends and lays out at once; no repaint is requested.
    zuvo::P<CPrettyMenuItem> Append(wxString const& title, wxString const& subTitle, wxBitmap const& bitmap, int id);
    zuvo::P<CPrettyMenuItem> AppendSeparator();
    // Removes the entries; the mouse and pressed entries stay referenced.
    void Clear();
    zuvo::P<CPrettyMenuItem> GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    void SetStyle(PrettyMenuStyle style);
    PrettyMenuStyle GetStyle() const { return m_style; }
    // Takes effect at the next layout.
    void SetMargin(int margin) { m_margin = margin; }
    int GetMargin() const { return m_margin; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    bool IsDirty() const { return m_dirty; }
    void CheckDirty();
    void LayoutItems();
    // The first entry whose cached rectangle holds the client point, or null.
    CPrettyMenuItem* GetItemAtPos(int x, int y);
    void SetMouseItem(CPrettyMenuItem* item);
    void SetPressedItem(CPrettyMenuItem* item);
    CPrettyMenuItem* GetMouseItem() const { return m_mouseItem.get(); }
    CPrettyMenuItem* GetPressedItem() const { return m_pressedItem.get(); }
    // The entry the keyboard is on: drawn as the one under the mouse while
    // the control has the keyboard and a key was used there (the first of
    // Up, Down, Home and End shows it, the next ones move it); Return and
    // Space choose it. Null until the control first takes the keyboard.
    CPrettyMenuItem* GetKeyItem() const { return m_keyItem.get(); }

    // The rectangle the entries are laid out in.
    virtual wxRect GetClientRect() const;
    virtual void PaintTo(wxDC& dc);
    // Sends the entry's menu command through the control.
    virtual void DoItemClicked(CPrettyMenuItem* item);

protected:
    wxSize DoGetBestSize() const override;

    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnResize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChanged(wxFocusEvent& event);

private:
    // The entries the keyboard stops on (no separators), in order.
    std::vector<CPrettyMenuItem*> KeyStops() const;
    // The keyboard's entry when it is still in the list, else the first stop.
    CPrettyMenuItem* ValidKeyItem();

    int m_margin;
    int m_minItemHeight;
    bool m_dirty;
    std::vector<zuvo::P<CPrettyMenuItem>> m_items;
    zuvo::P<CPrettyMenuItem> m_mouseItem;
    zuvo::P<CPrettyMenuItem> m_pressedItem;
    zuvo::P<CPrettyMenuItem> m_keyItem;
    bool m_keyShown = false;
    PrettyMenuStyle m_style;
    wxCursor* m_pHandCursor;
    // A click waits out the double-click time; clicks meanwhile are dropped.
    bool m_absorbing;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
