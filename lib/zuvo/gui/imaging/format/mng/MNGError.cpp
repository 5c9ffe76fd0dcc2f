#include "zuvo/gui/imaging/format/mng/MNGError.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

CMNGError::CMNGError(int code, String const& text) : CError(text, String("MNG Error")), m_code(code) {}

PT<CException> CMNGError::cloneException() const {
    return newObj<CMNGError>(*this);
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
