/*
 * Turns IPv4 and TCP addresses into text and back, and holds them as plain numbers behind the
 * address interfaces. Text of either kind goes through one parser that takes the address at the
 * start and reports how far it got; the caller then decides whether more may follow. Printing
 * shares one dotted formatter. The two classes are siblings without a common implementation, so
 * copying and comparing between them goes through the interface getters.
 */
#include "zuvo/net/Address.h"

#include <climits>

#include "zuvo/core/Errors.h"
#include "zuvo/text/Values.h"

namespace zuvo {
namespace net {

namespace {

[[noreturn]] void throwIPParseError() {
    throw CParseError(String("Error parsing IP address."));
}

[[noreturn]] void throwTCPParseError() {
    throw CParseError(String("Error parsing TCP address."));
}

// Digits of a decimal run from start on, without its leading zeros. The integer
// parser wraps at 2^32, so the value alone cannot tell a long number.
int significantDigits(String const& text, int start, int count) {
    int i = 0;
    while (i < count && text->getCharAt(start + i) == '0') ++i;
    // A run of zeros alone gives 0 and "0010" gives 2, so padding never counts against a caller's
    // digit limit.
    return count - i;
}

// Peels off bytes from the top: 0xC0A80001 gives "192", then shifts 16, 8 and 0 add ".168", ".0"
// and ".1".
String dotted(unsigned int address) {
    String result = CInt::toString(static_cast<int>(address >> 24));
    for (int shift = 16; shift >= 0; shift -= 8) {
        result = result->cloneAppend(".");
        result = result->cloneAppend(*CInt::toString(static_cast<int>((address >> shift) & 0xFF)));
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------- CIPAddress

CIPAddress::CIPAddress(unsigned int address) : m_address(address) {}

CIPAddress::CIPAddress(CIPAddress const& other) : IBase(), INetAddress(), IIPAddress(), CObject(other), m_address(other.getIPAddress()) {}

// Takes the address alone: given a TCP address, the port is dropped.
CIPAddress::CIPAddress(IIPAddress const& other) : m_address(other.getIPAddress()) {}

CIPAddress::CIPAddress(String const& text) : m_address(parseAddress(text)) {}

CIPAddress& CIPAddress::operator=(CIPAddress const& other) {
    m_address = other.getIPAddress();
    return *this;
}

CIPAddress& CIPAddress::operator=(IIPAddress const& other) {
    m_address = other.getIPAddress();
    return *this;
}

String CIPAddress::toStringImpl() const {
    return dotted(m_address);
}

void CIPAddress::setIPAddress(unsigned int address) {
    m_address = address;
}

void CIPAddress::setIPAddress(String const& address) {
    // The parse ends before the assignment starts, so an exception leaves the old value in place.
    m_address = parseAddress(address);
}

unsigned int CIPAddress::getIPAddress() const {
    return m_address;
}

PT<INetAddress> CIPAddress::clone() const {
    return newObj<CIPAddress>(m_address);
}

bool CIPAddress::equals(INetAddress const& other) const {
    // Casts to the interface rather than to this class, so other implementations of it can be
    // equal too.
    IIPAddress const* ip = tryCast<IIPAddress>(&other);
    return ip && ip->getIPAddress() == m_address;
}

unsigned int CIPAddress::parseAddressPrefix(String const& text, int* usedChars) {
    String wide = toWCharZ(text);
    int length = wide->getLength();
    int position = 0;
    unsigned int value = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            // The length is tested first, so a text that ends early, such as "1.2.3", throws
            // instead of being read past its end.
            if (position >= length || wide->getCharAt(position) != '.') throwIPParseError();
            ++position;
        }
        int used = 0;
        String rest = wide->slice(position, -1);
        unsigned int number = static_cast<unsigned int>(CInt::parsePrefixUnsigned(rest, &used, 10));
        // Both tests are needed: 4294967297 wraps to 1 and passes the first, but its ten digits
        // fail the second. "0001" passes both as 1.
        if (number > 255 || significantDigits(rest, 0, used) > 3) throwIPParseError();
        value = (value << 8) | number;
        position += used;
    }
    // Reached only on success; after an exception the caller's count is unchanged.
    if (usedChars) *usedChars = position;
    return value;
}

unsigned int CIPAddress::parseAddress(String const& text) {
    int used = 0;
    unsigned int value = parseAddressPrefix(text, &used);
    if (used != text->getLength()) throwIPParseError();
    return value;
}

// ---------------------------------------------------------------- CTCPAddress

CTCPAddress::CTCPAddress(unsigned int address, int port) : m_address(address), m_port(port) {}

CTCPAddress::CTCPAddress(CTCPAddress const& other)
    : IBase(), INetAddress(), IIPAddress(), ITCPAddress(), CObject(other),
      m_address(other.getIPAddress()), m_port(other.getPort()) {}

CTCPAddress::CTCPAddress(ITCPAddress const& other) : m_address(other.getIPAddress()), m_port(other.getPort()) {}

CTCPAddress::CTCPAddress(IIPAddress const& address, int port) : m_address(address.getIPAddress()), m_port(port) {}

CTCPAddress::CTCPAddress(String const& text) : m_address(0), m_port(-1) {
    int used = 0;
    m_address = CIPAddress::parseAddressPrefix(text, &used);
    int length = text->getLength();
    // Nothing follows the address, so the port keeps the -1 set above.
    if (used == length) return;
    if (text->getCharAt(used) != ':') throwTCPParseError();
    String rest = text->slice(used + 1, -1);
    int port = CInt::parseUnsigned(rest, 10);
    // The integer parser wraps at 2^32: a port must not change its value that way.
    if (significantDigits(rest, 0, rest->getLength()) > 10 || CInt64::parseUnsigned(rest, 10) > INT_MAX) {
        // 4294967376 is 2^32 + 80 and would pass for port 80; it has ten digits, so the 64-bit
        // value catches it. Longer numbers are stopped by the digit count before the 64-bit parse
        // runs.
        throwTCPParseError();
    }
    m_port = port;
}

CTCPAddress& CTCPAddress::operator=(CTCPAddress const& other) {
    m_address = other.getIPAddress();
    m_port = other.getPort();
    return *this;
}

CTCPAddress& CTCPAddress::operator=(ITCPAddress const& other) {
    m_address = other.getIPAddress();
    m_port = other.getPort();
    return *this;
}

String CTCPAddress::toStringImpl() const {
    return dotted(m_address)->cloneAppend(":")->cloneAppend(*CInt::toString(m_port));
}

void CTCPAddress::setIPAddress(unsigned int address) {
    m_address = address;
}

void CTCPAddress::setIPAddress(String const& address) {
    // The port is kept; only the address changes.
    m_address = CIPAddress::parseAddress(address);
}

unsigned int CTCPAddress::getIPAddress() const {
    return m_address;
}

void CTCPAddress::setPort(int port) {
    m_port = port;
}

int CTCPAddress::getPort() const {
    return m_port;
}

PT<INetAddress> CTCPAddress::clone() const {
    return newObj<CTCPAddress>(m_address, m_port);
}

bool CTCPAddress::equals(INetAddress const& other) const {
    ITCPAddress const* tcp = tryCast<ITCPAddress>(&other);
    return tcp && tcp->getIPAddress() == m_address && tcp->getPort() == m_port;
}

} // namespace net
} // namespace zuvo
