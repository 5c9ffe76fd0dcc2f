// Data offered in several formats, as a drag and drop carries it.
#ifndef ZUVO_MULTIFORMATDATA_H
#define ZUVO_MULTIFORMATDATA_H

#include "zuvo/core/Object.h"

namespace zuvo {

// The toolkit passes such data on unchanged and never reads it.
class ZUVO_API IMultiFormatData : public virtual IBase {};

} // namespace zuvo

#endif
