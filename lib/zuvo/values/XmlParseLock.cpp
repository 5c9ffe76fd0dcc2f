#include "zuvo/values/XmlParseLock.h"

namespace zuvo {

std::recursive_mutex& getXmlParseLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

} // namespace zuvo
