// A picture as the program keeps it: the bytes of its file as stored (as
// they are, or deflated as in the zip entry they came from), or the pixels of
// a picture that came from no file. One object for every distinct picture:
// the elements showing it, the writers and the clipboard share it, and
// pictures of the same content (their bytes inflated, told apart by their
// digest) are one. Its pixels
// are decoded when drawn, to the level a paint needs (the picture reduced
// 2^n times, or the part of a level a paint shows), and kept in the one
// cache of what pictures are drawn from (PictureLevels); nothing is decoded
// when it is made, but its header looked at. GUI thread only.
#ifndef GRAPHICS_PICTURES_PICTURE_H
#define GRAPHICS_PICTURES_PICTURE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "wxutil/PictureInput.h"
#include "wxutil/picture/LevelRows.h"

class wxFileName;

namespace graphics {

class CPictureCover;

// A picture that costs more pixels than this to decode (about a tenth of a
// second) is decoded aside where a paint may go on later.
long long const AsideDecodePixels = 1LL << 22;

// A picture file's bytes kept deflated: the zip archive of their one entry,
// as a zip's entry is copied without being inflated.
struct SZippedBytes {
    std::string zip;
    // The bytes inflated, and their checksum.
    unsigned long long size = 0;
    uint32_t crc = 0;
    // PictureDigest of the bytes inflated; empty where not known.
    std::string digest;
};

// What tells the contents of pictures apart: the SHA-256 of a file's bytes
// (32 bytes). Bytes of one digest are taken as the same, never compared.
std::string PictureDigest(char const* bytes, size_t size);

class CPicture {
public:
    // Of a picture file's bytes: its type is the one their first bytes show
    // (PNG, JPEG, GIF, BMP or TIFF), looked at as wxutil::IsAcceptedPicture
    // looks at them; bytes that it refuses make a picture that does not
    // decode, kept to be written again, and so do bytes of another type than
    // the one asked for. The same content asked for as the same type gives
    // the same picture while it lives, whether kept as it is or deflated
    // (in whatever way): the form first made is kept. The bytes' digest is
    // taken here, once.
    static std::shared_ptr<CPicture> OfBytes(std::shared_ptr<std::vector<char> const> bytes,
                                             int type = wxBITMAP_TYPE_ANY);
    // The same of bytes kept deflated, as their inflated bytes were looked
    // at (wxutil::LookAtPicture, as that type), by the digest that the
    // zipped bytes give (they are inflated once for it where they give none).
    static std::shared_ptr<CPicture> OfZipped(std::shared_ptr<SZippedBytes const> zipped,
                                              wxutil::SPictureLook const& look, int type = wxBITMAP_TYPE_ANY);
    // Of pixels that came from no file (a copy sharing them); a bitmap that
    // is not OK gives null. The type is the kind of file they came from (0:
    // none), which a writer follows: a lossless one is stored lossless.
    static std::shared_ptr<CPicture> OfBitmap(wxBitmap const& bitmap, int sourceType = 0);
    // Of pixels the program made (a picture scaled down, a crop), encoded
    // once and kept as the bytes of that file: PNG where they came from a
    // lossless file (sourceType, 0: none) or have alpha or a mask, JPEG
    // otherwise, as a save encodes pixels. Null when they cannot be encoded.
    static std::shared_ptr<CPicture> OfMadeImage(wxImage const& image, int sourceType);

    ~CPicture();
    CPicture(CPicture const&) = delete;
    CPicture& operator=(CPicture const&) = delete;

    // Names what the cache holds of it; never given twice.
    uint64_t GetId() const { return m_id; }
    // Whether it has pixels: bytes that were taken, or pixels.
    bool Decodes() const { return m_decodes; }
    // Its size, as its header declares it ((0, 0) when it does not decode).
    wxSize GetSize() const { return m_size; }
    // Whether it may have alpha: as its header tells, until its pixels were
    // all looked at.
    bool MayHaveAlpha() const;

    // Kept as a file's bytes; their type (a wxBitmapType), also for pixels
    // the type of the file they came from (0: none).
    bool HasBytes() const { return m_bytes != nullptr || m_zipped != nullptr; }
    int GetType() const { return m_type; }
    // The bytes as they are (inflated where they are kept deflated: a copy);
    // false when they cannot be read.
    bool ReadBytes(std::vector<char>& bytes) const;
    // The bytes kept as they are; null when they are kept deflated or there
    // are none.
    std::shared_ptr<std::vector<char> const> const& GetPlainBytes() const { return m_bytes; }
    // The bytes kept deflated; null when they are not.
    std::shared_ptr<SZippedBytes const> const& GetZippedBytes() const { return m_zipped; }
    // PictureDigest of its file's bytes (as they are, or inflated), taken
    // once, when it was made; empty for one of pixels.
    std::string const& GetDigest() const { return m_digest; }
    // How many times the bytes of a picture kept deflated were inflated in
    // this process (to be decoded, read or looked at; for tests).
    static unsigned long long GetInflations();
    // How many bytes it keeps (of its file, or its pixels).
    unsigned long long GetKeptBytes() const;
    // Keeps the bytes deflated as in that zip where that is less than as
    // they are (a zip with nothing: they stay as they are, as deflating them
    // gives no less).
    void KeepZipped(std::shared_ptr<SZippedBytes const> const& zipped);
    // Whether its bytes kept as they are were found to deflate to no less.
    bool IsPlainChecked() const { return m_plainChecked; }
    // For pixels: what a writer made of them, by kind (PNG or JPEG), kept so
    // that the next writing writes the same bytes: the file's bytes, and
    // deflated where that takes fewer (else null).
    struct SEncoded {
        std::shared_ptr<std::vector<char> const> bytes;
        std::shared_ptr<SZippedBytes const> zipped;
    };
    SEncoded const* GetEncoded(int type) const;
    void SetEncoded(int type, SEncoded const& encoded) const;
    // The pixels of a picture made of pixels; not OK for one of bytes.
    wxBitmap const& GetPixels() const { return m_pixels; }

    // Level 0 is the picture, each next one half the one before (sides
    // rounded up), down to a few pixels.
    int GetLevelCount() const { return static_cast<int>(m_levelSizes.size()); }
    wxSize GetLevelSize(int level) const;
    // The smallest level at least width x height (level 0 when none is).
    int LevelCovering(int width, int height) const;
    // The level, from the cache, or made of a finer one kept there, or
    // decoded; kept when it has at most MaxKeptLevelPixels pixels. Invalid
    // when the picture does not decode.
    wxImage GetLevel(int level) const;
    // The part of the level (clipped to it), from the cache or decoded: the
    // rows and columns before it read but not kept. Kept by the part asked
    // for, grown to whole blocks of 256 pixels: what is given may be larger
    // (its place in the level is in `part` then).
    wxImage GetLevelPart(int level, wxRect& part) const;
    // The picture at its full size, not kept (for those who need all of it:
    // the clipboard); invalid when it does not decode.
    wxImage GetWhole() const;
    // The same as a bitmap (the pixels themselves for one made of them).
    wxBitmap GetBitmap() const;
    // How many times its pixels were decoded from its bytes.
    int GetDecodeCount() const { return m_decodes_made; }
    // The pixels that getting the level reads from its bytes (the whole
    // picture, a JPEG at the scale it is read at): 0 where it, or a finer
    // level, is kept, or the picture is of pixels.
    long long GetDecodeCost(int level) const;
    // Has the level decoded aside, on a worker thread, where getting it would
    // decode: true while it, or another level of the picture, is being
    // decoded there (a later call, or GetLevel or GetLevelPart, takes what
    // it decoded into the cache, rather than decoding again; a later call
    // asks for this level once another's ended), false once GetLevel finds
    // it without decoding, or it could not be decoded aside (GetLevel
    // decodes it then).
    bool DecodeAside(int level) const;
    // Whether the level is being decoded aside and not yet done.
    bool IsDecodingAside() const;
    // How many decodings aside have ended in this process: a view that
    // waits for them paints again once this changes.
    static int GetAsideEnded();
    // Whether GetCover knows what covers without decoding.
    bool IsCoverKnown() const { return m_cover || m_pixels.IsOk() || m_scan || !m_mayHaveAlpha || !m_decodes; }
    // Whether its bytes were found damaged when they were decoded (they are
    // not decoded again; nothing is drawn of it).
    bool IsDamaged() const { return m_failed; }

    // What it hides beneath it, cell by cell: looked at once, in a pass over
    // its pixels that decodes the level given (it is then kept) where its
    // header says it may have alpha.
    CPictureCover& GetCover(int level = -1) const;

    // Why its bytes were not taken; empty when they were.
    std::string const& GetRefusal() const { return m_refusal; }

    // Pictures alive, and those made of that many bytes (for tests).
    static size_t GetLiveCount();

private:
    CPicture();
    void SetSizes(wxSize size);
    // The bytes' level decoded (the scan made where it is not yet); invalid
    // when they do not decode.
    wxImage Decode(int level, wxRect const& part) const;
    void MarkDamaged() const;
    // Takes what a decoding aside that ended gave into the cache (damaged
    // where it did not decode): the level it decoded, else -1.
    int TakeAside() const;
    // The finest level at most DecodedLevelPixels that getting the level
    // decodes from its bytes (where a finer one costs about as much).
    int DecodedLevelFor(int level) const;
    // Keeps the level decoded (finest) in the cache as a spare, where finer
    // than the one asked for, and the one asked for halved from it; returns
    // the one asked for.
    wxImage KeepDecoded(int finest, int level, wxImage image) const;

    uint64_t const m_id;
    bool m_decodes;
    wxSize m_size;
    int m_type;
    bool m_mayHaveAlpha;
    // A JPEG that libjpeg reads whole at every scale (progressive).
    bool m_readWhole = false;
    std::string m_refusal;
    std::shared_ptr<std::vector<char> const> m_bytes;
    std::shared_ptr<SZippedBytes const> m_zipped;
    std::string m_digest;
    wxBitmap m_pixels;
    bool m_plainChecked;
    std::vector<wxSize> m_levelSizes;
    mutable std::map<int, SEncoded> m_encoded;
    mutable std::unique_ptr<CPictureCover> m_cover;
    mutable std::unique_ptr<wxutil::picture::SPictureScan> m_scan;
    mutable int m_decodes_made;
    mutable bool m_failed;
    // The decoding aside under way or done and not yet taken.
    mutable std::shared_ptr<struct SAsideDecode> m_aside;
};

typedef std::shared_ptr<CPicture> PictureRef;

// The picture type that a file's extension names (a wxBitmapType); 0 for none.
int PictureTypeOfFileName(wxFileName const& file);

} // namespace graphics

#endif
