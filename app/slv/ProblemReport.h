// The problem report: an HTML form filled from a template with the product's
// data and the whole log, written to the temporary folder and opened in the
// browser, from which the user sends it.
#ifndef SLV_PROBLEMREPORT_H
#define SLV_PROBLEMREPORT_H

#include <string>

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

namespace slv {

class CLogManager;

class CProblemReport : public zuvo::CObject {
public:
    // The template's native path, the edition, the version, the interface
    // language, the system language and the native path of the output folder.
    CProblemReport(zuvo::String const& templateFile, zuvo::String const& edition, zuvo::String const& version,
                   zuvo::String const& language, zuvo::String const& systemLanguage,
                   zuvo::String const& outputFolder);
    ~CProblemReport() override;
    CProblemReport(CProblemReport const&) = delete;
    CProblemReport& operator=(CProblemReport const&) = delete;

    // Reads the template and the log, fills the form in one pass over the
    // template (every value HTML-escaped), writes it as a new
    // "slv<8 hex digits>.htm" and opens it. A failure to read or write is
    // logged and shown through the log manager; nothing happens without one.
    void send(CLogManager* logManager);

    // The template with each placeholder replaced by its value escaped for
    // HTML; text outside the placeholders is copied byte for byte.
    std::string fill(std::string const& templateText, std::string const& logText) const;

    // How long a written form is kept: the opener often returns at once
    // while the browser it started has still to read the file.
    static int const FormKeepSeconds = 120;
    // Deletes the forms that reports left in the folder (native path): the
    // regular files of this user named like the forms and last written at
    // least keepSeconds ago. Anything else stays; failures are ignored.
    // The number deleted.
    static int removeOldForms(zuvo::String const& folder, int keepSeconds = FormKeepSeconds);

private:
    zuvo::String m_templateFile;
    zuvo::String m_edition;
    zuvo::String m_version;
    zuvo::String m_language;
    zuvo::String m_systemLanguage;
    zuvo::String m_outputFolder;
};

} // namespace slv

#endif
