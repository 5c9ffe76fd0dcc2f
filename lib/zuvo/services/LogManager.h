// Logs and the log manager, the process-wide distribution point of log messages.
#ifndef ZUVO_LOGMANAGER_H
#define ZUVO_LOGMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/containers/SimpleHashTable.h"
#include "zuvo/core/String.h"

namespace zuvo {

// A receiver of log messages. Levels: 0 debug, 1 info, 2 warning, 3 error (any
// other value is accepted; greater is more severe). A log drops a message below
// its minimum level. The time is in milliseconds of the time manager, or -1 when
// the caller gave none; the convenience operations give none.
class ZUVO_API ILog : public virtual IBase {
public:
    virtual void setMinLogLevel(int level) = 0;
    virtual int getMinLogLevel() const = 0;
    virtual void log(int level, String const& category, String const& text, long long time) = 0;
    virtual void logDebug(String const& category, String const& text) = 0;
    virtual void logInfo(String const& category, String const& text) = 0;
    virtual void logWarning(String const& category, String const& text) = 0;
    virtual void logError(String const& category, String const& text) = 0;
};

class ZUVO_API ILogManager : public virtual ILog {
public:
    // Registers the log under the category, or for all categories when the
    // category is the null string. Categories match exactly. A null log is
    // ignored; a log registered twice receives each message twice.
    virtual void addLog(String const& category, ILog* log) = 0;
    // Removes one registration of that very log from the category's list (the
    // all-categories list for the null string).
    virtual void removeLog(String const& category, ILog* log) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ILogManager)
};

// Passes each message at or above its minimum level (1 at first) unchanged to
// the logs of the message's category, then to the logs of all categories. The
// logs of one category are called first-registered first, then the others from
// the newest to the oldest; the all-categories logs from the newest to the
// oldest. Any thread may call it. Its own mutex guards the lists and the level
// only: a message goes to the logs registered when it was sent, called without
// the mutex, so logs may be called from several threads at once (each log
// guards itself) and may wait for other threads that log. A log must not call
// back into the manager that is calling it on the same thread: such a call (to
// log, add or remove) throws CInvalidObjectStateError.
class ZUVO_API CLogManager : public CObject, public virtual ILogManager {
public:
    // One entry of a list of logs.
    struct LogList {
        P<ILog> log;
        LogList* next;
    };

    CLogManager();
    ~CLogManager() override;
    CLogManager(CLogManager const&) = delete;
    CLogManager& operator=(CLogManager const&) = delete;

    void addLog(String const& category, ILog* log) override;
    void removeLog(String const& category, ILog* log) override;
    void setMinLogLevel(int level) override;
    int getMinLogLevel() const override;
    void log(int level, String const& category, String const& text, long long time) override;
    void logDebug(String const& category, String const& text) override;
    void logInfo(String const& category, String const& text) override;
    void logWarning(String const& category, String const& text) override;
    void logError(String const& category, String const& text) override;

private:
    // Throws when the calling thread is inside this manager's log().
    void checkNotDispatching(char const* method) const;
    static void deleteList(LogList* list);

    P<IMutex> m_mutex;
    TSimpleHashTable<String, LogList*> m_categories;
    LogList* m_allCategories;
    int m_minLogLevel;
};

ZUVO_API PT<ILogManager> createGlobalLogManager();

} // namespace zuvo

#endif
