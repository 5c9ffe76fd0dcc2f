/*
 * Answers every lookup with the caller's default text, ignoring the key, and supplies the factory
 * that creates the global instance.
 */
#include "zuvo/StringLocalizer.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IStringLocalizer, createGlobalStringLocalizer)

CStringLocalizer::CStringLocalizer() {}

CStringLocalizer::~CStringLocalizer() {}

String CStringLocalizer::getLocalString(String const&, String const& defaultText) const {
    return defaultText;
}

PT<IStringLocalizer> createGlobalStringLocalizer() {
    return newObj<CStringLocalizer>();
}

} // namespace zuvo
