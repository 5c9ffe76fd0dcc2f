#include "zuvo/gui/controls/FileDialogs.h"

namespace zuvo {
namespace gui {

String const IFileDialogFactory::SysType(L"zuvo.gui.FileDialogFactory");
String const IFolderDialogFactory::SysType(L"zuvo.gui.FolderDialogFactory");

} // namespace gui
} // namespace zuvo
