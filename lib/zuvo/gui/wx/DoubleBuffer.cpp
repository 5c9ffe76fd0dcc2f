/*
 * Gathers drawing meant for another surface and copies it over in one go. The order is prepare,
 * draw, commit: prepare notes the target rectangle and shifts the origin, and commit uses that
 * rectangle to place the pixels. prepare and reset both return to the state saved by the
 * constructor, so clips and origin moves do not pile up between uses.
 */
#include "zuvo/gui/wx/DoubleBuffer.h"

#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace zuvo {
namespace gui {
namespace wx {

CDoubleBuffer::CDoubleBuffer(CSize const& size) : CDIBDraw(size), m_bufferSize(size), m_targetRect(0, 0, 0, 0) {
    m_initialState = saveState();
}

CDoubleBuffer::~CDoubleBuffer() {
    m_initialState = nullptr;
}

void CDoubleBuffer::prepare(IDraw& target, CSize const& size) {
    restoreState(*m_initialState);
    m_targetRect = target.getClipRect();
    if (m_targetRect.width <= 0 || m_targetRect.height <= 0) {
        m_targetRect = CRect(0, 0, size.width, size.height);
    }
    if (m_targetRect.width > m_bufferSize.width) m_targetRect.width = m_bufferSize.width;
    if (m_targetRect.height > m_bufferSize.height) m_targetRect.height = m_bufferSize.height;
    pushClipRect(CRect(0, 0, m_targetRect.width, m_targetRect.height));
    // Moved after the push, whose rectangle is in buffer coordinates. For a target rectangle at
    // (50, 30), the target's point (50, 30) now lands on the buffer's (0, 0).
    moveOrigin(CPoint(-m_targetRect.x, -m_targetRect.y));
    {
        P<IFont> font = target.getFont();
        setFont(font);
    }
    setColor(target.getColor());
    setOpacity(target.getOpacity());
}

void CDoubleBuffer::commit(IDraw& target) {
    flush();
    P<IRGBAImage> image = getRGBAImage();
    CRect const source(0, 0, m_targetRect.width, m_targetRect.height);
    target.drawImage(CPoint(m_targetRect.x, m_targetRect.y), *image, &source);
}

void CDoubleBuffer::reset() {
    restoreState(*m_initialState);
    m_targetRect = CRect(0, 0, 0, 0);
}

void CDoubleBuffer::setOpacity(double opacity) {
    CDCDrawBase::setOpacity(opacity);
}

} // namespace wx
} // namespace gui
} // namespace zuvo
