// Pictures from outside (files the user picks, downloads, the pictures kept
// in a project), decoded to wxWidgets' images. Only PNG, JPEG, GIF, BMP and
// TIFF are taken, each known by its first bytes and decoded as that format
// alone: asked for any type, wxWidgets tries every handler, and some of them
// (TGA, PNM) fail on a few malformed bytes. The handlers allocate whatever
// size a header declares before they find the data missing, so the header's
// size is read first; libpng also allocates and clears what a chunk declares,
// so a PNG whose chunks run past its bytes is not decoded either. Each format
// is walked in its own file under wxutil/picture/; the BMP handler is given
// only copies written there. A PNG, and a BMP of more than 8 bits a pixel,
// are decoded there into the image alone, as their handlers decode them: the
// handler's copy would double what a picture of the largest size takes. A
// JPEG, a GIF and a TIFF are decoded there too, whole as their levels are, to
// the pixels their handlers give. A picture gets one answer from every
// decode, whole or reduced: a PNG or JPEG damaged after its last row and a
// GIF whose codes are cut short decode; a PNG damaged before its last row
// and a TIFF one of whose strips or tiles does not decode are refused (a
// part before the damage decodes).
#ifndef WXUTIL_PICTUREINPUT_H
#define WXUTIL_PICTUREINPUT_H

#include <cstddef>
#include <string>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "wxutil/picture/LevelRows.h"

namespace wxutil {

// Picture files larger than this are not read.
size_t const MaxPictureFileBytes = size_t(256) * 1024 * 1024;
// Pictures with more pixels than this are not decoded.
long long const MaxPicturePixels = 1LL << 26;
// Nor those whose decoder would take more bytes than this (as many as a
// picture of MaxPicturePixels in RGBA): the image it fills and its buffers.
size_t const MaxPictureDecodeBytes = size_t(4) * MaxPicturePixels;

// The type that the first bytes show: wxBITMAP_TYPE_PNG, _JPEG, _GIF, _BMP or
// _TIFF; wxBITMAP_TYPE_INVALID for anything else.
wxBitmapType PictureTypeOf(void const* bytes, size_t size);

// A picture read from outside.
struct SPicture {
    // Invalid when the bytes were refused or did not decode.
    wxImage image;
    // The size that the header declares when it holds more than
    // MaxPicturePixels, or than the pixels asked for (the picture is then
    // not decoded), or the size it decoded to beyond the pixels asked for;
    // (0, 0) otherwise.
    wxSize tooLarge;
    // Why the picture is invalid, in English ("a BMP header of 39 bytes
    // ..."); empty when it decoded.
    std::string why;
};

// The picture of the bytes, decoded as the type their first bytes show
// (with wxBITMAP_TYPE_ANY; another type must be the one they show), once the
// header gave its size. Of a GIF only the first picture is decoded; pixels
// its data leave out take its transparent colour (else its first one).
// Colours of a GIF or BMP that its table does not declare are black. A BMP
// is read as wxutil/picture/BmpPicture.h says. Refused: other bytes, a
// header without a readable size, a side of 0, more than MaxPicturePixels,
// a PNG with a chunk past the bytes or damaged in its rows, a TIFF one of
// whose strips or tiles does not decode, a JPEG of more scans than a
// picture has (each one costs libjpeg a walk over every block), a JPEG or
// TIFF whose decoder would take more than MaxPictureDecodeBytes (a
// progressive JPEG's coefficients, a TIFF's strip or tile buffer and
// libtiff's raster), a GIF picture without a minimum code size of 2 to 8, a
// BMP of a form not read. wxWidgets' complaints are kept quiet.
SPicture DecodePicture(void const* bytes, size_t size, wxBitmapType type = wxBITMAP_TYPE_ANY);
// The same for a picture that may have at most mostPixels pixels (at most
// MaxPicturePixels all the same): one whose header gives more is not decoded
// and gives its size in tooLarge.
SPicture DecodePicture(void const* bytes, size_t size, wxBitmapType type, long long mostPixels);

// The picture of the bytes reduced 2^shift times (each side divided and
// rounded up, a pixel the mean of those it covers), or the part given of it
// (in pixels of the reduced picture; empty: all of it), refused as
// DecodePicture refuses and at shift 0 with its pixels (but for a GIF's mask,
// which becomes alpha). Reduced as the decoder gives its rows, so that the
// picture is not held whole where its format allows: a PNG that is not
// interlaced, a BMP (the indices of its runs aside), a JPEG, which libjpeg
// scales by up to 8 as it decodes it, a TIFF by its strips or tiles and a
// GIF by its rows (the indices of an interlaced one's even rows aside). With
// a scan, its every pixel is looked at (picture::SPictureScan; a JPEG scaled
// on decoding has no alpha and is not taken as of one colour).
SPicture DecodeReduced(void const* bytes, size_t size, wxBitmapType type, int shift, wxRect const& part = wxRect(),
                       picture::SPictureScan* scan = nullptr);

// The bitmap of a decoded picture, made of its image, which it consumes (the
// image is invalid afterwards): the pixels move into the bitmap a band of
// rows at a time, and the memory of the rows moved is given back at once, so
// that the image and the bitmap are never held whole together (a picture of
// MaxPicturePixels with alpha took twice 256 MiB). The same bitmap as
// wxBitmap(image); an image with a mask, or one that another image shares,
// is converted by wxWidgets.
wxBitmap BitmapOfPicture(wxImage&& image);

// The same for a file. Only a regular file (opening never waits, as for a
// FIFO) of at most MaxPictureFileBytes whose first bytes show a picture type
// is read whole.
SPicture LoadPictureFile(wxString const& path);
// The bytes of such a file, as LoadPictureFile reads them, not decoded;
// false (and why, in English) when it reads none.
bool ReadPictureFile(wxString const& path, std::string& bytes, std::string& why);

// Whether DecodePicture would give the bytes to a handler: their type and
// the walk of their format are looked at, nothing is decoded or copied.
bool IsAcceptedPicture(void const* bytes, size_t size, wxBitmapType type = wxBITMAP_TYPE_ANY);
// The same, giving the size the walk found of a picture taken ((0, 0) when
// it is not).
bool IsAcceptedPicture(void const* bytes, size_t size, wxBitmapType type, wxSize& pictureSize);

// What a picture's bytes are, as DecodePicture looks at them before it
// decodes them: their type, the size their walk found, and why they are
// refused (empty when they are taken).
struct SPictureLook {
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    wxSize size;
    std::string why;
    // Whether it may have alpha (MayHaveAlpha).
    bool mayHaveAlpha = true;
    // Whether its decoder reads it whole whatever level is asked for (a
    // progressive JPEG; a PNG, BMP, GIF or TIFF always is).
    bool readWhole = false;
};
SPictureLook LookAtPicture(void const* bytes, size_t size, wxBitmapType type = wxBITMAP_TYPE_ANY);

// The size that the header of a picture's first bytes declares, from as
// many of them as are given (a PNG's header chunk, a BMP's header, a JPEG's
// frame header); (0, 0) when they show none, or another type than asked for.
wxSize DeclaredPictureSize(void const* bytes, size_t size, wxBitmapType type = wxBITMAP_TYPE_ANY);

// Whether the picture of the first bytes given may decode with alpha (or a
// mask): not a JPEG, nor a PNG whose colour type has no alpha and which holds
// no transparency before its data, nor a BMP of indices or of 24 bits a
// pixel; any other picture may, and so may one whose bytes end before that
// is told.
bool MayHaveAlpha(void const* bytes, size_t size);

// How many of the bytes are the picture's own: a picture entry that the
// program's earlier zip writer padded (so that its bytes bought its pixels)
// holds zero bytes after the picture's end, which its decoder never reads. The bytes up to the end
// of a PNG's end chunk, of a JPEG's end of image where its walk ends, or of
// the size a BMP's header gives, when only zero bytes follow and the bytes
// before them are taken as all of them are (the same size, alpha and
// refusal); all of them otherwise.
size_t PictureOwnBytes(void const* bytes, size_t size);

} // namespace wxutil

#endif
