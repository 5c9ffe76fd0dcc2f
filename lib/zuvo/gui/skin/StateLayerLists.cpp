#include "zuvo/gui/skin/StateLayerLists.h"

namespace zuvo {
namespace gui {
namespace skin {

CStateLayerLists::CStateLayerLists(int count) : m_count(count) {
    for (int i = 0; i < count; ++i) m_states.push_back(newObj<CConstArray>());
    for (int i = 0; i < count * count; ++i) m_transitions.push_back(newObj<CConstArray>());
}

void CStateLayerLists::addStateLayer(int state, ILayer const* layer) {
    if (valid(state)) m_states[static_cast<size_t>(state)]->add(layer);
}

void CStateLayerLists::addTransitionLayer(int from, int to, ILayer const* layer) {
    if (valid(from) && valid(to)) m_transitions[static_cast<size_t>(from * m_count + to)]->add(layer);
}

PT<IConstEnum> CStateLayerLists::getStateLayerEnum(int state) const {
    if (!valid(state)) return newObj<CEmptyEnum>();
    return m_states[static_cast<size_t>(state)]->getConstElementEnum();
}

PT<IConstEnum> CStateLayerLists::getTransitionLayerEnum(int from, int to) const {
    if (!valid(from) || !valid(to)) return newObj<CEmptyEnum>();
    return m_transitions[static_cast<size_t>(from * m_count + to)]->getConstElementEnum();
}

} // namespace skin
} // namespace gui
} // namespace zuvo
