// The stand-alone program's log: "log.txt" in the user's data folder, emptied
// at every start, with a header naming the product, the system and its memory.
#ifndef SLV_LOGMANAGER_H
#define SLV_LOGMANAGER_H

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"
#include "zuvo/core/URI.h"

namespace zuvo {
class CException;
} // namespace zuvo

namespace slv {

// Sets the log file up once and then writes and shows exceptions. The text-file
// log it makes belongs to the framework's log manager and outlives this object.
class CLogManager : public zuvo::CObject {
public:
    // Runs init; its errors leave the constructor.
    CLogManager(zuvo::String const& productName, zuvo::String const& version, zuvo::String const& folder);
    ~CLogManager() override;
    CLogManager(CLogManager const&) = delete;
    CLogManager& operator=(CLogManager const&) = delete;

    // Empties "log.txt" in the folder (whose path ends with a separator),
    // registers a text-file log on it for every category and logs the header.
    // A file that cannot be written throws zuvo::CFileNotFoundError before
    // anything is registered.
    void init(zuvo::String const& productName, zuvo::String const& version, zuvo::String const& folder);

    // The log file; null before init ran.
    zuvo::PT<zuvo::IURI> getLogFileURI();

    // "Exception during '<context>' (<type>): <text>" at error level; a null
    // context leaves the quotes out.
    void logException(zuvo::CException const& error, zuvo::String const& context);
    // The error's text in a modal error box.
    void displayException(zuvo::CException const& error);
    void logDisplayException(zuvo::CException const& error, zuvo::String const& context);

private:
    zuvo::P<zuvo::IURI> m_logFile;
};

} // namespace slv

#endif
