// The errors that reach the framework's log manager while recording.
#ifndef TESTS_SLV_ERRORLOG_H
#define TESTS_SLV_ERRORLOG_H

#include <mutex>
#include <string>
#include <vector>

#include <wx/string.h>

#include "wxutil/WXString.h"
#include "zuvo/services/LogManager.h"

namespace slvtest {

class CErrorLog : public zuvo::CObject, public virtual zuvo::ILog {
public:
    void start() { zuvo::ILogManager::getGlobalInstance()->addLog(zuvo::String(zuvo::nil), this); }
    void stop() { zuvo::ILogManager::getGlobalInstance()->removeLog(zuvo::String(zuvo::nil), this); }
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, zuvo::String const&, zuvo::String const& text, long long) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (level >= 3) m_errors.emplace_back(wxutil::toWXString(text).utf8_str());
    }
    void logDebug(zuvo::String const& c, zuvo::String const& t) override { log(0, c, t, -1); }
    void logInfo(zuvo::String const& c, zuvo::String const& t) override { log(1, c, t, -1); }
    void logWarning(zuvo::String const& c, zuvo::String const& t) override { log(2, c, t, -1); }
    void logError(zuvo::String const& c, zuvo::String const& t) override { log(3, c, t, -1); }
    std::vector<std::string> errors() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_errors;
};

} // namespace slvtest

#endif
