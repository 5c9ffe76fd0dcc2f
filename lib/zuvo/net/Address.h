// Network addresses: IPv4 addresses and TCP addresses (IPv4 address and port).
#ifndef ZUVO_NET_ADDRESS_H
#define ZUVO_NET_ADDRESS_H

#include "zuvo/core/String.h"

namespace zuvo {
namespace net {

// Any network address.
class ZUVO_API INetAddress : public virtual IBase {
public:
    // A new, independent copy.
    virtual PT<INetAddress> clone() const = 0;
    virtual bool equals(INetAddress const& other) const = 0;
};

// An IPv4 address, held in host order: the most significant byte is the first
// number of the dotted form. The value 0 stands for any local address.
class ZUVO_API IIPAddress : public virtual INetAddress {
public:
    virtual void setIPAddress(unsigned int address) = 0;
    // Throws CParseError for a text that is not one dotted IPv4 address; the
    // address stays as it was then.
    virtual void setIPAddress(String const& address) = 0;
    virtual unsigned int getIPAddress() const = 0;
};

// An IPv4 address with a TCP port (host order; no range is enforced).
class ZUVO_API ITCPAddress : public virtual IIPAddress {
public:
    virtual void setPort(int port) = 0;
    virtual int getPort() const = 0;
};

class ZUVO_API CIPAddress : public CObject, public virtual IIPAddress {
public:
    explicit CIPAddress(unsigned int address);
    CIPAddress(CIPAddress const& other);
    explicit CIPAddress(IIPAddress const& other);
    // Throws CParseError as parseAddress does.
    explicit CIPAddress(String const& text);

    CIPAddress& operator=(CIPAddress const& other);
    CIPAddress& operator=(IIPAddress const& other);

    // The dotted form, such as 192.168.0.1.
    String toStringImpl() const override;
    void setIPAddress(unsigned int address) override;
    void setIPAddress(String const& address) override;
    unsigned int getIPAddress() const override;
    PT<INetAddress> clone() const override;
    // True for any IPv4 address with the same value, a TCP address included.
    bool equals(INetAddress const& other) const override;

    // The address at the start of the text; usedChars (may be null) receives the
    // characters it took. Whatever follows the fourth number is left alone.
    // Throws CParseError "Error parsing IP address." for a missing dot or a
    // number above 255, and "Error parsing integer." where no digit stands.
    static unsigned int parseAddressPrefix(String const& text, int* usedChars);
    // The whole text must be the address.
    static unsigned int parseAddress(String const& text);

private:
    unsigned int m_address;
};

// Not derived from CIPAddress.
class ZUVO_API CTCPAddress : public CObject, public virtual ITCPAddress {
public:
    CTCPAddress(unsigned int address, int port);
    CTCPAddress(CTCPAddress const& other);
    explicit CTCPAddress(ITCPAddress const& other);
    CTCPAddress(IIPAddress const& address, int port);
    // "a.b.c.d:port" or "a.b.c.d" alone (port -1). Throws CParseError: "Error
    // parsing TCP address." for anything but ":" after the address, "Error
    // parsing integer." for a port that is not all digits, and "Error parsing
    // TCP address." for a port above 2147483647.
    explicit CTCPAddress(String const& text);

    CTCPAddress& operator=(CTCPAddress const& other);
    CTCPAddress& operator=(ITCPAddress const& other);

    // The dotted form, ":" and the port in signed decimal.
    String toStringImpl() const override;
    void setIPAddress(unsigned int address) override;
    // Takes a plain IPv4 address only: a text with a port is refused.
    void setIPAddress(String const& address) override;
    unsigned int getIPAddress() const override;
    void setPort(int port) override;
    int getPort() const override;
    PT<INetAddress> clone() const override;
    // True for a TCP address with the same value and port only (a plain IPv4
    // address is never equal to a TCP address seen from this side).
    bool equals(INetAddress const& other) const override;

private:
    unsigned int m_address;
    int m_port;
};

} // namespace net
} // namespace zuvo

#endif
