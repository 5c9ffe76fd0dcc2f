#include "zuvo/core/Enum.h"

#include "zuvo/core/Errors.h"

namespace zuvo {

CEmptyEnum::CEmptyEnum() {}

CEmptyEnum::~CEmptyEnum() {}

bool CEmptyEnum::hasMore() const {
    return false;
}

int CEmptyEnum::getElementCount() const {
    return 0;
}

PCT<IBase> CEmptyEnum::nextConst() {
    throw CEndOfEnumError(cast<IBase>(this), nullptr);
}

PT<IBase> CEmptyEnum::next() {
    throw CEndOfEnumError(cast<IBase>(this), nullptr);
}

void CEmptyEnum::reset() {}

} // namespace zuvo
