// The error of a libmng failure while decoding.
#ifndef ZUVO_GUI_FORMAT_MNG_MNGERROR_H
#define ZUVO_GUI_FORMAT_MNG_MNGERROR_H

#include "zuvo/core/Exception.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

// Type "MNG Error"; the text is libmng's last message (or what a callback
// failed with), the code libmng's return code.
class ZUVO_API CMNGError : public CError {
public:
    CMNGError(int code, String const& text);
    PT<CException> cloneException() const override;

    int getErrorCode() const { return m_code; }

private:
    int m_code;
};

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
