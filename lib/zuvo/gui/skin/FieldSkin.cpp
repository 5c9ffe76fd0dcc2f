#include "zuvo/gui/skin/FieldSkin.h"

namespace zuvo {
namespace gui {
namespace skin {

CFieldSkin::CFieldSkin() : m_layers(newObj<CConstArray>()) {}

CFieldSkin::~CFieldSkin() {}

String CFieldSkin::getID() const { return m_id; }
PT<IConstEnum> CFieldSkin::getLayerEnum() const { return m_layers->getConstElementEnum(); }
void CFieldSkin::setID(String const& id) { m_id = id; }
void CFieldSkin::addLayer(ILayer const* layer) { m_layers->add(layer); }

CSelectFieldSkin::CSelectFieldSkin() : m_lists(StateCount) {}

CSelectFieldSkin::~CSelectFieldSkin() {}

String CSelectFieldSkin::getID() const { return m_id; }
PT<IConstEnum> CSelectFieldSkin::getStateLayerEnum(int state) const { return m_lists.getStateLayerEnum(state); }
PT<IConstEnum> CSelectFieldSkin::getTransitionLayerEnum(int fromState, int toState) const {
    return m_lists.getTransitionLayerEnum(fromState, toState);
}
void CSelectFieldSkin::setID(String const& id) { m_id = id; }
void CSelectFieldSkin::addStateLayer(int state, ILayer const* layer) { m_lists.addStateLayer(state, layer); }
void CSelectFieldSkin::addTransitionLayer(int fromState, int toState, ILayer const* layer) {
    m_lists.addTransitionLayer(fromState, toState, layer);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
