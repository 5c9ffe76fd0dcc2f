// Text styles of the toolkit: runs of fonts over one text.
#ifndef ZUVO_GUI_TEXTSTYLES_H
#define ZUVO_GUI_TEXTSTYLES_H

#include <vector>

#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class IFont;
class ITextStyleCursor;

// Which font each stretch of a text is drawn in. Windows keep them beside
// their text and hand them to their core window; the text tools measure, break
// and draw texts run by run. Positions and lengths count characters.
class ZUVO_API ITextStyles : public virtual IBase {
public:
    // A walk over the runs as they are now, before the first entry.
    virtual PT<ITextStyleCursor> createStyleCursor() const = 0;
    // Styles over the text's part [start, end) (end -1: the text's end), the
    // runs cut and re-based to it; what no run covered has no font.
    virtual PT<ITextStyles> slice(int start, int end) const = 0;
    // Whether the text has the styles' characters, letter case counting.
    virtual bool isCompatibleWithText(String const& text) const = 0;
    // No run, or an empty text.
    virtual bool isEmpty() const = 0;
};

// One entry after another; before the first (and after reset) the start and
// length are 0 and the font null.
class ZUVO_API ITextStyleCursor : public virtual IBase {
public:
    // False, without moving, after the last entry.
    virtual bool next() = 0;
    virtual void reset() = 0;
    virtual int getStart() const = 0;
    virtual int getLength() const = 0;
    // Always 0: a font run.
    virtual int getType() const = 0;
    // Null when the run has no font of its own.
    virtual PT<IFont> getFont() const = 0;
};

// Runs in increasing order of start, without overlap. Styles over a text of n
// characters start with the one run (0, n, no font), over an empty text with
// none. Neighbouring runs of one font are not merged, and ranges are not cut
// to the text. One thread at a time.
class ZUVO_API CTextStyles : public CObject, public virtual ITextStyles {
public:
    // A run: start, length and font (null: none of its own). Never changed
    // once made; shared between styles and cursors.
    class ZUVO_API CStyle : public CObject {
    public:
        CStyle(int start, int length, IFont* font);
        ~CStyle() override;

        int getStart() const { return m_start; }
        int getLength() const { return m_length; }
        PT<IFont> getFont() const;
        // A run with this run's font and the values as given.
        PT<CStyle> createSubAreaStyle(int start, int length) const;

    private:
        int m_start;
        int m_length;
        P<IFont> m_font;
    };

    // Keeps the runs the styles had when it was made.
    class ZUVO_API CCursor : public CObject, public virtual ITextStyleCursor {
    public:
        explicit CCursor(std::vector<P<CStyle> > const& runs);
        ~CCursor() override;

        bool next() override;
        void reset() override;
        int getStart() const override;
        int getLength() const override;
        int getType() const override;
        PT<IFont> getFont() const override;

    private:
        std::vector<P<CStyle> > m_runs;
        int m_index;
    };

    explicit CTextStyles(String const& text);
    ~CTextStyles() override;
    CTextStyles(CTextStyles const&) = delete;
    CTextStyles& operator=(CTextStyles const&) = delete;

    // Gives the characters [start, start + length) the font (null allowed):
    // runs inside the range go, runs meeting it in part keep their font
    // outside it. A length of 0 or less changes nothing.
    void setFontStyle(int start, int length, IFont* font);

    PT<ITextStyleCursor> createStyleCursor() const override;
    PT<ITextStyles> slice(int start, int end) const override;
    bool isCompatibleWithText(String const& text) const override;
    bool isEmpty() const override;

private:
    String m_text;
    std::vector<P<CStyle> > m_runs;
};

} // namespace gui
} // namespace zuvo

#endif
