// The signed manifest of an update file: the text an offer carries as its
// signature (README, "Signed updates"; tools/updates/sign_update.sh makes it).
//
//     product: <product ID the update is for>
//     revision: <revision, decimal>
//     size: <bytes of the file, decimal>
//     sha256: <SHA-256 of the file, 64 lower-case hex digits>
//     signature: <base64 RSA signature (PKCS#1 v1.5, SHA-256) of the four lines above>
//
// The signed bytes are the four lines, each ended by one line feed, exactly as
// above (one blank after the colon). Around the lines, white space and empty
// lines are ignored, so the text may be indented in the message list.
#ifndef RAR_IZOZ_UPDATEMANIFEST_H
#define RAR_IZOZ_UPDATEMANIFEST_H

#include <string>
#include <vector>

#include "zuvo/core/String.h"

namespace rar_izoz {

class ZUVO_API CUpdateManifest {
public:
    CUpdateManifest();

    // Takes the text apart; false, with the reason in `error`, when it is not
    // a manifest: a line missing, added, out of order or malformed.
    bool read(zuvo::String const& text, std::string& error);

    // The bytes the signature covers.
    std::string signedText() const;
    // Whether the signature verifies with the key: base64 of a DER PKCS#1
    // RSAPublicKey. False for a key that does not read.
    bool verify(zuvo::String const& publicKey) const;

    std::string const& getProduct() const { return m_product; }
    int getRevision() const { return m_revision; }
    long long getSize() const { return m_size; }
    // The 32 digest bytes.
    std::vector<unsigned char> const& getDigest() const { return m_digest; }

private:
    std::string m_product;
    int m_revision;
    long long m_size;
    std::vector<unsigned char> m_digest;
    std::string m_digestHex;
    std::vector<unsigned char> m_signature;
};

} // namespace rar_izoz

#endif
