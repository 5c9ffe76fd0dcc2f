#include "zuvo/services/LogManager.h"

#include <vector>

#include "zuvo/core/Errors.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ILogManager, createGlobalLogManager)

namespace {

// The managers whose log() runs on this thread, innermost first.
struct SDispatch {
    CLogManager const* manager;
    SDispatch const* outer;
};

thread_local SDispatch const* t_dispatching = nullptr;

class CDispatchScope {
public:
    explicit CDispatchScope(CLogManager const* manager) : m_frame{manager, t_dispatching} { t_dispatching = &m_frame; }
    ~CDispatchScope() { t_dispatching = m_frame.outer; }
    CDispatchScope(CDispatchScope const&) = delete;
    CDispatchScope& operator=(CDispatchScope const&) = delete;

private:
    SDispatch m_frame;
};

} // namespace

CLogManager::CLogManager()
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_allCategories(nullptr), m_minLogLevel(1) {}

CLogManager::~CLogManager() {
    TSimpleHashTable<String, LogList*>::Walk walk(m_categories);
    while (walk.next()) {
        deleteList(walk.getValue());
        walk.getValue() = nullptr;
    }
    deleteList(m_allCategories);
    m_allCategories = nullptr;
}

void CLogManager::deleteList(LogList* list) {
    while (list) {
        LogList* next = list->next;
        delete list;
        list = next;
    }
}

void CLogManager::checkNotDispatching(char const* method) const {
    // The call came from one of the logs this manager is calling on this thread.
    for (SDispatch const* frame = t_dispatching; frame; frame = frame->outer) {
        if (frame->manager != this) continue;
        throw CInvalidObjectStateError(
            String(method)->cloneAppend(" was called by a log while the log manager was calling it"), nullptr,
            &typeid(CLogManager));
    }
}

void CLogManager::addLog(String const& category, ILog* log) {
    if (!log) return;
    checkNotDispatching("addLog");
    CMutexLock lock(m_mutex);
    LogList* entry = new LogList{P<ILog>(log), nullptr};
    if (category->isNull()) {
        entry->next = m_allCategories;
        m_allCategories = entry;
        return;
    }
    if (LogList** first = m_categories.find(category)) {
        // The first entry stays first; the new one follows it.
        entry->next = (*first)->next;
        (*first)->next = entry;
        return;
    }
    try {
        m_categories.set(category, entry);
    } catch (...) {
        delete entry;
        throw;
    }
}

void CLogManager::removeLog(String const& category, ILog* log) {
    LogList* removed = nullptr;
    checkNotDispatching("removeLog");
    {
        CMutexLock lock(m_mutex);
        LogList** head = nullptr;
        bool named = !category->isNull();
        if (!named) {
            head = &m_allCategories;
        } else {
            head = m_categories.find(category);
            if (!head) return;
        }
        IBase const* object = log;
        for (LogList** link = head; *link; link = &(*link)->next) {
            if (static_cast<IBase const*>((*link)->log.get()) == object) {
                removed = *link;
                *link = removed->next;
                break;
            }
        }
        if (removed && named && !*head) m_categories.remove(category);
    }
    // The log is let go outside the lock.
    delete removed;
}

void CLogManager::setMinLogLevel(int level) {
    CMutexLock lock(m_mutex);
    m_minLogLevel = level;
}

int CLogManager::getMinLogLevel() const {
    CMutexLock lock(m_mutex);
    return m_minLogLevel;
}

void CLogManager::log(int level, String const& category, String const& text, long long time) {
    checkNotDispatching("log");
    // The receivers are taken under the mutex and called without it, so a log
    // may wait for other threads that log or lock what their callers hold.
    std::vector<P<ILog>> receivers;
    {
        CMutexLock lock(m_mutex);
        if (level < m_minLogLevel) return;
        if (LogList** first = m_categories.find(category)) {
            for (LogList* entry = *first; entry; entry = entry->next) receivers.push_back(entry->log);
        }
        for (LogList* entry = m_allCategories; entry; entry = entry->next) receivers.push_back(entry->log);
    }
    if (receivers.empty()) return;
    CDispatchScope dispatch(this);
    for (P<ILog> const& receiver : receivers) receiver->log(level, category, text, time);
}

void CLogManager::logDebug(String const& category, String const& text) {
    log(0, category, text, -1);
}

void CLogManager::logInfo(String const& category, String const& text) {
    log(1, category, text, -1);
}

void CLogManager::logWarning(String const& category, String const& text) {
    log(2, category, text, -1);
}

void CLogManager::logError(String const& category, String const& text) {
    log(3, category, text, -1);
}

} // namespace zuvo
