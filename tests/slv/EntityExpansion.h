// XML whose document type declares entities that grow tenfold per level and
// uses them in attribute values, a plain text of the same size beside it, and
// the peak memory a reader takes for either, measured in a child process
// (childtest::RunInChild).
#ifndef TESTS_SLV_ENTITYEXPANSION_H
#define TESTS_SLV_ENTITYEXPANSION_H

#include <string>

#include "support/child_run.h"

namespace slvtest {

// A root element and one child whose title names the last entity, behind a
// document type of six entities: a few hundred bytes that expand to 6.4 MB,
// just below where expat gives up.
inline std::string ExpandingXml(std::string const& root, std::string const& child) {
    int const levels = 6;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE " + root + " [\n";
    text += " <!ENTITY e0 \"" + std::string(64, 'x') + "\">\n";
    for (int level = 1; level < levels; ++level) {
        std::string const previous = "&e" + std::to_string(level - 1) + ";";
        std::string value;
        for (int i = 0; i < 10; ++i) value += previous;
        text += " <!ENTITY e" + std::to_string(level) + " \"" + value + "\">\n";
    }
    text += "]>\n<" + root + " version=\"2\">\n <" + child + " title=\"&e" + std::to_string(levels - 1) + ";\"/>\n</" +
            root + ">\n";
    return text;
}

// The same elements with a plain title, padded to the size.
inline std::string PlainXml(std::string const& root, std::string const& child, size_t size) {
    std::string const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " version=\"2\">\n <" + child +
                             " title=\"";
    std::string const tail = "\"/>\n</" + root + ">\n";
    size_t const used = head.size() + tail.size();
    return head + std::string(size > used ? size - used : 0, 'x') + tail;
}

// The same document type behind an XML declaration in UTF-16 that names an
// 8-bit encoding expat does not know ("latin1"): read in 16-bit units, the
// rest is a run of characters without markup; read byte by byte, as expat
// would after the declaration, it is the document type above.
inline std::string Utf16DeclaringLatin1(std::string const& root, std::string const& child) {
    std::string const expanding = ExpandingXml(root, child);
    std::string rest = expanding.substr(expanding.find("?>") + 2);
    if (rest.size() % 2 != 0) rest += " ";
    std::string text;
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"latin1\"?>")) {
        text += c;
        text += '\0';
    }
    return text + rest;
}

using childtest::RunInChild;
using childtest::SChildRun;

} // namespace slvtest

#endif
