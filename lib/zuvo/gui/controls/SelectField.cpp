#include "zuvo/gui/controls/SelectField.h"

#include <vector>

#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/window/WindowSequence.h"

namespace zuvo {
namespace gui {

String const ICoreSelectFieldFactory::SysType(L"zuvo.gui.CoreSelectFieldFactory");

CSelectField::CSelectField(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                           TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                           TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_selected(false) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CSelectField::CSelectField(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_selected(false) {}

CSelectField::~CSelectField() {
    // Tells the object-destruct listeners first: a cycle sequence drops the
    // field from the group here.
    try {
        destruct();
    } catch (...) {
    }
}

void CSelectField::setSelectSequence(IWindowSequence* sequence) {
    // P takes the new reference before it lets go of the old one.
    m_selectSequence = sequence;
    if (m_selected) deselectOthers();
}

PT<IWindowSequence> CSelectField::getSelectSequence() {
    return PT<IWindowSequence>(m_selectSequence.get());
}

PCT<IWindowSequence> CSelectField::getSelectSequence() const {
    return PCT<IWindowSequence>(m_selectSequence.get());
}

void CSelectField::setSelected(bool selected) {
    if (selected == m_selected) return;
    // The others' news come before this field's.
    if (selected) deselectOthers();
    if (m_coreSelectField) m_coreSelectField->setSelected(selected);
    m_selected = selected;
    m_stateChangedHandlers.call(this);
}

bool CSelectField::isSelected() const {
    return m_selected;
}

TSelectFieldDelegateGroup& CSelectField::handlersStateChanged() {
    return m_stateChangedHandlers;
}

void CSelectField::deselectOthers() {
    if (!m_selectSequence) return;
    // Held for the walk: the delegates it sets off may let go of any of these.
    P<ISelectField> self = cast<ISelectField>(static_cast<IBase*>(this));
    P<ISelectField> first;
    std::vector<P<IWindow> > visited;
    P<IWindow> current = m_selectSequence->getFirstWindow();
    while (current) {
        ISelectField* field = tryCast<ISelectField>(static_cast<IBase*>(current.get()));
        // Back at the first select field: a cyclic sequence came round.
        if (first && field == first.get()) break;
        // Any window met again ends the walk too, so that a cycle without
        // select fields, or one that holds a window twice, ends.
        for (P<IWindow> const& seen : visited) {
            if (seen.get() == current.get()) return;
        }
        visited.push_back(current);
        if (!first && field) first = field;
        if (field && field != self.get() && field->isSelected()) field->setSelected(false);
        // The sequence the field holds now: a delegate may have changed it.
        if (!m_selectSequence) break;
        current = m_selectSequence->getNextWindow(current.get());
    }
}

void CSelectField::createCoreWindow() {
    P<ICoreSelectFieldFactory> factory = getCoreFactory<ICoreSelectFieldFactory>(*getCurrentWindowSystem());
    m_coreSelectField = factory->createCoreSelectField(this, getCreationOptions());
    setCoreWindow(m_coreSelectField.get());
}

void CSelectField::destroyCoreWindow() {
    CTextDisplay::destroyCoreWindow();
    m_coreSelectField = nullptr;
}

} // namespace gui
} // namespace zuvo
