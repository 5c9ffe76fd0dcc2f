// The file and folder dialog factories. A window system keeps one of each under
// its SysType when its back-end offers such dialogs; the process-wide factories
// are the objects the process-wide window system keeps there.
#ifndef ZUVO_GUI_FILEDIALOGS_H
#define ZUVO_GUI_FILEDIALOGS_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class ZUVO_API IFileDialogFactory : public virtual IBase {
public:
    // "zuvo.gui.FileDialogFactory".
    static String const SysType;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IFileDialogFactory)
};

class ZUVO_API IFolderDialogFactory : public virtual IBase {
public:
    // "zuvo.gui.FolderDialogFactory".
    static String const SysType;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IFolderDialogFactory)
};

// The factories of the process-wide window system: null when the object kept
// under the name is of another kind; CNoSuchObjectError when there is none,
// as with the window systems of this system, which register neither.
ZUVO_API PT<IFileDialogFactory> createGlobalFileDialogFactory();
ZUVO_API PT<IFolderDialogFactory> createGlobalFolderDialogFactory();

} // namespace gui
} // namespace zuvo

#endif
