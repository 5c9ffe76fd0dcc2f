// Connections (two-way byte channels), docks (listening end points) and the
// factories that make them for an address.
#ifndef ZUVO_NET_CONNECTION_H
#define ZUVO_NET_CONNECTION_H

#include "zuvo/io/Stream.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/net/Address.h"

namespace zuvo {
namespace net {

class ZUVO_API IConnection : public virtual IBase {
public:
    // True from creation until both streams have been closed, whatever the
    // state of the connect.
    virtual bool isConnected() const = 0;
    // Waits until the connect has finished, with success or not.
    virtual void waitConnected() const = 0;
    // Null once that stream has been closed.
    virtual PT<IInStream> getInStream() = 0;
    virtual PT<IOutStream> getOutStream() = 0;
    // Null when none is known.
    virtual PT<INetAddress> getLocalAddress() const = 0;
    virtual PT<INetAddress> getPartnerAddress() const = 0;
    // Closes the input stream, then the output stream.
    virtual void close() = 0;
};

// A connection whose blocking waits (connect, receive, send) can be bounded.
class ZUVO_API ITimeLimitedConnection : public virtual IBase {
public:
    // The longest wait without progress, in milliseconds; -1 (the default) for
    // none. A wait that runs out raises the system error of ETIMEDOUT.
    virtual void setTimeLimit(int milliseconds) = 0;
    virtual int getTimeLimit() const = 0;
};

// A listening end point that hands out the connections it accepts.
class ZUVO_API IConnectionDock : public virtual IBase {
public:
    // The next waiting connection, or null at once when none waits.
    virtual PT<IConnection> acceptConnection() = 0;
    virtual PT<INetAddress> getDockAddress() const = 0;
    virtual void close() = 0;
};

// The try forms answer null for an address of a kind they do not serve; the
// plain forms throw CCastError for it. Failures of the system pass out of both.
class ZUVO_API IConnectionFactory : public virtual IBase {
public:
    virtual PT<IConnection> tryCreateConnection(INetAddress const& address, TConstOptArg<IValueList> options) = 0;
    virtual PT<IConnection> createConnection(INetAddress const& address, TConstOptArg<IValueList> options) = 0;
};

class ZUVO_API IConnectionDockFactory : public virtual IBase {
public:
    virtual PT<IConnectionDock> tryCreateConnectionDock(INetAddress const& address,
                                                        TConstOptArg<IValueList> options) = 0;
    virtual PT<IConnectionDock> createConnectionDock(INetAddress const& address,
                                                     TConstOptArg<IValueList> options) = 0;
};

} // namespace net
} // namespace zuvo

#endif
