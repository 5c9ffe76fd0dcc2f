// The XML form of rich texts: every stored or copied rich text (zip entries,
// Base64 blocks, the edit controls' copies) is written and read here, in the
// older "richtext" dialect, byte for byte. wxWidgets' own handler writes a
// later dialect and is not used.
#ifndef GRAPHICS_MODEL_RICHTEXTXML_H
#define GRAPHICS_MODEL_RICHTEXTXML_H

#include <wx/richtext/richtextbuffer.h>

#include "zuvo/text/XmlText.h"

class wxInputStream;
class wxOutputStream;

namespace wxutil {
class CXmlBudget;
}

namespace graphics {

// What one rich text may hold. A long text of a booklet has a few thousand
// elements and attributes, a cell of a content table about fifty; every
// element costs its buffer up to 1 KiB ("<paragraph/>" makes a paragraph and
// its run).
constexpr zuvo::SXmlLimits RichTextXmlLimits = {zuvo::DefaultXmlLimits.maxBytes, zuvo::DefaultXmlLimits.maxDepth,
                                                200000};

// Writes the whole buffer; false (nothing written) when the stream is not
// usable. Stream failures while writing are not detected.
bool SaveRichTextXML(wxRichTextBuffer const& buffer, wxOutputStream& stream);
// Empties the buffer's content and fills it from the document; false when the
// stream is not usable (buffer untouched), the document is not well-formed,
// beyond RichTextXmlLimits or the budget's rest (when a budget is given, which
// it then takes from), or its root is not "richtext" (buffer left empty). The
// buffer's own attributes and style sheet stay as they were.
bool LoadRichTextXML(wxRichTextBuffer& buffer, wxInputStream& stream, wxutil::CXmlBudget* budget = nullptr);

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
