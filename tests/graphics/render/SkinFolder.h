// A skin folder for one test: PNG files written on demand, the process's skin
// manager pointed at it meanwhile.
#ifndef GRAPHICS_TESTS_RENDER_SKINFOLDER_H
#define GRAPHICS_TESTS_RENDER_SKINFOLDER_H

#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/render/SkinManager.h"

namespace graphicstest {

class CSkinFolder {
public:
    CSkinFolder() : m_previous(graphics::CSkinManager::getGlobalInstance()->GetSkinPath()) {
        graphics::CSkinManager::getGlobalInstance()->SetSkinPath(wxFileName::DirName(Path()));
    }
    ~CSkinFolder() { graphics::CSkinManager::getGlobalInstance()->SetSkinPath(m_previous); }
    CSkinFolder(CSkinFolder const&) = delete;
    CSkinFolder& operator=(CSkinFolder const&) = delete;

    bool ok() const { return m_folder.ok(); }
    wxString Path() { return wxFileName(wxString::FromUTF8(m_folder.file(".probe").c_str())).GetPath(); }
    // Writes a PNG of one colour; its path.
    std::string AddPng(std::string const& name, int width, int height, unsigned char red = 200,
                       unsigned char green = 30, unsigned char blue = 30) {
        std::string path = m_folder.file(name);
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
        image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
        return path;
    }
    // A file of that name whose bytes are no image.
    std::string AddJunk(std::string const& name) {
        std::string path = m_folder.file(name);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) {
            std::fputs("this is no image", file);
            std::fclose(file);
        }
        return path;
    }

private:
    CScratchFolder m_folder;
    wxFileName m_previous;
};

// The process's skin manager.
inline graphics::CSkinManager& Skin() {
    return *graphics::CSkinManager::getGlobalInstance();
}

} // namespace graphicstest

#endif
