// A project grown as a user grows one: every target designed on its default
// paper format with a shipped theme on every item, then the files of a data
// disc imported into the content and filled into the designs. Used by the
// project tests and by the benchmark of saving and opening such projects.
#ifndef TESTS_SLV_PROJECT_GROWNPROJECT_H
#define TESTS_SLV_PROJECT_GROWNPROJECT_H

#include <cstdint>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>

#include "freedb/FreeDBDiscInfo.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicTable.h"
#include "slv/Content.h"
#include "slv/DiscAccess.h"
#include "slv/GraphicTableContent.h"
#include "slv/disc/MacDisc.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/format/FormatsManager.h"
#include "slv/project/Project.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeItem.h"

namespace grown {

// A data disc as the disc access lists one: per file its name as title, its
// path, its size and no play time.
class CDataDisc : public zuvo::CObject, public virtual slv::IDisc {
public:
    explicit CDataDisc(int files) {
        for (int i = 0; i < files; ++i) {
            zuvo::P<slv::CMacDiscItem> item = zuvo::newObj<slv::CMacDiscItem>();
            wxString const name = wxString::Format("Holiday %d - picture %05d.jpg", 2000 + i % 24, i);
            item->SetTitle(name);
            item->SetFileName(wxFileName(wxString::Format("/media/cdrom/Photos/Folder %03d/", i / 250) + name));
            item->SetSize(1048576LL + 7919LL * i);
            item->SetDuration(0);
            m_items.push_back(item);
        }
    }
    bool IsAudio() override { return false; }
    bool IsVideo() override { return false; }
    bool IsData() override { return true; }
    bool IsMP3() override { return false; }
    int GetItemCount() override { return static_cast<int>(m_items.size()); }
    zuvo::P<slv::IDiscItem> GetItem(int index) override { return zuvo::P<slv::IDiscItem>(m_items[index].get()); }
    void LoadItems() override {}
    bool HasCDText() override { return false; }
    zuvo::P<freedb::CFreeDBDiscInfo> GetFreeDBDiscInfo() override { return zuvo::P<freedb::CFreeDBDiscInfo>(); }
    wxString GetTitle() override { return "Photos"; }
    void SetTitle(wxString const&) override {}
    wxString GetPerformer() override { return wxString(); }
    void SetPerformer(wxString const&) override {}
    wxString GetSongwriter() override { return wxString(); }
    void SetSongwriter(wxString const&) override {}
    wxString GetComposer() override { return wxString(); }
    void SetComposer(wxString const&) override {}
    wxString GetArranger() override { return wxString(); }
    void SetArranger(wxString const&) override {}
    wxString GetMessage() override { return wxString(); }
    void SetMessage(wxString const&) override {}

private:
    std::vector<zuvo::P<slv::CMacDiscItem>> m_items;
};

// The paper formats the program ships, read once (the user's own from the
// folder given, which may be empty).
inline void UseShippedFormats(std::string const& sourceDir, std::string const& userFolder) {
    slv::CFormatsManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(sourceDir + "/data/data")),
                                      wxFileName::DirName(wxString::FromUTF8(userFolder)));
}

// Every target of the project designed on its default A4 format, the theme
// on every item.
inline bool DesignThemed(slv::CProject& project, std::string const& themeFile) {
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    if (!theme->LoadFromFile(wxFileName(wxString::FromUTF8(themeFile)), nullptr, false)) return false;
    for (int t = 0; t < slv::CProject::TargetCount; ++t) {
        slv::TargetType const target = static_cast<slv::TargetType>(t);
        slv::CDocumentFormat* format = slv::CFormatsManager::Get()->FindDefaultOrStandardFormat(target, wxPAPER_A4);
        if (format == nullptr) return false;
        zuvo::P<slv::CDocument> document = project.GetDocument(target);
        document->SetDesign(true);
        document->SetFormat(format);
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<slv::CItem> item = document->GetItem(i);
            zuvo::P<slv::CThemeItem> themeItem = theme->FindThemeItemFormat(item->GetFormat().get());
            if (themeItem) item->ApplyTheme(theme.get(), themeItem.get(), project.GetContent().get());
        }
    }
    return true;
}

// A new project, every target designed with the theme.
inline zuvo::P<slv::CProject> ThemedProject(std::string const& themeFile) {
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    if (!DesignThemed(*project, themeFile)) return nullptr;
    return project;
}

// Every element of every designed item, in order.
template <class Visit> void ForEachElement(slv::CProject& project, Visit const& visit) {
    for (int t = 0; t < slv::CProject::TargetCount; ++t) {
        zuvo::P<slv::CDocument> document = project.GetDocument(static_cast<slv::TargetType>(t));
        if (!document->GetDesign()) continue;
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<graphics::CGraphicDocument> page = document->GetItem(i)->GetGraphicDocument();
            for (int e = 0; e < page->GetItemCount(); ++e) visit(page->GetItem(e).get());
        }
    }
}

inline int TrackTableCount(slv::CProject& project) {
    int tables = 0;
    ForEachElement(project, [&tables](graphics::CGraphicElement* element) {
        if (dynamic_cast<slv::CGraphicTableContent*>(element) != nullptr) ++tables;
    });
    return tables;
}

// The data disc's files imported into the content, as the content page
// imports a disc, and filled into the designs.
inline void ImportDataDisc(slv::CProject& project, int files) {
    zuvo::P<CDataDisc> disc = zuvo::newObj<CDataDisc>(files);
    project.GetContent()->LoadFromDisc(disc.get());
    project.UpdateContentTableColumns();
    project.ReplaceFields();
}

// What the project holds of the content, in one line per file and per row of
// a track table: the same for a project and the one read back from its file.
inline std::vector<std::string> ContentLines(slv::CProject& project) {
    std::vector<std::string> lines;
    zuvo::P<slv::CContent> content = project.GetContent();
    for (int i = 0; i < content->GetItemCount(); ++i) {
        zuvo::P<slv::CContentItem> item = content->GetItem(i);
        lines.push_back(std::string(item->GetTitle().utf8_str()) + "|" +
                        std::string(item->GetFileName().GetFullPath().utf8_str()) + "|" +
                        std::string(item->GetDisplayFileName().utf8_str()) + "|" + std::to_string(item->GetSize()));
    }
    ForEachElement(project, [&lines](graphics::CGraphicElement* element) {
        auto* table = dynamic_cast<slv::CGraphicTableContent*>(element);
        if (table == nullptr) return;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            std::string line = "row";
            for (int c = 0; c < table->GetColCount(); ++c) {
                line += "|" + std::string(table->GetCol(c)->GetVisible() ? "+" : "-") +
                        std::string(table->GetCell(c, r)->GetRawText().utf8_str());
            }
            lines.push_back(line);
        }
    });
    return lines;
}

} // namespace grown

#endif
