// A drawing surface that writes every call to a log, as "draw:<call>".
#ifndef TESTS_ZUVO_GUI_SUPPORT_RECORDINGDRAW_H
#define TESTS_ZUVO_GUI_SUPPORT_RECORDINGDRAW_H

#include <string>
#include <vector>

#include "zuvo/gui/Color.h"
#include "zuvo/gui/Draw.h"

namespace gui_test {

using namespace zuvo;
using namespace zuvo::gui;

inline std::string rectText(CRect const& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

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
    void moveOrigin(CPoint const& offset) override {
        note("moveOrigin(" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ")");
    }
    void pushClipRect(CRect const& rect) override { note("pushClipRect(" + rectText(rect) + ")"); }
    CRect getClipRect() const override {
        const_cast<CRecordingDraw*>(this)->note("getClipRect");
        return clip;
    }
    PT<IDrawState> saveState() override {
        note("saveState");
        if (!keepsStates) return nullptr;
        return newObj<CState>(&statesAlive);
    }
    void restoreState(IDrawState&) override { note("restoreState"); }
    void fillRect(CRect const& rect) override { note("fillRect(" + rectText(rect) + ")"); }

    CRect clip;
    CColor color;
    bool keepsStates = true;
    int statesAlive = 0;

private:
    void note(std::string const& call) { m_log->push_back("draw:" + call); }

    std::vector<std::string>* m_log;
};

} // namespace gui_test

#endif
