// The edit area: the edit field for several lines of text. It is an edit field
// in every operation; only its core comes from a factory of its own.
#ifndef ZUVO_GUI_EDITAREA_H
#define ZUVO_GUI_EDITAREA_H

#include "zuvo/gui/controls/EditField.h"

namespace zuvo {
namespace gui {

class ZUVO_API IEditArea : public virtual IEditField {};

// An edit-area core serves the edit field's core operations: it reads the
// read-only flag and copies the text change listeners when it is made.
class ZUVO_API ICoreEditArea : public virtual ICoreEditField {};

class ZUVO_API ICoreEditAreaFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreEditAreaFactory"
    static String const SysType;

    virtual PT<ICoreEditArea> createCoreEditArea(IEditArea* facade, TConstOptArg<IValueList> options) = 0;
};

// Editable and without listeners when made. No back-end of this system makes
// edit-area cores: linking fails with CNoSuchObjectError unless a window
// system offers the factory.
class ZUVO_API CEditArea : public CEditField, public virtual IEditArea {
public:
    // Ends by adding the area to the parent, which makes its core when the
    // parent is linked.
    CEditArea(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
              TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
              TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; the caller sets them later.
    explicit CEditArea(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CEditArea() override;
    CEditArea(CEditArea const&) = delete;
    CEditArea& operator=(CEditArea const&) = delete;

protected:
    // The core is kept as the edit field's core; the edit field drops it.
    void createCoreWindow() override;
};

} // namespace gui
} // namespace zuvo

#endif
