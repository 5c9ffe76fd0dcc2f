#include "zuvo/services/SystemExitAction.h"

namespace zuvo {

CSystemExitAction::CSystemExitAction() {}

CSystemExitAction::CSystemExitAction(ISystem* system) : m_system(system) {}

CSystemExitAction::~CSystemExitAction() {}

void CSystemExitAction::performAction() {
    if (m_system) {
        m_system->signalExit();
    } else {
        ISystem::getGlobalInstance()->signalExit();
    }
}

} // namespace zuvo
