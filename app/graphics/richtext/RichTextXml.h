// The XML form of rich texts: every stored or copied rich text (zip entries,
// Base64 blocks, the edit controls' copies) is written and read here, in the
// older "richtext" dialect, byte for byte. wxWidgets' own handler writes a
// later dialect and is not used.
#ifndef GRAPHICS_RICHTEXT_RICHTEXTXML_H
#define GRAPHICS_RICHTEXT_RICHTEXTXML_H

#include <string>

#include <wx/richtext/richtextbuffer.h>

#include "zuvo/text/XmlText.h"

class wxInputStream;
class wxOutputStream;

namespace wxutil {
class CXmlBudget;
}

namespace graphics {

class CPictureBudget;

// What one rich text may hold. A long text of a booklet has a few thousand
// elements and attributes, a cell of a content table about fifty; every
// element costs its buffer up to 1 KiB ("<paragraph/>" makes a paragraph and
// its run). Its bytes may hold pictures.
constexpr zuvo::SXmlLimits RichTextXmlLimits = {zuvo::DefaultXmlLimits.maxBytes, zuvo::DefaultXmlLimits.maxDepth,
                                                200000};

// What a page can show, and so what one text may hold: the largest page
// (420 mm) filled with letters of 4 points (1.5 mm apart, lines 1.5 mm apart)
// shows about 280 lines of 200 letters. Beyond that a text only costs its
// layout, on every change of size or zoom.
constexpr size_t MaxRichTextCharacters = 65536;
constexpr size_t MaxRichTextParagraphs = 4096;

// Why the buffer holds more than a text may, to follow "the text": "holds
// more than 65536 characters, more than a page shows"; empty when it holds
// no more.
wxString RichTextBeyondPage(wxRichTextBuffer const& buffer);

// The document of the whole buffer, as SaveRichTextXML writes it, in place
// of what `out` held.
void WriteRichTextXML(wxRichTextBuffer const& buffer, std::string& out);
// The content of a text element that holds the text as one run, as
// WriteRichTextXML writes it, appended to `out`; false (out unchanged) when
// the text would not be one run there: empty, or holding a line break or
// another control character, or a character XML cannot hold.
bool AppendRichTextRun(std::string& out, wxString const& text);
// Writes the whole buffer; false (nothing written) when the stream is not
// usable. Stream failures while writing are not detected.
bool SaveRichTextXML(wxRichTextBuffer const& buffer, wxOutputStream& stream);
// Empties the buffer's content and fills it from the document; false when the
// stream is not usable (buffer untouched), the document is not well-formed,
// beyond RichTextXmlLimits or the budget's rest (when a budget is given, which
// it then takes from), holds more than a text may (MaxRichTextCharacters,
// MaxRichTextParagraphs: a text of a file, read with a budget; the program's
// own copies are read whole), or its root is not "richtext" (buffer left
// empty).
// The buffer's own attributes and style sheet stay as they were. `refusal`,
// when given, gets why a text was refused for what it holds (beyond its XML
// limits or what a text may hold), to follow "the text"; it stays empty for
// a text that merely does not parse. The pictures of the text (kept as
// graphics::CPicture of their bytes, not decoded), when `pictures` is given,
// take from that budget of a file's pictures, by the size their headers
// give; a picture beyond it refuses the text ("holds a picture of 8192 x
// 8192 pixels that would take the pictures of the file beyond ...").
bool LoadRichTextXML(wxRichTextBuffer& buffer, wxInputStream& stream, wxutil::CXmlBudget* budget = nullptr,
                     wxString* refusal = nullptr, CPictureBudget* pictures = nullptr);
// The same from the document's bytes. `objects`, when given, holds the most
// paragraphs and runs (pictures among them) the text may build and gets
// those it built; a text that would build more is read no further, nothing
// of it is kept, it gets more than the most, and `refusal` stays empty.
bool LoadRichTextXML(wxRichTextBuffer& buffer, char const* data, size_t size, wxutil::CXmlBudget* budget = nullptr,
                     wxString* refusal = nullptr, CPictureBudget* pictures = nullptr,
                     size_t* objects = nullptr);

// The same as a rich-text file handler: name "XML", extension "xml", XML type.
class CRichTextXMLHandler : public wxRichTextFileHandler {
public:
    CRichTextXMLHandler();

    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;
};

} // namespace graphics

#endif
