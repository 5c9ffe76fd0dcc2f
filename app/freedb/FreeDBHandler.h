// How the CD database client reaches the application.
#ifndef FREEDB_FREEDBHANDLER_H
#define FREEDB_FREEDBHANDLER_H

#include "freedb/FreeDBDiscInfo.h"
#include "zuvo/core/Exception.h"
#include "zuvo/core/WEnum.h"

namespace freedb {

class IFreeDBHandler : public zuvo::CObject {
public:
    ~IFreeDBHandler() override {}

    // An error caught in a step; place names the step.
    virtual void logException(zuvo::CException const& error, zuvo::String const& place) = 0;
    // Lets the user choose one of the matches (in reply order); exact tells
    // whether the server called them exact. Modal; null when none was chosen.
    virtual zuvo::PCT<CFreeDBDiscDesc> showSelectDiscDialog(zuvo::WConstEnum<CFreeDBDiscDesc> matches,
                                                            bool exact) = 0;
    // Ends a choice in progress at once, without a choice.
    virtual void abortSelectDiscDialog() = 0;
};

} // namespace freedb

#endif
