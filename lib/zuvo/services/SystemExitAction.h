// The action that ends the system's work loop, such as a main frame's close action.
#ifndef ZUVO_SYSTEMEXITACTION_H
#define ZUVO_SYSTEMEXITACTION_H

#include "zuvo/services/Action.h"
#include "zuvo/services/System.h"

namespace zuvo {

class ZUVO_API CSystemExitAction : public CObject, public virtual IAction {
public:
    // Signals the global system at the moment the action is performed.
    CSystemExitAction();
    // Signals the given system; null stands for the global one.
    explicit CSystemExitAction(ISystem* system);
    ~CSystemExitAction() override;

    // Calls signalExit; may be performed any number of times.
    void performAction() override;

private:
    P<ISystem> m_system;
};

} // namespace zuvo

#endif
