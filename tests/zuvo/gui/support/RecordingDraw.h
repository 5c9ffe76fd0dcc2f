// A drawing surface that writes every call to a log, as "draw:<call>".
#ifndef TESTS_ZUVO_GUI_SUPPORT_RECORDINGDRAW_H
#define TESTS_ZUVO_GUI_SUPPORT_RECORDINGDRAW_H

#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/Image.h"

#include "zuvo/gui/support/FakeFont.h"

namespace gui_test {

using namespace zuvo;
using namespace zuvo::gui;

// Turns drawing calls into lines of text in the test's log, and answers queries from plain fields
// instead of a device. The calls format their arguments with the text helpers and pass the result
// to note, which adds the prefix and appends the line. Text placed into a rectangle is measured
// with the current font, moved to its place and sent through drawText, so it shares that call's
// counter and planned failure. The log and the counter of saved states are reached through raw
// pointers: the log must outlive the surface, and the surface the states it handed out.
inline std::string rectText(CRect const& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// The text as UTF-8; "<null>" for the null string.
inline std::string textOf(String const& text) {
    if (text->isNull()) return "<null>";
    String z = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

// Measures text in its current font when that is a CFakeFont (nothing without
// one), and places text into rectangles as the device-context surface does.
class CRecordingDraw : public CObject, public virtual IDraw {
public:
    // Counts the states alive, so a test can see them released.
    class CState : public CObject, public virtual IDrawState {
    public:
        explicit CState(int* alive) : m_alive(alive) { ++*m_alive; }
        ~CState() override { --*m_alive; }

    private:
        int* m_alive;
    };

    CRecordingDraw(std::vector<std::string>* log, CRect const& clip) : clip(clip), m_log(log) {}

    void setColor(CColor const& value) override {
        note("setColor(" + std::to_string(value.getValue()) + ")");
        color = value;
    }
    CColor getColor() const override { return color; }
    void setOpacity(double value) override {
        note("setOpacity(" + std::to_string(value) + ")");
        opacity = value;
    }
    double getOpacity() const override { return opacity; }
    void changeBaseOpacity(double factor) override { note("changeBaseOpacity(" + std::to_string(factor) + ")"); }
    void setFont(IFont* value) override {
        font = value;
    }
    P<IFont> getFont() const override { return font; }
    void moveOrigin(CPoint const& offset) override {
        note("moveOrigin(" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ")");
    }
    void pushClipRect(CRect const& rect) override {
        note("pushClipRect(" + rectText(rect) + ")");
        ++clipDepth;
    }
    void popClipRect() override {
        note("popClipRect");
        if (clipDepth > 0) --clipDepth;
    }
    void replaceTopClipRect(CRect const& rect) override { note("replaceTopClipRect(" + rectText(rect) + ")"); }
    CRect getClipRect() const override {
        // note is not const, so a const getter needs the cast to write its line.
        const_cast<CRecordingDraw*>(this)->note("getClipRect");
        return clip;
    }
    PT<IDrawState> saveState() override {
        note("saveState");
        // With keepsStates off the call still leaves its line, but the caller gets null and has no
        // state to restore.
        if (!keepsStates) return nullptr;
        return newObj<CState>(&statesAlive);
    }
    // Leaves color, opacity, font and clipDepth as they are; a test checks the call, not its
    // effect.
    void restoreState(IDrawState&) override { note("restoreState"); }
    int getTextWidth(String const& text) override { return getTextSize(text).width; }
    CSize getTextSize(String const& text) override {
        // A null font and a font of another class both fail the cast, so text then measures 0 by
        // 0.
        CFakeFont const* fake = dynamic_cast<CFakeFont const*>(font.get());
        if (!fake) return CSize(0, 0);
        return CSize(fake->measure(text), fake->height());
    }
    void drawPoint(CPoint const& p) override { note("drawPoint(" + pointText(p) + ")"); }
    void drawLine(CPoint const& a, CPoint const& b) override {
        note("drawLine(" + pointText(a) + "," + pointText(b) + ")");
    }
    void drawRect(CRect const& rect) override { note("drawRect(" + rectText(rect) + ")"); }
    void fillRect(CRect const& rect) override { note("fillRect(" + rectText(rect) + ")"); }
    void drawOval(CRect const& rect, int width) override {
        note("drawOval(" + rectText(rect) + "," + std::to_string(width) + ")");
    }
    void fillOval(CRect const& rect) override { note("fillOval(" + rectText(rect) + ")"); }
    // "drawText(x,y,'text',font)"; throws std::runtime_error on the call
    // numbered throwOnDrawText (counting from 1).
    void drawText(CPoint const& p, String const& text) override {
        // Counted before the throw, so the failing call uses up its number but leaves no line:
        // with throwOnDrawText at 2 the first and third calls are logged. The default 0 matches no
        // call.
        ++drawTextCalls;
        if (drawTextCalls == throwOnDrawText) throw std::runtime_error("drawText failed");
        note("drawText(" + pointText(p) + ",'" + textOf(text) + "'," + fontName(font) + ")");
    }
    void drawTextIntoRect(CRect const& rect, String const& text, double horzAlign, double vertAlign,
                          bool clipToRect) override {
        CSize const size = getTextSize(text);
        // The free space is shared out by the factor: in a rectangle at x 10, 100 wide, a text 40
        // wide with 0.5 starts at 10 + 60 * 0.5 = 40. A text wider than the rectangle makes the
        // space negative and can start left of it.
        int const x = rect.x + static_cast<int>((rect.width - size.width) * horzAlign);
        int const y = rect.y + static_cast<int>((rect.height - size.height) * vertAlign);
        if (clipToRect) pushClipRect(rect);
        try {
            drawText(CPoint(x, y), text);
        } catch (...) {
            // Undoes the push before the error goes on, so clipDepth is balanced after a failed
            // drawText as well.
            if (clipToRect) popClipRect();
            throw;
        }
        if (clipToRect) popClipRect();
    }
    void drawImage(CPoint const& p, IImage const&, TConstOptArg<CRect> source) override {
        // "-" stands for a call without a source rectangle; the image itself leaves no trace in
        // the line.
        note("drawImage(" + pointText(p) + "," + (source.isNone() ? std::string("-") : rectText(*source)) + ")");
    }
    void drawImageScaled(CRect const& dest, IImage const&, TConstOptArg<CRect> source) override {
        note("drawImageScaled(" + rectText(dest) + "," +
             (source.isNone() ? std::string("-") : rectText(*source)) + ")");
    }
    void drawIcon(CPoint const& p, IIcon const&) override { note("drawIcon(" + pointText(p) + ")"); }
    void flush() override { note("flush"); }

    CRect clip;
    CColor color;
    double opacity = 1.0;
    P<IFont> font;
    bool keepsStates = true;
    int statesAlive = 0;
    int clipDepth = 0;
    int drawTextCalls = 0;
    int throwOnDrawText = 0;

private:
    static std::string pointText(CPoint const& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void note(std::string const& call) { m_log->push_back("draw:" + call); }

    std::vector<std::string>* m_log;
};

} // namespace gui_test

#endif
