// Files of the formats database's tests: a fresh folder, removed with what it
// holds, and a file's bytes.
#ifndef TESTS_SLV_FORMAT_FORMATFILES_H
#define TESTS_SLV_FORMAT_FORMATFILES_H

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/string.h>

#include "support/temp_folder.h"

namespace formattest {

// A fresh folder `prefix`-XXXXXX, removed with everything in it.
class CFolder {
public:
    explicit CFolder(std::string const& prefix = "formats-test") : m_path(testsupport::makeTempFolder(prefix)) {}
    ~CFolder() {
        if (!m_path.empty()) testsupport::removeTree(m_path);
    }
    CFolder(CFolder const&) = delete;
    CFolder& operator=(CFolder const&) = delete;
    std::string path() const { return m_path; }
    std::string file(std::string const& name) const { return m_path + "/" + name; }
    std::string sub(std::string const& name) const {
        std::string const p = file(name);
        mkdir(p.c_str(), 0777);
        return p;
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        wxDir dir(m_path);
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            result.push_back(name.ToStdString());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string m_path;
};

inline std::string ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(std::string const& path, std::string const& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace formattest

#endif
