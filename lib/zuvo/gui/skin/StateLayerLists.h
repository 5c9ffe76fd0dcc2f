// Layer lists per state and per ordered pair of states, shared by the skin
// kinds that have states.
#ifndef ZUVO_GUI_SKIN_STATELAYERLISTS_H
#define ZUVO_GUI_SKIN_STATELAYERLISTS_H

#include <vector>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/gui/skin/Layer.h"

namespace zuvo {
namespace gui {
namespace skin {

// count state lists, then count x count transition lists row by row (the list
// of (from, to) is from x count + to), all made empty at once. A state outside
// 0 to count - 1 adds nothing and enumerates empty.
class ZUVO_API CStateLayerLists {
public:
    explicit CStateLayerLists(int count);
    CStateLayerLists(CStateLayerLists const&) = delete;
    CStateLayerLists& operator=(CStateLayerLists const&) = delete;

    int getStateCount() const { return m_count; }
    void addStateLayer(int state, ILayer const* layer);
    void addTransitionLayer(int from, int to, ILayer const* layer);
    PT<IConstEnum> getStateLayerEnum(int state) const;
    PT<IConstEnum> getTransitionLayerEnum(int from, int to) const;

private:
    bool valid(int state) const { return state >= 0 && state < m_count; }

    int m_count;
    std::vector<P<CConstArray> > m_states;
    std::vector<P<CConstArray> > m_transitions;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
