// A rich text kept as the document the program writes for it, in little room,
// until it is needed as a rich text: the cells of a large table are painted,
// measured and edited a few rows at a time, and the rest are only saved and
// copied. A text of one run in one paragraph (what a cell usually holds) is
// kept as its run; the document's parts before and after the run are shared
// by every text that has them (the cells of a column in one style). Any other
// text is kept as its whole document.
#ifndef GRAPHICS_RICHTEXT_STOREDRICHTEXT_H
#define GRAPHICS_RICHTEXT_STOREDRICHTEXT_H

#include <memory>
#include <string>
#include <string_view>

#include <wx/string.h>

class wxRichTextBuffer;

namespace graphics {

class CStoredRichText {
public:
    // No text.
    CStoredRichText() = default;
    // The document that WriteRichTextXML gives for the buffer.
    explicit CStoredRichText(wxRichTextBuffer const& buffer);
    // The document that the buffer was read from, as it was read.
    CStoredRichText(std::string const& document, wxRichTextBuffer const& buffer);

    bool IsNull() const { return !m_head; }
    // The document, byte for byte as it was made, in place of what out held.
    void Write(std::string& out) const;
    // A new buffer with the skin's basic style read from the document, marked
    // for layout; null for no text.
    wxRichTextBuffer* MakeBuffer() const;
    // The text as the buffer gives it (GetText), without making the buffer.
    wxString GetText() const;
    // The same document with `text` as its run, into `other`: what a buffer
    // of this text's style holding `text` alone writes. False (other
    // unchanged) when this document is not of one run that reads as its
    // text, or `text` would not be one run (AppendRichTextRun).
    bool WithText(wxString const& text, CStoredRichText& other) const;

    // The parts shared between texts now held (for tests).
    static size_t SharedPartCount();

    // Where the document's one run lies, as a text kept in parts is split:
    // its content from `start` to `end`; false when the document is not of
    // one paragraph holding one text element and nothing else of note.
    static bool FindRun(std::string_view document, size_t& start, size_t& end);
    // Whether the run's content, as FindRun finds it, reads back surely as
    // the text of one run whatever document holds it: printable ASCII and
    // references to characters of 32 and above (none to a double quote),
    // not empty, not blank but within quotes, not quoted at one edge only,
    // not longer than `most` characters; its text's length into
    // `characters`.
    static bool IsPlainRun(std::string_view run, size_t most, size_t& characters);
    // This text's document with `run` (IsPlainRun) in place of its own run,
    // into `other`: false (other unchanged) when this text is not kept in
    // parts.
    bool WithRun(std::string_view run, CStoredRichText& other) const;
    // The parts around the run; null while the text is not kept in parts.
    std::shared_ptr<std::string const> const& GetHead() const { return m_head; }
    std::shared_ptr<std::string const> const& GetTail() const { return m_tail; }

private:
    // Kept in parts where the document is of one run that reads as the text.
    void Keep(std::string const& document, wxRichTextBuffer const& buffer);

    // All of the document when it is not of one run.
    std::shared_ptr<std::string const> m_head;
    // The run's text content as written; meaningful with a tail only.
    std::string m_run;
    std::shared_ptr<std::string const> m_tail;
};

} // namespace graphics

#endif
