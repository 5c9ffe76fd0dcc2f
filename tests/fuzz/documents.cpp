// Harnesses of the program's own files: projects, templates, themes and the
// clipboard format, each read the way the program reads it (a project also
// painted, the way the program shows it).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <wx/filename.h>
#include <wx/log.h>

#include "Harnesses.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/elements/GraphicDocument.h"
#include "slv/project/Project.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "support/design_paint.h"
#include "support/temp_folder.h"
#include "zuvo/core/Exception.h"

namespace fuzz {

namespace {

// A scratch folder of the process, made once and removed when it ends.
std::string const& scratch() {
    static testsupport::CTempFolder const folder("ziri-fuzz");
    if (folder.path().empty()) fail("no scratch folder");
    return folder.path();
}

// The input as a file of that name in the scratch folder.
wxFileName fileWith(unsigned char const* data, size_t size, char const* name) {
    std::string const path = scratch() + "/" + name;
    int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot write the input file");
    size_t done = 0;
    while (done < size) {
        ssize_t const written = ::write(fd, data + done, size - done);
        if (written <= 0) fail("cannot write the input file");
        done += static_cast<size_t>(written);
    }
    ::close(fd);
    return wxFileName(wxString::FromUTF8(path));
}

// Runs a reader: its own errors end it, as they end a load in the program.
template <class Read> void readRefusing(Read const& read) {
    wxLogNull quiet;
    try {
        read();
    } catch (zuvo::CException const&) {
    }
}

} // namespace

void project(unsigned char const* data, size_t size) {
    prepareProgram();
    wxFileName const file = fileWith(data, size, "input.slvprj");
    wxFileName const saved(wxString::FromUTF8(scratch() + "/saved.slvprj"));
    bool opened = false;
    bool written = false;
    readRefusing([&] {
        zuvo::P<slv::CProject> read = zuvo::newObj<slv::CProject>();
        read->LoadFromFile(file);
        designpaint::PaintDesignsSmall(*read);
        opened = true;
        read->SaveToFile(saved);
        written = true;
    });
    if (!opened) return;
    if (!written) fail("a project that opened could not be saved");
    // What the program wrote of what it read, it reads again.
    wxLogNull quiet;
    try {
        zuvo::newObj<slv::CProject>()->LoadFromFile(saved);
    } catch (zuvo::CException const&) {
        fail("a project the program saved does not open again");
    }
    wxRemoveFile(saved.GetFullPath());
}

void designTemplate(unsigned char const* data, size_t size) {
    prepareProgram();
    wxFileName const file = fileWith(data, size, "input.slvtpl");
    // As the template list reads it, then as the editor opens it.
    readRefusing([&] { zuvo::newObj<slv::CTemplate>()->LoadFromFile(file, nullptr, true); });
    readRefusing([&] { zuvo::newObj<slv::CTemplate>()->LoadFromFile(file, nullptr, false); });
}

void theme(unsigned char const* data, size_t size) {
    prepareProgram();
    wxFileName const file = fileWith(data, size, "input.slvtheme");
    readRefusing([&] { zuvo::newObj<slv::CTheme>()->LoadFromFile(file, nullptr, true); });
    readRefusing([&] { zuvo::newObj<slv::CTheme>()->LoadFromFile(file, nullptr, false); });
}

void clipboard(unsigned char const* data, size_t size) {
    prepareProgram();
    readRefusing([&] {
        graphics::CDataObjectGraphicDocument object;
        object.SetData(size, data);
        zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
        object.GetGraphicDocument(document.get());
    });
}

} // namespace fuzz
