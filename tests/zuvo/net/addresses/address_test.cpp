/*
 * Checks that IP and TCP addresses are parsed from text, printed, compared, changed and copied as
 * expected. Tables pair an input text with its value and printed form, or with the exact error
 * message; nettest::textOf and nettest::errorText turn addresses and thrown errors into comparable
 * text. The later tests build on that parsing and look at state: what a refused setter leaves
 * behind, what a copy or clone shares with its source, and which side of a comparison decides.
 */
#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/net/Address.h"
#include "zuvo/net/NetTestSupport.h"

using namespace zuvo;
using namespace zuvo::net;
using nettest::errorText;
using nettest::textOf;

namespace {

// Which message appears depends on where parsing stops. IntegerError means that a number was
// expected and none could be read, as after the last dot of "1.2.3.". IPError and TCPError mean
// that the numbers were readable but a value or a separator was wrong.
char const* const IPError = "Error parsing IP address.";
char const* const TCPError = "Error parsing TCP address.";
char const* const IntegerError = "Error parsing integer.";

struct SGoodIP {
    char const* text;
    unsigned int value;
    char const* printed;
};

TEST(IPAddress, ParsesAndPrintsDottedForm) {
    // Leading zeros neither switch to octal nor count against a length limit, so "000255" is still
    // 255. Printing drops them, which is why the printed form has its own column.
    SGoodIP const cases[] = {
        {"10.0.0.1", 10u * 16777216u + 1u, "10.0.0.1"},
        {"255.255.255.255", 0xFFFFFFFFu, "255.255.255.255"},
        {"01.002.3.4", 0x01020304u, "1.2.3.4"},
        {"0.0.0.0", 0u, "0.0.0.0"},
        {"192.168.0.1", 0xC0A80001u, "192.168.0.1"},
        {"000255.0.0.0255", 0xFF0000FFu, "255.0.0.255"},
    };
    for (SGoodIP const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, CIPAddress::parseAddress(String(c.text)));
        P<CIPAddress> address = newObj<CIPAddress>(String(c.text));
        EXPECT_EQ(c.value, address->getIPAddress());
        EXPECT_EQ(c.printed, textOf(address));
        EXPECT_EQ(c.printed, textOf(newObj<CIPAddress>(c.value)));
    }
}

struct SBadIP {
    char const* text;
    char const* error;
};

TEST(IPAddress, RefusesMalformedTexts) {
    // The wrapping cases are chosen by their 32-bit remainder: 4294967297 is 2^32 + 1 and would
    // become 1, 4294967296 would become 0. Both would then pass a check for 0 to 255 made after
    // the conversion.
    SBadIP const cases[] = {
        {"256.1.1.1", IPError},
        {"1.2.3", IPError},
        {"1.2.3.4 ", IPError},
        {"1.2.3.4:80", IPError},
        {"1,2.3.4", IPError},
        // Numbers that the integer parser would wrap to a small value.
        {"4294967297.0.0.1", IPError},
        {"1.2.3.0004294967296", IPError},
        {"1.2.3.", IntegerError},
        {"", IntegerError},
        {" 1.2.3.4", IntegerError},
        {"+1.2.3.4", IntegerError},
        {"1..2.3", IntegerError},
    };
    for (SBadIP const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.error, errorText<CParseError>([&] { CIPAddress::parseAddress(String(c.text)); }));
        // Parsed a second time because errorText yields the message but not the type text. That
        // the call throws is already demanded by the line above.
        try {
            CIPAddress::parseAddress(String(c.text));
        } catch (CParseError const& error) {
            EXPECT_EQ("Parse error", nettest::utf8(error.getType()));
        }
    }
}

TEST(IPAddress, PrefixLeavesTheRestToTheCaller) {
    int used = -1;
    EXPECT_EQ(0x01020304u, CIPAddress::parseAddressPrefix(String("1.2.3.4:80"), &used));
    EXPECT_EQ(7, used);
    EXPECT_EQ(0x01020304u, CIPAddress::parseAddressPrefix(String("001.2.3.4 rest"), nullptr));
}

TEST(IPAddress, FailedSetterKeepsTheValue) {
    P<CIPAddress> ip = newObj<CIPAddress>(0x0A000001u);
    EXPECT_EQ(IPError, errorText<CParseError>([&] { ip->setIPAddress(String("10.0.0.300")); }));
    EXPECT_EQ("10.0.0.1", textOf(ip));
    ip->setIPAddress(String("127.0.0.1"));
    EXPECT_EQ(0x7F000001u, ip->getIPAddress());
}

// Serves both tables below. In the table of bad texts the port is a filler that no check reads.
struct STCP {
    char const* text;
    char const* printed;  // or the error
    int port;
};

TEST(TCPAddress, ParsesAddressAndPort) {
    // A missing port becomes -1 and is printed as such. The upper bound is that of a signed int,
    // 2147483647, not 65535, so 70000 is accepted.
    STCP const good[] = {
        {"10.0.0.1:80", "10.0.0.1:80", 80},
        {"10.0.0.1", "10.0.0.1:-1", -1},
        {"10.0.0.1:0080", "10.0.0.1:80", 80},
        {"10.0.0.1:70000", "10.0.0.1:70000", 70000},
        {"10.0.0.1:2147483647", "10.0.0.1:2147483647", 2147483647},
    };
    for (STCP const& c : good) {
        SCOPED_TRACE(c.text);
        P<CTCPAddress> address = newObj<CTCPAddress>(String(c.text));
        EXPECT_EQ(c.printed, textOf(address));
        EXPECT_EQ(c.port, address->getPort());
        EXPECT_EQ(0x0A000001u, address->getIPAddress());
    }
    // 2147483648 is one above the largest int, and 4294967376 is 2^32 + 80, which would wrap to
    // port 80. "10.0.0:80" fails with IPError because the colon stands where the third dot
    // belongs.
    STCP const bad[] = {
        {"10.0.0.1:", IntegerError, 0},
        {"10.0.0.1:8x", IntegerError, 0},
        {"10.0.0.1:-80", IntegerError, 0},
        {"10.0.0.1/80", TCPError, 0},
        {"10.0.0.1 80", TCPError, 0},
        {"10.0.0.1:2147483648", TCPError, 0},
        {"10.0.0.1:4294967376", TCPError, 0},
        {"10.0.0:80", IPError, 0},
    };
    for (STCP const& c : bad) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.printed, errorText<CParseError>([&] { newObj<CTCPAddress>(String(c.text)); }));
    }
}

TEST(TCPAddress, SettersAndCopies) {
    P<CTCPAddress> tcp = newObj<CTCPAddress>(String("10.0.0.1:80"));
    // The setter takes an address without a port, even on a TCP address, and refuses the whole
    // text instead of using its first part. Address and port both stay.
    EXPECT_EQ(IPError, errorText<CParseError>([&] { tcp->setIPAddress(String("10.0.0.2:80")); }));
    EXPECT_EQ("10.0.0.1:80", textOf(tcp));
    // setPort stores a negative port without complaint, though the parser refuses a minus sign.
    tcp->setPort(-5);
    EXPECT_EQ("10.0.0.1:-5", textOf(tcp));

    P<CIPAddress> ip = newObj<CIPAddress>(0x7F000001u);
    P<CTCPAddress> joined = newObj<CTCPAddress>(*static_cast<IIPAddress const*>(ip.get()), 8080);
    EXPECT_EQ("127.0.0.1:8080", textOf(joined));
    // Only the IP part is taken from the source: the port 8080 of joined is replaced by the 1
    // given here.
    P<CTCPAddress> fromOther = newObj<CTCPAddress>(*static_cast<IIPAddress const*>(joined.get()), 1);
    EXPECT_EQ("127.0.0.1:1", textOf(fromOther));
    CTCPAddress copy(*joined);
    EXPECT_TRUE(copy.equals(*joined));
    copy = *fromOther;
    EXPECT_EQ("127.0.0.1:1", textOf(&copy));
}

TEST(NetAddress, EqualityIsAsymmetricBetweenKinds) {
    P<CIPAddress> ip = newObj<CIPAddress>(String("10.0.0.1"));
    P<CTCPAddress> tcp80 = newObj<CTCPAddress>(String("10.0.0.1:80"));
    P<CTCPAddress> tcp81 = newObj<CTCPAddress>(String("10.0.0.1:81"));
    P<CTCPAddress> other = newObj<CTCPAddress>(String("10.0.0.2:80"));
    // The object on the left decides. A plain IP address compares just the IP number and so
    // accepts a TCP address with a port; a TCP address also needs an equal port, which a plain one
    // cannot offer.
    EXPECT_TRUE(ip->equals(*tcp80));
    EXPECT_FALSE(tcp80->equals(*ip));
    EXPECT_FALSE(tcp80->equals(*tcp81));
    EXPECT_FALSE(tcp80->equals(*other));
    EXPECT_FALSE(ip->equals(*other));
    EXPECT_TRUE(tcp80->equals(*newObj<CTCPAddress>(0x0A000001u, 80)));
}

TEST(NetAddress, ClonesAreEqualAndIndependent) {
    P<CIPAddress> ip = newObj<CIPAddress>(String("10.0.0.1"));
    P<INetAddress> ipClone = ip->clone();
    EXPECT_TRUE(ipClone->equals(*ip));
    cast<IIPAddress>(ipClone.get())->setIPAddress(5u);
    EXPECT_EQ("10.0.0.1", textOf(ip));
    EXPECT_EQ("0.0.0.5", textOf(ipClone));

    P<CTCPAddress> tcp = newObj<CTCPAddress>(String("10.0.0.1:80"));
    P<INetAddress> tcpClone = tcp->clone();
    EXPECT_TRUE(tcpClone->equals(*tcp));
    cast<ITCPAddress>(tcpClone.get())->setPort(81);
    EXPECT_EQ("10.0.0.1:80", textOf(tcp));
    EXPECT_FALSE(tcpClone->equals(*tcp));
}

} // namespace
