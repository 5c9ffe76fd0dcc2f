// What the pictures of one file may declare in all.
#ifndef GRAPHICS_PICTURES_PICTUREBUDGET_H
#define GRAPHICS_PICTURES_PICTUREBUDGET_H

#include <cstdint>
#include <set>
#include <string>

#include <wx/gdicmn.h>

namespace graphics {

// What the pictures of one file (a project, template or theme file, the
// clipboard's document) may declare in all, those of its texts included: a
// picture counts as the pixels its header declares, once however many
// elements, entries or texts show the same content (its bytes inflated, of
// one type), and at most PicturePixelsCeiling in all, whatever the file's
// bytes. Nothing is decoded as a file opens, a picture is decoded to the
// levels its paints need, bounded per paint, and what is decoded is kept in
// one cache of bounded size: the pixels declared cost the open no work. One
// picture takes at most wxutil::MaxPicturePixels (a picture beyond does not
// decode), as an element's own picture does; the ceiling, a thousand and
// twenty-four pictures of that size, is beyond any design the program makes
// (its largest real projects hold tens of pictures), so that no save is
// refused for its pictures, and bounds a file of a few kilobytes that
// declares thousands of them.
constexpr unsigned long long PicturePixelsCeiling = 1024ull << 26;

class CPictureBudget {
public:
    CPictureBudget() : m_taken(0) {}
    // Takes the picture (named by its id: one already taken costs nothing
    // again) of that size; false, nothing taken, when it would go beyond.
    bool Take(uint64_t picture, wxSize const& size);
    unsigned long long GetLimit() const { return PicturePixelsCeiling; }
    unsigned long long GetTaken() const { return m_taken; }
    // Why a picture that Take refused is, to follow its name and size:
    // "would take the pictures of the file beyond 68719476736 pixels in
    // all".
    std::string Beyond() const;

private:
    unsigned long long m_taken;
    std::set<uint64_t> m_pictures;
};

} // namespace graphics

#endif
