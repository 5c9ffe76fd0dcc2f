// Off-screen paint buffers of the wxWidgets back-end: drawing aimed at a
// target surface's clipped area lands in the buffer and is copied onto the
// target in one step. For the back-end only.
#ifndef ZUVO_GUI_WX_DOUBLEBUFFER_H
#define ZUVO_GUI_WX_DOUBLEBUFFER_H

#include "zuvo/gui/wx/DIBDraw.h"

namespace zuvo {
namespace gui {
namespace wx {

// Made with a fixed size; the window system pools idle buffers. Used on the
// GUI thread only.
class ZUVO_API CDoubleBuffer : public CDIBDraw {
public:
    explicit CDoubleBuffer(CSize const& size);
    ~CDoubleBuffer() override;

    // Stands for the target's clip rectangle (or, when that is empty, for
    // (0, 0, size)), cut to the buffer's size: drawing with the target's
    // coordinates lands in the buffer, clipped, with the target's font,
    // colour and opacity. The pixels stay as they were.
    void prepare(IDraw& target, CSize const& size);
    // Copies the top-left part of the target rectangle's size onto the target
    // at the target rectangle's position.
    void commit(IDraw& target);
    // The drawing state of a new buffer; the target rectangle becomes empty.
    void reset();
    CSize getBufferSize() const { return m_bufferSize; }
    CRect getTargetRect() const { return m_targetRect; }

    void setOpacity(double opacity) override;

private:
    CSize m_bufferSize;
    P<IDrawState> m_initialState;
    CRect m_targetRect;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
