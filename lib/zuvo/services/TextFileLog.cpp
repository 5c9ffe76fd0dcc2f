#include "zuvo/services/TextFileLog.h"

#include "zuvo/core/Errors.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/core/URI.h"

namespace zuvo {

namespace {

// The file named `name` in the folder of `file`.
PT<IURI> fileBeside(IURI const& file, String const& name) {
    CURI relative(String(nil), name);
    P<IURI> folder = file.getParentFolderURI();
    if (folder.isNull()) return newObj<CURI>(relative);
    return newObj<CURI>(*folder, relative);
}

char const* levelWord(int level) {
    switch (level) {
        case 0: return " debug";
        case 1: return "";
        case 2: return " Warning";
        case 3: return " ERROR";
        default: return " UnknownLogLevel";
    }
}

} // namespace

CTextFileLog::CTextFileLog(IOutStream* stream, bool autoFlush)
    : m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_autoFlush(autoFlush), m_minLogLevel(1) {
    if (!stream) {
        throw CInvalidArgError(String("stream"), String("CTextFileLog"), nullptr, &typeid(CTextFileLog));
    }
    m_stream = stream;
}

CTextFileLog::CTextFileLog(IURI const& file, String const& lockSuffix, bool autoFlush)
    : m_autoFlush(autoFlush), m_minLogLevel(1) {
    openFile(file, lockSuffix, String(nil), 0, autoFlush);
}

CTextFileLog::CTextFileLog(IURI const& file, String const& lockSuffix, String const& backupSeparator,
                           int backupCount, bool autoFlush)
    : m_autoFlush(autoFlush), m_minLogLevel(1) {
    openFile(file, lockSuffix, backupSeparator, backupCount, autoFlush);
}

void CTextFileLog::openFile(IURI const& file, String const& lockSuffix, String const& backupSeparator,
                            int backupCount, bool autoFlush) {
    m_mutex = IMutexFactory::getGlobalInstance()->createMutex();
    // From here on the lock file exists; when a later step throws, the member
    // is released with the object and deletes it again.
    m_lockFile = newObj<CLockFile>(*fileBeside(file, file.getFilename()->cloneAppend(*lockSuffix)));
    if (backupCount > 0) {
        P<ISystem> system = ISystem::getGlobalInstance();
        for (int i = backupCount - 1; i >= 0; --i) {
            P<IURI> source = i == 0 ? file.clone() : getBackupFile(file, backupSeparator, i - 1);
            if (!system->fileExists(*source)) continue;
            P<IURI> target = getBackupFile(file, backupSeparator, i);
            system->copyFile(*source, *target, true);
        }
    }
    m_stream = IStreamManager::getGlobalInstance()->createOutStream(file, IStreamFactory::OutShareRead,
                                                                    IStreamFactory::OpenTypeCreate, false);
    m_autoFlush = autoFlush;
    m_minLogLevel = 1;
    m_logFile = file.clone();
}

CTextFileLog::~CTextFileLog() {
    try {
        if (m_stream) m_stream->flushWrite();
    } catch (...) {
        // Nothing more can be done for the last lines.
    }
    m_lockFile = nullptr;
    m_logFile = nullptr;
    m_stream = nullptr;
    m_mutex = nullptr;
}

void CTextFileLog::setMinLogLevel(int level) {
    CMutexLock lock(m_mutex);
    m_minLogLevel = level;
}

int CTextFileLog::getMinLogLevel() const {
    CMutexLock lock(m_mutex);
    return m_minLogLevel;
}

void CTextFileLog::setAutoFlush(bool autoFlush) {
    CMutexLock lock(m_mutex);
    m_autoFlush = autoFlush;
}

bool CTextFileLog::getAutoFlush() const {
    CMutexLock lock(m_mutex);
    return m_autoFlush;
}

PT<IURI> CTextFileLog::getLogFile() const {
    return PT<IURI>(m_logFile.get());
}

void CTextFileLog::log(int level, String const& category, String const& text, long long time) {
    CMutexLock lock(m_mutex);
    if (m_minLogLevel > level) return;

    P<ITimeManager> clock = ITimeManager::getGlobalInstance();
    if (time == -1) time = clock->getTimeMillis();
    ITimeManager::TimeInfo info;
    clock->getLocalTimeInfoFromMillis(info, time);

    CStringFormat stamp(String("%02d:%02d:%02d"));
    stamp.doInt(info.hour, true);
    stamp.doInt(info.minute, true);
    stamp.doInt(info.second, true);
    // Built as UTF-8, which holds every character of the category and the text.
    String line = toUTF8N(stamp.toString());

    if (!category->isEmpty()) {
        line = line->cloneAppend(" [");
        line = line->cloneAppend(*category.cloneReplace("]", "_"));
        line = line->cloneAppend("]");
    }
    line = line->cloneAppend(levelWord(level));
    line = line->cloneAppend(" - ");

    String body = text->cloneTrimAnyOf(IString__TParams<char>(" \n\t"));
    line = line->cloneAppend(*body.cloneReplace("\n", "\n    "));
    line = line->cloneAppend("\n");

    String lineBreak = ISystem::getGlobalInstance()->getNativeLineBreak();
    if (!lineBreak->equals("\n", 0, -1)) line = line.cloneReplace(String("\n"), lineBreak);

    String bytes = toUTF8N(line);
    m_stream->write(bytes->getData(), bytes->getDataBytes());
    if (m_autoFlush) m_stream->flushWrite();
}

void CTextFileLog::logDebug(String const& category, String const& text) {
    log(0, category, text, -1);
}

void CTextFileLog::logInfo(String const& category, String const& text) {
    log(1, category, text, -1);
}

void CTextFileLog::logWarning(String const& category, String const& text) {
    log(2, category, text, -1);
}

void CTextFileLog::logError(String const& category, String const& text) {
    log(3, category, text, -1);
}

PT<IURI> CTextFileLog::getBackupFile(IURI const& file, String const& separator, int index) {
    CStringFormat name(String("%s%s%d"));
    name.doString(file.getFilename());
    name.doString(separator);
    name.doInt(index, true);
    return fileBeside(file, name.toString());
}

} // namespace zuvo
