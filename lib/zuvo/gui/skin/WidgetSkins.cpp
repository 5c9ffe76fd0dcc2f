#include "zuvo/gui/skin/WidgetSkins.h"

namespace zuvo {
namespace gui {
namespace skin {

CButtonSkin::CButtonSkin() : m_lists(StateCount) {}

CButtonSkin::~CButtonSkin() {}

String CButtonSkin::getID() const { return m_id; }
PT<IConstEnum> CButtonSkin::getStateLayerEnum(int state) const { return m_lists.getStateLayerEnum(state); }
PT<IConstEnum> CButtonSkin::getTransitionLayerEnum(int from, int to) const {
    return m_lists.getTransitionLayerEnum(from, to);
}
void CButtonSkin::setID(String const& id) { m_id = id; }
void CButtonSkin::addStateLayer(int state, ILayer const* layer) { m_lists.addStateLayer(state, layer); }
void CButtonSkin::addTransitionLayer(int from, int to, ILayer const* layer) {
    m_lists.addTransitionLayer(from, to, layer);
}

CCheckBoxSkin::CCheckBoxSkin() : m_lists(StateCount) {}

CCheckBoxSkin::~CCheckBoxSkin() {}

String CCheckBoxSkin::getID() const { return m_id; }
PT<IConstEnum> CCheckBoxSkin::getStateLayerEnum(int state) const { return m_lists.getStateLayerEnum(state); }
PT<IConstEnum> CCheckBoxSkin::getTransitionLayerEnum(int from, int to) const {
    return m_lists.getTransitionLayerEnum(from, to);
}
void CCheckBoxSkin::setID(String const& id) { m_id = id; }
void CCheckBoxSkin::addStateLayer(int state, ILayer const* layer) { m_lists.addStateLayer(state, layer); }
void CCheckBoxSkin::addTransitionLayer(int from, int to, ILayer const* layer) {
    m_lists.addTransitionLayer(from, to, layer);
}

CActiveFieldSkin::CActiveFieldSkin() : m_lists(StateCount) {}

CActiveFieldSkin::~CActiveFieldSkin() {}

String CActiveFieldSkin::getID() const { return m_id; }
PT<IConstEnum> CActiveFieldSkin::getStateLayerEnum(int state) const { return m_lists.getStateLayerEnum(state); }
PT<IConstEnum> CActiveFieldSkin::getTransitionLayerEnum(int from, int to) const {
    return m_lists.getTransitionLayerEnum(from, to);
}
void CActiveFieldSkin::setID(String const& id) { m_id = id; }
void CActiveFieldSkin::addStateLayer(int state, ILayer const* layer) { m_lists.addStateLayer(state, layer); }
void CActiveFieldSkin::addTransitionLayer(int from, int to, ILayer const* layer) {
    m_lists.addTransitionLayer(from, to, layer);
}

}  // namespace skin
}  // namespace gui
}  // namespace zuvo
