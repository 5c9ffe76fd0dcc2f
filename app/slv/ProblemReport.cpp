#include "slv/ProblemReport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include "slv/LogManager.h"
#include "slv/Product.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"

namespace slv {

namespace {

char const* const ProductNumber = "5096";
// The maker's report script; the host is a placeholder of the reserved
// ".invalid" domain, to be replaced by the real support server's.
char const* const FormAction = "https://support.quillory.invalid/frontend/support/php/sendproblemreport.php";
char const* const FormEncType = "application/x-www-form-urlencoded";

std::string UTF8(zuvo::String const& text) {
    zuvo::String const bytes = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), bytes->getDataBytes());
}

std::string Localised(char const* key, char const* defaultText) {
    return UTF8(zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(zuvo::String(key),
                                                                          zuvo::String(defaultText)));
}

std::string EscapeHTML(std::string const& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The whole content of the file.
std::string ReadAll(zuvo::IURI const& uri, zuvo::IStreamFactory::InShare share) {
    zuvo::P<zuvo::IInStream> stream = zuvo::IStreamManager::getGlobalInstance()->createInStream(uri, share);
    long long const length = stream->getLength();
    if (length < 0 || length > std::numeric_limits<int>::max()) {
        throw zuvo::CError(zuvo::String("The file is too large to be read."), zuvo::String("Error"));
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0) stream->read(&bytes[0], static_cast<int>(length));
    stream->close();
    return bytes;
}

// "slv", eight upper-case hexadecimal digits and ".htm", as the forms are named.
bool IsFormName(char const* name) {
    if (std::strlen(name) != 15 || std::strncmp(name, "slv", 3) != 0 || std::strcmp(name + 11, ".htm") != 0)
        return false;
    for (int i = 3; i < 11; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'F'))) return false;
    return true;
}

} // namespace

int CProblemReport::removeOldForms(zuvo::String const& folder, int keepSeconds) {
    if (folder->isNull()) return 0;
    wxString const path = wxutil::toWXString(folder);
    if (path.empty()) return 0;
    DIR* dir = ::opendir(path.fn_str());
    if (dir == nullptr) return 0;
    int const self = ::dirfd(dir);
    std::time_t const now = std::time(nullptr);
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (!IsFormName(entry->d_name)) continue;
        struct stat info;
        // Links are not followed: only the file itself counts.
        if (::fstatat(self, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (now - info.st_mtime < keepSeconds) continue;
        if (::unlinkat(self, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

CProblemReport::CProblemReport(zuvo::String const& templateFile, zuvo::String const& edition,
                               zuvo::String const& version, zuvo::String const& language,
                               zuvo::String const& systemLanguage, zuvo::String const& outputFolder)
    : m_templateFile(templateFile),
      m_edition(edition),
      m_version(version),
      m_language(language),
      m_systemLanguage(systemLanguage),
      m_outputFolder(outputFolder) {}

CProblemReport::~CProblemReport() = default;

std::string CProblemReport::fill(std::string const& templateText, std::string const& logText) const {
    std::string title = Localised("slv.CApp.ProblemReport.Title", "Problem Report: %APPNAME%");
    for (size_t at = title.find("%APPNAME%"); at != std::string::npos;
         at = title.find("%APPNAME%", at + std::strlen(ProductName))) {
        title.replace(at, 9, ProductName);
    }
    std::pair<char const*, std::string> const values[] = {
        {"#NAMEDESC#", Localised("slv.CApp.ProblemReport.NameLabel", "Name:")},
        {"#EMAILDESC#", Localised("slv.CApp.ProblemReport.EMailAddressLabel", "Email Address:")},
        {"#EMAILIMPORTANT#",
         Localised("slv.CApp.ProblemReport.NeedEmailForAnswer",
                   "Please note that we can only answer your message if you provide your e-mail address.")},
        {"#THOUGHTSDESC#", Localised("slv.CApp.ProblemReport.MessageLabel", "Your Message:")},
        {"#SYSTEMREPORTDESC#", Localised("slv.CApp.ProblemReport.SystemReportLabel", "System Report:")},
        {"#REPORTTITLE#", title},
        {"#TASKDESC#",
         Localised("slv.CApp.ProblemReport.FillOutFields", "Please fill out all fields. Thank you for your work!")},
        {"#SUBMITCONTROLTEXT#", Localised("slv.CApp.ProblemReport.SubmitButton", "Submit")},
        {"#ERRORTEXT#",
         Localised("slv.CApp.ProblemReport.ResultError", "There was a problem sending your message!")},
        {"#SUCCESSTEXT#", Localised("slv.CApp.ProblemReport.ResultSuccess",
                                    "Thank you for your report. We will get back to you as soon as possible.")},
        {"#REPORT#", logText},
        {"#THOUGHTS#", std::string()},
        {"#PRODUCT#", ProductNumber},
        {"#EDITION#", UTF8(m_edition)},
        {"#VERSION#", UTF8(m_version)},
        {"#LANG#", UTF8(m_language)},
        {"#SYSLANG#", UTF8(m_systemLanguage)},
        {"#ENCODING#", "UTF-8"},
        {"#FORMACTION#", FormAction},
        {"#FORMENCTYPE#", FormEncType},
        {"#TYPENAME#", Localised("slv.CApp.ProblemReport.EnterName", "Please enter your name.")},
        {"#TYPEEMAIL#", Localised("slv.CApp.ProblemReport.EnterEMail",
                                  "Please enter an email address so we can contact you if necessary.")},
        {"#INVALIDEMAIL#",
         Localised("slv.CApp.ProblemReport.InvalidEmail",
                   "The email address is not valid! Please enter a valid email address so we can contact you "
                   "if necessary.")},
        {"#TYPEMESSAGE#", Localised("slv.CApp.ProblemReport.EnterMessage", "Please enter a message.")},
    };

    // One pass: placeholders are looked for in the template only, never in
    // the values put in.
    std::string filled;
    filled.reserve(templateText.size() + logText.size());
    size_t at = 0;
    while (at < templateText.size()) {
        size_t const mark = templateText.find('#', at);
        if (mark == std::string::npos) {
            filled.append(templateText, at, std::string::npos);
            break;
        }
        filled.append(templateText, at, mark - at);
        bool replaced = false;
        for (auto const& value : values) {
            size_t const length = std::strlen(value.first);
            if (templateText.compare(mark, length, value.first) == 0) {
                filled += EscapeHTML(value.second);
                at = mark + length;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            filled += '#';
            at = mark + 1;
        }
    }
    return filled;
}

void CProblemReport::send(CLogManager* logManager) {
    if (logManager == nullptr) return;
    zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();

    std::string templateText;
    try {
        zuvo::P<zuvo::IURI> uri = system->nativePathToURI(m_templateFile);
        templateText = ReadAll(*uri, zuvo::IStreamFactory::InShareRead);
    } catch (zuvo::CException const& error) {
        logManager->logDisplayException(error, zuvo::String("read problemreport.html"));
        return;
    }

    std::string logText;
    try {
        zuvo::P<zuvo::IURI> uri = logManager->getLogFileURI();
        if (uri.isNull()) throw zuvo::CFileNotFoundError();
        logText = ReadAll(*uri, zuvo::IStreamFactory::InShareReadWrite);
    } catch (zuvo::CException const& error) {
        logManager->logDisplayException(error, zuvo::String("read log.txt"));
        return;
    }

    std::string const filled = fill(templateText, logText);
    if (filled.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw zuvo::CError(zuvo::String("The problem report is too large."), zuvo::String("Error"));
    }

    zuvo::P<zuvo::IURI> form;
    try {
        zuvo::String folder = m_outputFolder;
        if (!folder->endsWith(*zuvo::String("/"))) folder = folder->cloneAppend("/");
        zuvo::P<zuvo::IURI> folderURI = system->nativePathToURI(folder);
        form = system->createFileWithUniqueName(*folderURI, zuvo::String("slv"), zuvo::String(".htm"));
        {
            zuvo::P<zuvo::IOutStream> out = zuvo::IStreamManager::getGlobalInstance()->createOutStream(
                *form, zuvo::IStreamFactory::OutShareNone, zuvo::IStreamFactory::OpenTypeCreateOrTruncate, false);
            out->write(filled.data(), static_cast<int>(filled.size()));
            out->close();
        }
        system->executeFile(*form);
    } catch (zuvo::CException const& error) {
        if (!form.isNull()) system->deleteFile(*form);
        logManager->logDisplayException(error, zuvo::String("send problem report"));
    }
}

} // namespace slv
