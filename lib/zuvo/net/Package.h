// The framework's networking package, "zuvo::net".
#ifndef ZUVO_NET_PACKAGE_H
#define ZUVO_NET_PACKAGE_H

#include "zuvo/io/Package.h"

namespace zuvo {
namespace net {

// Stands for the networking in the package manager; it has no work of its own
// when it is switched on or off.
class ZUVO_API CPackage : public CPackageBase {
public:
    CPackage();

protected:
    void initImpl() override;
    void deinitImpl() override;
};

} // namespace net
} // namespace zuvo

#endif
