// Typed values read through the data input stream.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rsf/alloc_probe.h"
#include "support.h"
#include "zuvo/io/DataInStream.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/ResetableInStreamEmulator.h"

using namespace zuvo;
using streamtest::utf8;

namespace {

std::vector<unsigned char> hexBytes(std::string const& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

P<CDataInStream> dataOver(std::vector<unsigned char> const& bytes) {
    P<CMemoryBlock> block = newObj<CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>(block);
    return P<CDataInStream>(newObj<CDataInStream>(static_cast<IInStream*>(stream.get())));
}

struct ValueCase {
    char const* hex;  // the bytes, as Python's struct.pack('<...') makes them
    std::function<double(CDataInStream&)> read;
    double expected;
};

} // namespace

TEST(DataInStream, ByteLayouts) {
    std::vector<ValueCase> cases = {
        {"ff", [](CDataInStream& s) { return s.readInt8(); }, -1},
        {"ff", [](CDataInStream& s) { return s.readUInt8(); }, 255},
        {"ff", [](CDataInStream& s) { return s.readBool() ? 1 : 0; }, 1},
        {"00", [](CDataInStream& s) { return s.readBool() ? 1 : 0; }, 0},
        {"02", [](CDataInStream& s) { return s.readBool() ? 1 : 0; }, 1},
        {"3412", [](CDataInStream& s) { return s.readUInt16(); }, 0x1234},
        {"feff", [](CDataInStream& s) { return s.readInt16(); }, -2},
        {"feff", [](CDataInStream& s) { return s.readUInt16(); }, 65534},
        {"01020000", [](CDataInStream& s) { return s.readInt32(); }, 513},
        {"01020000", [](CDataInStream& s) { return s.readInt(); }, 513},
        {"01020000", [](CDataInStream& s) { return s.readUInt32(); }, 513},
        {"01020000", [](CDataInStream& s) { return s.readUInt(); }, 513},
        {"ffffffff", [](CDataInStream& s) { return s.readInt32(); }, -1},
        {"ffffffff", [](CDataInStream& s) { return s.readInt(); }, -1},
        {"ffffffff", [](CDataInStream& s) { return s.readUInt32(); }, 4294967295.0},
        {"ffffffff", [](CDataInStream& s) { return s.readUInt(); }, 4294967295.0},
        {"feffffffffffffff", [](CDataInStream& s) { return static_cast<double>(s.readInt64()); }, -2},
        {"0807060504030201", [](CDataInStream& s) { return s.readUInt64() == 0x0102030405060708ull ? 1 : 0; }, 1},
        {"0000803f", [](CDataInStream& s) { return s.readFloat(); }, 1.0},
        {"0000203e", [](CDataInStream& s) { return s.readFloat(); }, 0.15625},
        {"000000000000f03f", [](CDataInStream& s) { return s.readDouble(); }, 1.0},
        {"00000000000004c0", [](CDataInStream& s) { return s.readDouble(); }, -2.5},
    };
    for (ValueCase const& c : cases) {
        std::vector<unsigned char> bytes = hexBytes(c.hex);
        P<CDataInStream> stream = dataOver(bytes);
        EXPECT_EQ(c.expected, c.read(*stream)) << c.hex;
        EXPECT_EQ(static_cast<long long>(bytes.size()), stream->getPosition()) << c.hex;
        EXPECT_TRUE(stream->isEndOfStream()) << c.hex;
    }
}

TEST(DataInStream, Strings) {
    P<CDataInStream> abc = dataOver(hexBytes("03000000616263" "ff"));
    EXPECT_EQ("abc", utf8(abc->readString()));
    EXPECT_EQ(7, abc->getPosition());

    String e = dataOver(hexBytes("02000000c3a9"))->readString();
    EXPECT_EQ(1, e->getLength());
    EXPECT_EQ(0xE9u, e->getCharAt(0));

    String empty = dataOver(hexBytes("00000000"))->readString();
    EXPECT_FALSE(empty->isNull());
    EXPECT_EQ(0, empty->getLength());

    // Bytes that are not UTF-8 still make a string without harm.
    String odd = dataOver(hexBytes("02000000ff41"))->readString();
    EXPECT_FALSE(odd->isNull());
}

TEST(DataInStream, ShortData) {
    P<CDataInStream> three = dataOver(hexBytes("010203"));
    EXPECT_THROW(three->readInt32(), CEndOfStreamError);
    EXPECT_EQ(3, three->getPosition());

    // A length prefix that promises more than there is: refused before allocating.
    EXPECT_THROW(dataOver(hexBytes("ffffffff41"))->readString(), CEndOfStreamError);
    P<CDataInStream> promised = dataOver(hexBytes("0500000041"));
    EXPECT_THROW(promised->readString(), CEndOfStreamError);
    EXPECT_EQ(4, promised->getPosition());

    // Over a stream of unknown length the read itself runs out.
    class CUnknownLength : public streamtest::CForwardSource {
    public:
        using CForwardSource::CForwardSource;
        long long getLength() const override { return -1; }
    };
    P<CUnknownLength> source = newObj<CUnknownLength>(hexBytes("0500000041"));
    P<CDataInStream> unknown = newObj<CDataInStream>(static_cast<IInStream*>(source.get()));
    EXPECT_THROW(unknown->readString(), CEndOfStreamError);
    P<CUnknownLength> huge = newObj<CUnknownLength>(hexBytes("ffffffff41"));
    EXPECT_THROW(newObj<CDataInStream>(static_cast<IInStream*>(huge.get()))->readString(), CEndOfStreamError);
    EXPECT_EQ(4, huge->getPosition());

    EXPECT_THROW(newObj<CDataInStream>(static_cast<IInStream*>(nullptr)), CInvalidArgError);
}

// Over a stream that does not know its length (a socket, an HTTP body) the
// length prefix alone allocates nothing large: the text is read in steps.
TEST(DataInStream, StringOverStreamOfUnknownLengthGrowsWithTheData) {
    class CUnknownLength : public streamtest::CForwardSource {
    public:
        using CForwardSource::CForwardSource;
        long long getLength() const override { return -1; }
    };
    struct {
        char const* name;
        unsigned int promised;
        size_t present;
    } const cases[] = {
        {"2 GiB promised, 3 bytes there", 0x7FFFFFF0u, 3},
        {"1 GiB promised, 200 KiB there", 0x40000000u, 200 * 1024},
        {"64 KiB and one byte promised, 64 KiB there", 0x10001u, 0x10000},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = {static_cast<unsigned char>(c.promised),
                                            static_cast<unsigned char>(c.promised >> 8),
                                            static_cast<unsigned char>(c.promised >> 16),
                                            static_cast<unsigned char>(c.promised >> 24)};
        bytes.resize(4 + c.present, 'a');
        P<CUnknownLength> source = newObj<CUnknownLength>(bytes);
        P<CDataInStream> data = newObj<CDataInStream>(static_cast<IInStream*>(source.get()));
        rsftest::resetLargestAllocation();
        EXPECT_THROW(data->readString(), CEndOfStreamError);
        EXPECT_LE(rsftest::largestAllocation(), 2 * c.present + 256 * 1024);
    }

    // A long text that is all there comes whole.
    std::string text(300000, 'x');
    text[0] = 'a';
    text.back() = 'z';
    std::vector<unsigned char> bytes = {0xE0, 0x93, 0x04, 0x00};
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0x5A);
    P<CUnknownLength> source = newObj<CUnknownLength>(bytes);
    P<CDataInStream> data = newObj<CDataInStream>(static_cast<IInStream*>(source.get()));
    String read = data->readString();
    EXPECT_EQ(300000, read->getLength());
    EXPECT_TRUE(text == utf8(read));
    EXPECT_EQ(0x5A, data->readUInt8());
}

TEST(DataInStream, PassesStreamOperationsOn) {
    P<CMemoryIOStream> memory = newObj<CMemoryIOStream>(nil, streamtest::uri("/a/b"));
    unsigned char const data[6] = {1, 2, 3, 4, 5, 6};
    memory->write(data, 6);
    memory->seek(0);
    P<CDataInStream> stream = newObj<CDataInStream>(static_cast<IInStream*>(memory.get()));
    EXPECT_EQ(0x0201, stream->readInt16());
    EXPECT_EQ(2, memory->getPosition());
    EXPECT_EQ(6, stream->getLength());
    EXPECT_EQ("/a/b", utf8(stream->getURI()->toString()));
    PT<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(2, stream->skip(2));
    stream->resetToMarker(*marker);
    EXPECT_EQ(2, stream->getPosition());
    stream->seekFromEnd(-1);
    EXPECT_EQ(6, stream->readUInt8());
    stream->seek(1);
    stream->seekRelative(1);
    unsigned char buffer[8];
    EXPECT_EQ(4, stream->readLax(buffer, 8));
    EXPECT_EQ(0, stream->readAvailable(buffer, 8));
    EXPECT_EQ(0, stream->skipLax(1));
    EXPECT_EQ(0, stream->skipAvailable(1));
    stream->close();
    EXPECT_TRUE(memory->isClosed());
    EXPECT_TRUE(stream->isClosed());
}

TEST(DataInStream, HidesWhatTheStreamLacks) {
    // Neither seekable nor resetable.
    P<streamtest::CForwardSource> forward = newObj<streamtest::CForwardSource>(streamtest::sequence(4));
    P<CDataInStream> plain = newObj<CDataInStream>(static_cast<IInStream*>(forward.get()));
    IBase* object = static_cast<IDataInStream*>(plain.get());
    EXPECT_EQ(nullptr, tryCast<ISeekableInStream>(object));
    EXPECT_EQ(nullptr, tryCast<ISeekableDataInStream>(object));
    EXPECT_EQ(nullptr, tryCast<IResetableInStream>(object));
    EXPECT_EQ(nullptr, tryCast<IResetableDataInStream>(object));
    EXPECT_NE(nullptr, tryCast<IDataInStream>(object));
    EXPECT_NE(nullptr, tryCast<IInStream>(object));
    // Calls through interfaces that are not hidden fail as not implemented.
    ISeekableStream* seekable = tryCast<ISeekableStream>(object);
    ASSERT_NE(nullptr, seekable);
    try {
        seekable->seek(0);
        ADD_FAILURE() << "no error";
    } catch (CMethodNotImplementedError const& error) {
        EXPECT_NE(std::string::npos, utf8(error.getText()).find("unspecified method."));
    }
    IResetableStream* resetable = tryCast<IResetableStream>(object);
    ASSERT_NE(nullptr, resetable);
    EXPECT_THROW(resetable->createMarker(), CMethodNotImplementedError);
    EXPECT_THROW(plain->seekFromEnd(0), CMethodNotImplementedError);
    EXPECT_THROW(plain->seekRelative(0), CMethodNotImplementedError);

    // Resetable but not seekable: only the seekable ones are hidden.
    P<CStreamManager> manager = newObj<CStreamManager>();
    P<CResetableInStreamEmulator> emulator = newObj<CResetableInStreamEmulator>(forward.get(), manager);
    P<CDataInStream> resetable2 = newObj<CDataInStream>(static_cast<IInStream*>(emulator.get()));
    IBase* object2 = static_cast<IDataInStream*>(resetable2.get());
    EXPECT_EQ(nullptr, tryCast<ISeekableInStream>(object2));
    EXPECT_EQ(nullptr, tryCast<ISeekableDataInStream>(object2));
    EXPECT_NE(nullptr, tryCast<IResetableInStream>(object2));
    EXPECT_NE(nullptr, tryCast<IResetableDataInStream>(object2));

    // Over a memory stream everything is there.
    P<CDataInStream> full = dataOver(streamtest::sequence(2));
    IBase* object3 = static_cast<IDataInStream*>(full.get());
    EXPECT_NE(nullptr, tryCast<ISeekableInStream>(object3));
    EXPECT_NE(nullptr, tryCast<ISeekableDataInStream>(object3));
}
