#include "zuvo/net/Package.h"

namespace zuvo {
namespace net {

CPackage::CPackage() : CPackageBase(String("zuvo::net")) {}

void CPackage::initImpl() {}

void CPackage::deinitImpl() {}

} // namespace net
} // namespace zuvo
