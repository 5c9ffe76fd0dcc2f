// The URI interface. CURI, its implementation, comes with the URI value.
#ifndef ZUVO_URI_H
#define ZUVO_URI_H

#include "zuvo/String.h"

namespace zuvo {

// A URI. The framework's errors keep their own clone of one; the system service
// turns file URIs into native paths. toString() gives the URI's complete text.
class ZUVO_API IURI : public virtual IBase {
public:
    // No scheme, user info, host, port, query or fragment, and no path or an empty one.
    virtual bool isEmpty() const = 0;
    // Whether the scheme equals the given one, without regard to case.
    virtual bool hasScheme(String const& scheme) const = 0;
    virtual bool hasScheme() const = 0;
    virtual bool hasHost() const = 0;
    virtual String getHost() const = 0;
    virtual bool hasPath() const = 0;
    // The unescaped path.
    virtual String getPath() const = 0;
    // A new URI equal to this one.
    virtual PT<IURI> clone() const = 0;
};

} // namespace zuvo

#endif
