// The child of a benchmark that measures in a child (child_measure.h) as the
// program runs: wx started with every image handler and the program's
// graphic elements, wx's log quiet while the step runs.
#ifndef BENCH_CHILD_APP_H
#define BENCH_CHILD_APP_H

#include <unistd.h>

#include <cstdio>
#include <functional>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include "graphics/elements/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"

namespace benchchild {

class CChildApp : public wxApp {
public:
    explicit CChildApp(char const* name) : m_name(name) {}
    bool OnInit() override {
        wxInitAllImageHandlers();
        SetAppName(m_name);
        return true;
    }

private:
    wxString m_name;
};

// Runs the step in this child started as the application of that name: 3
// when wx does not start, what the step returns when not 0 (2: arguments it
// does not know); else the child ends without the program's cleanup, what
// is measured being done.
inline int RunInChildApp(char const* name, char** argv, std::function<int()> const& step) {
    int wxArgc = 1;
    wxApp::SetInstance(new CChildApp(name));
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) return 3;
    {
        zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
        graphics::CGraphicElement::SetFactory(factory.get());
        wxLogNull quiet;
        int const result = step();
        if (result != 0) return result;
    }
    std::fflush(stdout);
    _exit(0);
}

} // namespace benchchild

#endif
