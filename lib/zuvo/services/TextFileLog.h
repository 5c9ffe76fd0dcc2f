// A log that writes one text line per record into a file or an output stream.
#ifndef ZUVO_TEXTFILELOG_H
#define ZUVO_TEXTFILELOG_H

#include "zuvo/services/LockFile.h"
#include "zuvo/services/LogManager.h"

namespace zuvo {

// Each record becomes one line, written with a single write call in UTF-8
// without byte-order mark:
//     HH:MM:SS [category] Level - text
// The time is local, the bracketed category is left out when it is empty
// ("]" in it becomes "_"), the level word is " debug", none, " Warning",
// " ERROR" for levels 0 to 3 and " UnknownLogLevel" for any other level. The
// text loses blanks, line feeds and tabs at both ends, and its line feeds are
// followed by four blanks. Records below the minimum level (1 at first) are
// dropped. Any thread may log: a record is formatted and written under the
// log's mutex, so lines never interleave.
//
// A log over a file holds a lock file beside it (the log file's name followed
// by the lock suffix) while it lives; the file itself is created or emptied.
class ZUVO_API CTextFileLog : public CObject, public virtual ILog {
public:
    // A log over a stream, which must not be null; no lock file.
    CTextFileLog(IOutStream* stream, bool autoFlush);
    // A log over a file. The errors of creating the lock file or the log file
    // (CFileNotFoundError for the URI) pass on; no lock file is left then.
    CTextFileLog(IURI const& file, String const& lockSuffix, bool autoFlush);
    // As above, and first keeps up to backupCount earlier logs: backup 0 gets
    // the current file, backup n the former backup n - 1 (names made by
    // getBackupFile); missing ones are skipped. The copies go through the
    // system service's copyFile, whose errors pass on.
    CTextFileLog(IURI const& file, String const& lockSuffix, String const& backupSeparator, int backupCount,
                 bool autoFlush);
    // Flushes, then releases the lock file (deleting it), the URI and the stream.
    ~CTextFileLog() override;
    CTextFileLog(CTextFileLog const&) = delete;
    CTextFileLog& operator=(CTextFileLog const&) = delete;

    void setMinLogLevel(int level) override;
    int getMinLogLevel() const override;
    // time: milliseconds since 1970-01-01 00:00 UTC, -1 for now. A failed write
    // or flush throws after the mutex is given back; the record is lost.
    void log(int level, String const& category, String const& text, long long time) override;
    void logDebug(String const& category, String const& text) override;
    void logInfo(String const& category, String const& text) override;
    void logWarning(String const& category, String const& text) override;
    void logError(String const& category, String const& text) override;

    // Flush the stream after every record.
    void setAutoFlush(bool autoFlush);
    bool getAutoFlush() const;
    // The log file, or null for a log over a stream.
    PT<IURI> getLogFile() const;

    // The file beside `file` named by its name, the separator and the index
    // ("log.txt", ".", 2 give "log.txt.2").
    static PT<IURI> getBackupFile(IURI const& file, String const& separator, int index);

private:
    void openFile(IURI const& file, String const& lockSuffix, String const& backupSeparator, int backupCount,
                  bool autoFlush);

    P<IMutex> m_mutex;
    P<IOutStream> m_stream;
    P<IURI> m_logFile;
    P<CLockFile> m_lockFile;
    bool m_autoFlush;
    int32_t m_minLogLevel;
};

} // namespace zuvo

#endif
