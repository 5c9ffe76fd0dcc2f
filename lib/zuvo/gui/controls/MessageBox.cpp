#include "zuvo/gui/controls/MessageBox.h"

namespace zuvo {
namespace gui {

String const IMessageBoxFactory::SysType(L"zuvo.gui.MessageBoxFactory");

} // namespace gui
} // namespace zuvo
