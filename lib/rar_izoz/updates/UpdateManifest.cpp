#include "rar_izoz/updates/UpdateManifest.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <climits>
#include <cstring>
#include <memory>

namespace rar_izoz {

namespace {

// The manifest is a few hundred bytes; anything far longer is not one.
size_t const MaxManifestBytes = 8192;
size_t const MaxProductBytes = 256;
char const* const Keys[] = {"product", "revision", "size", "sha256", "signature"};

// The text's characters as bytes: the message list hands the element's bytes
// over one character each.
std::string latin1Bytes(zuvo::String const& text) {
    if (text->isNull()) return std::string();
    zuvo::String const bytes = zuvo::toLatin1N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

bool isLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(std::string const& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isLineSpace(text[begin])) ++begin;
    while (end > begin && isLineSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Decimal digits only, at most `maximum`.
bool readNumber(std::string const& text, long long maximum, long long& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= maximum;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64, with or without its padding; false for anything else.
bool decodeBase64(std::string text, std::vector<unsigned char>& data) {
    while (!text.empty() && text.back() == '=') text.pop_back();
    if (text.size() % 4 == 1) return false;
    data.clear();
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int const value = base64Value(c);
        if (value < 0) return false;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            data.push_back(static_cast<unsigned char>((bits >> count) & 0xff));
        }
    }
    return true;
}

struct SKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct SContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

CUpdateManifest::CUpdateManifest() : m_revision(0), m_size(0) {}

bool CUpdateManifest::read(zuvo::String const& text, std::string& error) {
    std::string const bytes = latin1Bytes(text);
    if (bytes.empty()) {
        error = "no signed manifest";
        return false;
    }
    if (bytes.size() > MaxManifestBytes) {
        error = "the signed manifest is too long";
        return false;
    }
    std::vector<std::string> values;
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string const line = trimmed(bytes.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        size_t const index = values.size();
        if (index >= 5) {
            error = "the signed manifest has more than five lines";
            return false;
        }
        std::string const head = std::string(Keys[index]) + ": ";
        if (line.compare(0, head.size(), head) != 0) {
            error = std::string("the signed manifest lacks its line \"") + Keys[index] + "\"";
            return false;
        }
        values.push_back(line.substr(head.size()));
    }
    if (values.size() != 5) {
        error = "the signed manifest is incomplete";
        return false;
    }

    std::string const& product = values[0];
    if (product.empty() || product.size() > MaxProductBytes) {
        error = "the signed manifest names no product";
        return false;
    }
    for (unsigned char c : product) {
        if (c < 0x20 || c == 0x7f) {
            error = "the signed manifest names no product";
            return false;
        }
    }
    long long revision = 0;
    long long size = 0;
    if (!readNumber(values[1], INT_MAX, revision)) {
        error = "the signed manifest's revision is not a number";
        return false;
    }
    if (!readNumber(values[2], LLONG_MAX / 2, size)) {
        error = "the signed manifest's size is not a number";
        return false;
    }
    std::string const& hex = values[3];
    std::vector<unsigned char> digest;
    for (size_t at = 0; hex.size() == 64 && at < 64; at += 2) {
        int const high = hexDigit(hex[at]);
        int const low = hexDigit(hex[at + 1]);
        if (high < 0 || low < 0) break;
        digest.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    if (digest.size() != 32) {
        error = "the signed manifest's digest is not 64 lower-case hex digits";
        return false;
    }
    std::vector<unsigned char> signature;
    if (!decodeBase64(values[4], signature) || signature.empty()) {
        error = "the signed manifest's signature is not base64";
        return false;
    }
    m_product = product;
    m_revision = static_cast<int>(revision);
    m_size = size;
    m_digest = digest;
    m_digestHex = hex;
    m_signature = signature;
    return true;
}

std::string CUpdateManifest::signedText() const {
    return "product: " + m_product + "\nrevision: " + std::to_string(m_revision) + "\nsize: " +
           std::to_string(m_size) + "\nsha256: " + m_digestHex + "\n";
}

bool CUpdateManifest::verify(zuvo::String const& publicKey) const {
    if (m_signature.empty()) return false;
    std::vector<unsigned char> der;
    if (!decodeBase64(latin1Bytes(publicKey), der) || der.empty() || der.size() > 4096) return false;
    unsigned char const* at = der.data();
    std::unique_ptr<EVP_PKEY, SKeyFree> key(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &at, static_cast<long>(der.size())));
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, SContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
    std::string const text = signedText();
    return EVP_DigestVerify(context.get(), m_signature.data(), m_signature.size(),
                            reinterpret_cast<unsigned char const*>(text.data()), text.size()) == 1;
}

} // namespace rar_izoz
