// What a window's drag-and-drop target is told while a drag passes over it.
#ifndef ZUVO_GUI_DRAGDROPTARGET_H
#define ZUVO_GUI_DRAGDROPTARGET_H

#include "zuvo/gui/window/DropEvents.h"

namespace zuvo {
namespace gui {

class ZUVO_API IDragDropTarget : public virtual IBase {
public:
    // The actions the target accepts for the record's data and position; 0 none.
    virtual int getDragDropActions(IDragDropTargetEvent const& event) = 0;
    virtual void onDragDropEnter(IDragDropTargetEvent const& event) = 0;
    virtual void onDragDropMove(IDragDropTargetEvent const& event) = 0;
    virtual void onDragDropLeave(IDragDropTargetEvent const& event) = 0;
    virtual void onDragDropDrop(IDragDropTargetEvent const& event) = 0;
};

} // namespace gui
} // namespace zuvo

#endif
