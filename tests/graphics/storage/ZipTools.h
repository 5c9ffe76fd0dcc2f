// Zip archives for tests: written into memory through the resource writer or
// entry by entry, read back through the catalogue for nodes that name their
// entries, and the output of the command-line tools.
#ifndef GRAPHICS_TESTS_MODEL_ZIPTOOLS_H
#define GRAPHICS_TESTS_MODEL_ZIPTOOLS_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/storage/ZipResources.h"
#include "wxutil/MemoryOutput.h"

extern char** environ;

namespace graphicstest {

// The bytes of an archive that the function fills through a writer, made in
// the program's growing stream (wxMemoryOutputStream grows by each write, so
// that the directory of a large archive took time with the square of its
// size).
inline std::string WriteZip(std::function<void(graphics::CZipResources&, wxZipOutputStream&)> const& fill) {
    wxutil::CGrowingOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        zuvo::P<graphics::CZipResources> writer = zuvo::newObj<graphics::CZipResources>(&zip);
        fill(*writer, zip);
        zip.Close();
    }
    return memory.TakeBytes();
}

// An entry of the name holding the bytes, at the archive's compression level.
inline void PutRaw(wxZipOutputStream& zip, wxString const& name, std::string const& bytes) {
    zip.PutNextEntry(name);
    zip.Write(bytes.data(), bytes.size());
}

// A node whose attachment child names the entry.
inline std::unique_ptr<wxXmlNode> Attached(wxString const& attachment, wxString const& entry) {
    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "image"));
    wxXmlNode* child = new wxXmlNode(wxXML_ELEMENT_NODE, attachment);
    child->AddAttribute("name", entry);
    node->AddChild(child);
    return node;
}

// An archive being read, with its catalogue.
class CZipReader {
public:
    explicit CZipReader(std::string bytes)
        : m_bytes(std::move(bytes)), m_memory(m_bytes.data(), m_bytes.size()), m_zip(m_memory),
          m_catalogue(zuvo::newObj<graphics::CZipCatalogue>(&m_zip)) {}
    graphics::CZipCatalogue& catalogue() { return *m_catalogue; }

private:
    std::string m_bytes;
    wxMemoryInputStream m_memory;
    wxZipInputStream m_zip;
    zuvo::P<graphics::CZipCatalogue> m_catalogue;
};

// The standard output of a program run without a shell; empty when it failed.
inline std::string ToolOutput(std::vector<std::string> const& args, CScratchFolder& folder) {
    std::string out = folder.file("tool-output.txt");
    std::vector<char*> argv;
    for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return std::string();
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The standard output of a program run without a shell, read from a pipe:
// a writer cannot seek in it. Empty when it failed.
inline std::string PipedToolOutput(std::vector<std::string> const& args) {
    int ends[2];
    if (pipe(ends) != 0) return std::string();
    std::vector<char*> argv;
    for (std::string const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int const started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string out;
    if (started == 0) {
        char buffer[65536];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof(buffer))) != 0;) {
            if (n > 0) out.append(buffer, static_cast<size_t>(n));
            else if (errno != EINTR) break;
        }
    }
    close(ends[0]);
    if (started != 0) return std::string();
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
    return out;
}

// The entries of an archive by name, with their bytes.
inline std::map<std::string, std::string> ZipEntryBytes(std::string const& zip) {
    std::map<std::string, std::string> entries;
    wxMemoryInputStream memory(zip.data(), zip.size());
    wxZipInputStream in(memory);
    while (std::unique_ptr<wxZipEntry> entry{in.GetNextEntry()}) {
        std::string bytes;
        char buffer[65536];
        while (in.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, in.LastRead());
        entries[std::string(entry->GetName().utf8_str())] = bytes;
    }
    return entries;
}

// The document saved as a save writes it (graphics::WriteXmlZip), its
// document's entry "project.xml" last.
inline std::string SavedZip(graphics::CGraphicDocument* document) {
    std::unique_ptr<wxutil::CGrowingOutputStream> memory = graphics::WriteXmlZip([document](wxZipOutputStream& zip) {
        zuvo::P<graphics::CZipResources> store = zuvo::newObj<graphics::CZipResources>(&zip);
        wxXmlDocument xml;
        wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
        xml.SetRoot(root);
        document->SaveToXML(root, *store);
        return zip.PutNextEntry("project.xml") && xml.Save(zip, 1);
    });
    return memory ? memory->TakeBytes() : std::string();
}

} // namespace graphicstest

#endif
