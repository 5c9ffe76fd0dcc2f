#include "zuvo/gui/skin/TabSkin.h"

namespace zuvo {
namespace gui {
namespace skin {

CTabSkin::CTabSkin() : m_lists(StateCount) {}

CTabSkin::~CTabSkin() {}

String CTabSkin::getID() const { return m_id; }
CDynamicMargins CTabSkin::getCoreMargins() const { return m_coreMargins; }
CDynamicMargins CTabSkin::getOverlapMargins() const { return m_overlapMargins; }
PT<IConstEnum> CTabSkin::getStateLayerEnum(int state) const { return m_lists.getStateLayerEnum(state); }
PT<IConstEnum> CTabSkin::getTransitionLayerEnum(int from, int to) const {
    return m_lists.getTransitionLayerEnum(from, to);
}

void CTabSkin::setID(String const& id) { m_id = id; }
void CTabSkin::setCoreMargins(CDynamicMargins const& margins) { m_coreMargins = margins; }
void CTabSkin::setOverlapMargins(CDynamicMargins const& margins) { m_overlapMargins = margins; }
void CTabSkin::addStateLayer(int state, ILayer const* layer) { m_lists.addStateLayer(state, layer); }
void CTabSkin::addTransitionLayer(int from, int to, ILayer const* layer) {
    m_lists.addTransitionLayer(from, to, layer);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
