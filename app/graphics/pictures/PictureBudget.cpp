/*
 * Keeps a running sum of declared pixels, counting each picture id once, and refuses a picture
 * that would pass the limit.
 */
#include "graphics/pictures/PictureBudget.h"

#include <algorithm>

namespace graphics {

bool CPictureBudget::Take(uint64_t picture, wxSize const& size) {
    if (m_pictures.count(picture) != 0) return true;
    unsigned long long const pixels =
        size.x > 0 && size.y > 0 ? static_cast<unsigned long long>(size.x) * static_cast<unsigned long long>(size.y) : 0;
    unsigned long long const limit = GetLimit();
    // Compared by subtraction, so that no sum can overflow; a refused picture is not remembered.
    if (pixels > limit - std::min(limit, m_taken)) return false;
    m_taken += pixels;
    m_pictures.insert(picture);
    return true;
}

std::string CPictureBudget::Beyond() const {
    return "would take the pictures of the file beyond " + std::to_string(GetLimit()) + " pixels in all";
}

} // namespace graphics
