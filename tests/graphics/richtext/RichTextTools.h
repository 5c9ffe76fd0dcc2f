// Rich texts for tests: buffers built run by run, their stored form and
// their laid-out lines.
#ifndef GRAPHICS_TESTS_MODEL_RICHTEXTTOOLS_H
#define GRAPHICS_TESTS_MODEL_RICHTEXTTOOLS_H

#include <string>

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/richtext/RichTextXml.h"

namespace graphicstest {

// The document that the format writes for the buffer.
inline std::string SaveXml(wxRichTextBuffer const& buffer) {
    wxMemoryOutputStream out;
    if (!graphics::SaveRichTextXML(buffer, out)) return "<failed>";
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

inline bool LoadXml(wxRichTextBuffer& buffer, std::string const& document) {
    wxMemoryInputStream in(document.data(), document.size());
    return graphics::LoadRichTextXML(buffer, in);
}

// A new paragraph at the end of the buffer, without attributes and runs.
inline wxRichTextParagraph* AddParagraph(wxRichTextBuffer& buffer, wxRichTextAttr const* attr = nullptr) {
    wxRichTextParagraph* paragraph = new wxRichTextParagraph(&buffer);
    if (attr != nullptr) paragraph->SetAttributes(*attr);
    buffer.AppendChild(paragraph);
    return paragraph;
}

inline wxRichTextPlainText* AddRun(wxRichTextParagraph* paragraph, wxString const& text,
                                   wxRichTextAttr const* attr = nullptr) {
    wxRichTextAttr style = attr != nullptr ? *attr : wxRichTextAttr();
    wxRichTextPlainText* run = new wxRichTextPlainText(text, paragraph, &style);
    paragraph->AppendChild(run);
    return run;
}

// The lines of all paragraphs as the last layout made them.
inline int LineCount(wxRichTextBuffer* buffer) {
    int lines = 0;
    for (wxRichTextObject* child : buffer->GetChildren()) {
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child))
            lines += static_cast<int>(paragraph->GetLines().size());
    }
    return lines;
}

// The runs of a paragraph as the format stores them.
inline std::string ParagraphXml(std::string const& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">\n"
           "  <paragraphlayout>\n"
           "    <paragraph>" +
           inner +
           "\n    </paragraph>\n"
           "  </paragraphlayout>\n"
           "</richtext>\n";
}

} // namespace graphicstest

#endif
