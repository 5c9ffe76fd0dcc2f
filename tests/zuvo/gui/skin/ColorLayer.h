// A test layer whose state fills its content rectangle in one colour; layer
// and states write their calls to a shared log as "<name>:<call>".
#ifndef TESTS_ZUVO_GUI_SKIN_COLORLAYER_H
#define TESTS_ZUVO_GUI_SKIN_COLORLAYER_H

#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/skin/Layer.h"

namespace skintest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::skin;

typedef std::vector<std::string> CallLog;

// Declared ahead because layer and state need each other: the state points to its layer, and the
// layer's createState makes states. The state's bodies therefore follow the layer class, where its
// members are known.
class CColorLayer;

class CColorLayerState : public CLayerState {
public:
    CColorLayerState(CColorLayer const* layer, IWindow* window, ITextSource const* source, CSize const& size);
    ~CColorLayerState() override;
    void setSize(CSize const& size) override;
    void draw(IDraw& draw) override;

    IWindow* window() const { return getWindow(); }
    ITextSource const* source() const { return getTextSource(); }

private:
    // The layer as its test type, for note, color and the counters. It must still exist when the
    // state dies, since the destructor writes to it.
    CColorLayer const* m_owner;
};

class CColorLayer : public CLayer {
public:
    CColorLayer(std::string name, int number, CColor color, CallLog* log)
        : CLayer(number), name(std::move(name)), color(color), log(log) {}

    CLayoutSize calcMinSize(IWindow*, ITextSource const*, TConstOptArg<CLayoutSize> size) const override {
        // A call without a size is noted as "calcMinSize(-)", one with 30 by 10 as
        // "calcMinSize(30x10)".
        note("calcMinSize(" + (size.isNone() ? std::string("-") : std::to_string(size->width) + "x" +
                                                                      std::to_string(size->height)) + ")");
        return minSize;
    }
    PT<ILayerState> createState(IWindow* window, ITextSource const* source, CSize const& size) const override {
        note("createState(" + std::to_string(size.width) + "x" + std::to_string(size.height) + ")");
        // Thrown after the note but before the count: a failed attempt shows in the log and leaves
        // statesMade as it was.
        if (failCreate) throw std::runtime_error("createState");
        ++statesMade;
        return newObj<CColorLayerState>(this, window, source, size);
    }
    void note(std::string const& call) const {
        if (log) log->push_back(name + ":" + call);
    }

    std::string name;
    CColor color;
    CallLog* log;
    CLayoutSize minSize;
    bool failCreate = false;
    mutable int statesMade = 0;
    // Raised by a state's constructor and lowered by its destructor, so 0 after a test means that
    // no state was left behind. Mutable, as states hold a const layer.
    mutable int statesAlive = 0;
};

inline CColorLayerState::CColorLayerState(CColorLayer const* layer, IWindow* window, ITextSource const* source,
                                          CSize const& size)
    : CLayerState(layer, window, source, size), m_owner(layer) {
    ++m_owner->statesAlive;
}

inline CColorLayerState::~CColorLayerState() { --m_owner->statesAlive; }

inline void CColorLayerState::setSize(CSize const& size) {
    // Noted before the base acts, so the line precedes whatever the base's resize may cause.
    m_owner->note("setSize(" + std::to_string(size.width) + "x" + std::to_string(size.height) + ")");
    CLayerState::setSize(size);
}

inline void CColorLayerState::draw(IDraw& draw) {
    m_owner->note("draw");
    draw.setColor(m_owner->color);
    draw.fillRect(getContentRect());
}

} // namespace skintest

#endif
