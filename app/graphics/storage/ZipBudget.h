// What a zip-based file (a project, template or theme file, the clipboard's
// document) may cost to read, by the bytes its entries take in the file.
#ifndef GRAPHICS_STORAGE_ZIPBUDGET_H
#define GRAPHICS_STORAGE_ZIPBUDGET_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxZipEntry;

#include "graphics/pictures/PictureBudget.h"
#include "wxutil/XmlInput.h"

namespace graphics {

// What the XML read from one zip-based file (a project, template or theme
// file, the clipboard's document) may unpack and build in all, by the bytes
// that its ".xml" entries take in the file (as its directory gives them:
// pictures and other entries buy nothing): XmlUnpackPerByte times those bytes
// in XML text and one element, attribute or text for every
// XmlEntryBytesPerNode of them, at least the floors and at most the
// ceilings. The program's deflated rich texts unpack to about 3 times their
// bytes and hold about a fifth of a node per byte, a theme's XML 4.5 times
// and two fifths. The largest real project (a data disc of 20,000 files
// listed in four track tables) holds 145 MB of XML entries that unpack to
// 490 MB and 32 million nodes, most of them in 480,000 small rich texts, each
// read and let go.
constexpr unsigned long long XmlUnpackPerByte = 8;
constexpr unsigned long long XmlEntryBytesPerNode = 2;
constexpr size_t XmlUnpackFloor = 4u << 20;
constexpr size_t XmlNodesFloor = 100000;
constexpr size_t XmlUnpackCeiling = 1u << 30;
constexpr size_t XmlNodesCeiling = 96000000;
zuvo::SXmlLimits XmlBudgetOfFile(unsigned long long xmlEntryBytes);

// What the file's main document, whose tree is held while the file is read,
// may unpack and build by the same bytes: XmlHeldUnpackPerByte times them in
// XML text and one node for every XmlHeldEntryBytesPerNode of them, between
// the same floors and ceilings; its nodes are those its tree holds (texts of
// white space only left out). A node takes a reader about 170 bytes and a
// byte of XML text about 7, so that a document at these rates costs at most
// about 24 bytes a byte of the file, within what the largest real project
// costs (26): its "project.xml" unpacks to half its file's XML bytes and
// holds a fortieth of a node per byte. The program's own documents hold less
// than a fourteenth of a node per byte (a theme 0.071, a large project's
// 0.044), so that a document that the writer stores has room in its own
// bytes.
constexpr unsigned long long XmlHeldUnpackPerByte = 1;
constexpr unsigned long long XmlHeldEntryBytesPerNode = 10;
zuvo::SXmlLimits XmlHeldBudgetOfFile(unsigned long long xmlEntryBytes);
// The cells that the tables of the file build while its main document is
// held count with the document's nodes, within what XmlHeldBudgetOfFile
// gives the file: a cell as TableCellNodes nodes (an empty cell takes about
// 300 bytes, a node about 170), less the node of its element where the file
// holds one, which the document counts. A table of rows and columns that
// hold no cells thus builds no more than the file's bytes buy (2,000 empty
// rows and 2,000 empty columns in 557 bytes built 4 million cells, 1.1 GiB).
// The program's own tables write a cell element of three nodes or more for
// each cell, its text in an entry of its own: stored, even an empty cell
// has room in its own bytes, and the document of the data disc of 20,000
// files in four track tables holds 480,000 cells beside 3.3 million nodes,
// where its bytes buy 14.5 million.
constexpr unsigned long long TableCellNodes = 2;

// The paragraphs and runs that the rich texts read from one file may build
// and hold at once, each reading counted (a text named again builds them
// again): TextObjectsFloor, and one more for every TextBytesPerObject bytes
// that the text entries read take in the file (as its directory gives them,
// each entry once; the main document and entries that nothing names buy
// none), at most TextObjectsCeiling. A paragraph or run, laid out, costs
// about 1.4 KB, so that texts at this rate cost about 22 bytes a byte of the
// file, within what the largest real project costs (25); the floor, 16 texts
// of as many paragraphs as a text may hold (MaxRichTextParagraphs) of a run
// each, about 180 MiB, lets any few texts the program makes open whatever
// their bytes. The program's densest texts take 16 to 27 bytes a paragraph
// or run even when stored, and its deflated texts far less: the writer
// stores a text entry whose deflated bytes would not buy its paragraphs and
// runs.
constexpr unsigned long long TextBytesPerObject = 64;
constexpr size_t TextObjectsFloor = 131072;
constexpr size_t TextObjectsCeiling = 4000000;
// The same with a floor of that many.
size_t TextObjectsOfFile(unsigned long long textEntryBytes, size_t floor = TextObjectsFloor);

// The bytes the entry takes in the file, as the zip's directory gives them.
unsigned long long EntryBytesInFile(wxZipEntry const& entry);

} // namespace graphics

#endif
