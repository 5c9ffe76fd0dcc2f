// What the template and theme editor windows share: their controls, the File
// menu, filters, the title, the status window of a read or write and the
// error box.
#ifndef SLV_DESIGNER_DESIGNERFRAMEPARTS_H
#define SLV_DESIGNER_DESIGNERFRAMEPARTS_H

#include <functional>
#include <set>

#include <wx/string.h>

class wxEvent;
class wxFileName;
class wxFrame;
class wxMenuBar;
class wxMenuItem;
class wxNotebook;
class wxToolBar;
class wxTopLevelWindow;
class wxWindow;

namespace slv {

class CStatusFrame;

namespace designer {

// Finds "ToolBar" and "ItemsNotebook", adds the New, Open and Save tools and
// gives the notebook the small item images.
void CreateFrameControls(wxFrame* frame, wxToolBar*& toolBar, wxNotebook*& notebook);

// Once the pages brought their tools: gives the frame its client size,
// widened until the tool bar shows every tool (GTK's tool buttons need more
// than the 800 pixels for the File tools and a page's; the minimum size
// stays), keeps it in the work area (KeepInWorkArea, again whenever the
// window manager tells its border: once shown, maximised or restored),
// centres it again and lays the notebook over the client area before the
// frame is first shown.
void FitFrame(wxFrame* frame, wxToolBar* toolBar);

// Cuts the frame's least size and its size down to the work area of its
// display (the primary one while it is on none), the window manager's border
// counted as far as known, so that the whole frame can be on the screen.
// Whether anything was cut.
bool KeepInWorkArea(wxTopLevelWindow* frame);

// The command ids of the menus (with their sub-menus) and tools added to the
// bars after the first menusBefore menus and toolsBefore tools, but for the
// frame's own commands: what an item page brought.
std::set<int> AddedCommands(wxMenuBar* bar, size_t menusBefore, wxToolBar* toolBar, size_t toolsBefore);

// Whether the event is an update of one of the commands.
bool IsUpdateOf(wxEvent const& event, std::set<int> const& commands);

struct SFileMenuTexts {
    wxString newDocument;
    wxString open;
    wxString openFromDatabase;
    wxString save;
    wxString saveAs;
    wxString close;
    wxString title;
};

// Appends the File menu; the installed documents (count, name of index) go
// into an "Open from database" sub-menu of at most 101 entries. The save-as
// entry is returned.
wxMenuItem* AppendFileMenu(wxMenuBar* bar, SFileMenuTexts const& texts, std::function<int()> const& count,
                           std::function<wxString(int)> const& name);

// "<kind> (<pattern>)|<pattern>" from the pattern text with the variables
// kindVariable and "FILEEXTENSIONS".
wxString FileFilter(wxString const& pattern, wxString const& kindVariable, wxString const& kind,
                    wxString const& extensions);

// The chosen path; a name without extension gets the extension (no dot).
// When that names an existing file the user is asked whether to replace it;
// an empty name when not.
wxFileName WithExtension(wxWindow* parent, wxString const& path, wxString const& extension);

// The title pattern with "FILENAME": the file's full name, or unnamed, and
// "*" when modified.
wxString FrameTitle(wxString const& pattern, wxFileName const& file, bool modified, wxString const& unnamed);

// The status window of a read or write over the main window; gone with this
// object or on Close.
class CDesignStatus {
public:
    CDesignStatus(wxString const& bitmapName, wxString const& text);
    ~CDesignStatus();
    CDesignStatus(CDesignStatus const&) = delete;
    CDesignStatus& operator=(CDesignStatus const&) = delete;

    void SetText(wxString const& text);
    void Close();

private:
    CStatusFrame* m_frame;
};

// Sets the flag for its lifetime.
class CBusyFlag {
public:
    explicit CBusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CBusyFlag() { m_flag = false; }
    CBusyFlag(CBusyFlag const&) = delete;
    CBusyFlag& operator=(CBusyFlag const&) = delete;

private:
    bool& m_flag;
};

void ProcessMessages();
// Logs the text and shows "An error occurred:" with it.
void ReportError(wxWindow* parent, wxString const& text);
// Tells, once a design file was saved whole, that the count of its other
// names (hard links) keep the content it had before; nothing for none.
void TellOtherNamesParted(wxWindow* parent, wxString const& path, unsigned long long count);

} // namespace designer
} // namespace slv

#endif
