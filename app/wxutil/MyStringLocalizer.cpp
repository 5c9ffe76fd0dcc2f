#include "wxutil/MyStringLocalizer.h"

#include "wxutil/LocaleManager.h"

namespace wxutil {

CMyStringLocalizer::CMyStringLocalizer() {}

CMyStringLocalizer::~CMyStringLocalizer() {}

zuvo::String CMyStringLocalizer::getLocalString(zuvo::String const& key, zuvo::String const& defaultText) const {
    zuvo::P<CLocaleManager> manager = CLocaleManager::getGlobalInstance();
    return manager->getLocalStringZuvo(key, defaultText);
}

zuvo::String CMyStringLocalizer::getLocalStringNoDelegate(zuvo::String const& key,
                                                          zuvo::String const& defaultText) const {
    return zuvo::CStringLocalizer::getLocalString(key, defaultText);
}

zuvo::PT<zuvo::IStringLocalizer> createGlobalStringLocalizer() {
    return zuvo::newObj<CMyStringLocalizer>();
}

} // namespace wxutil
