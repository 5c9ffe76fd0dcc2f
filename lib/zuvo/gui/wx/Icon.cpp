/*
 * Fills the icon factory's place in the back-end with a loader that throws before returning any
 * icon.
 */
#include "zuvo/gui/wx/Icon.h"

#include "zuvo/core/Errors.h"

namespace zuvo {
namespace gui {
namespace wx {

CIconFactory::CIconFactory() {}

CIconFactory::~CIconFactory() {}

PT<IIcon> CIconFactory::loadIcon(IURI const&) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

} // namespace wx
} // namespace gui
} // namespace zuvo
