// The crash facts and crash-safe file operations handed to a crash handler, and
// the platform-independent writer of the XML crash report.
//
// Everything here runs inside a signal handler: no memory is allocated, no
// formatting library and no framework string is used.
#ifndef ZUVO_CRASHREPORTWRITER_H
#define ZUVO_CRASHREPORTWRITER_H

#include "zuvo/core/Object.h"

namespace zuvo {

class ZUVO_API ICrashTools : public virtual IBase {
public:
    enum OpenType {
        // Reading only.
        OpenRead = 0,
        // Reading and writing; created when missing, contents kept.
        OpenReadWrite = 1,
        // Reading and writing; created when missing, cut to length 0.
        OpenReadWriteTruncate = 2
    };

    // The kind of crash; never null.
    virtual char const* getCrashTypeString() = 0;
    virtual bool getCrashMemoryAddress(void*& address) = 0;
    virtual bool getCrashCodeAddress(void*& address) = 0;
    // Null when unknown.
    virtual char const* getCrashModuleName() = 0;
    virtual char const* getCrashModulePath() = 0;
    virtual bool getCrashModuleBaseAddress(void*& address) = 0;
    // Writes the whole report to the file; false when that failed.
    virtual bool storeXMLCrashReport(char const* path) = 0;

    // Raw file operations. A handle is null when the file could not be opened.
    virtual void* fileOpen(char const* path, OpenType type) = 0;
    // The number of bytes read, -1 on failure.
    virtual int fileRead(void* handle, void* buffer, int count) = 0;
    // True only when every byte was written.
    virtual bool fileWrite(void* handle, void const* data, int count) = 0;
    virtual bool fileSeek(void* handle, long long position) = 0;
    virtual long long fileGetPosition(void* handle) = 0;
    virtual long long fileGetLength(void* handle) = 0;
    // A null handle is ignored.
    virtual void fileClose(void* handle) = 0;

    // Writers: each stops at the first failing write and returns false.
    virtual bool fileWriteText(void* handle, char const* text) = 0;
    virtual bool fileWriteUInt(void* handle, unsigned long long value, int base, int minDigits) = 0;
    virtual bool fileWriteInt(void* handle, long long value, int base, int minDigits) = 0;
    virtual bool fileWritePointer(void* handle, void* pointer) = 0;
    virtual bool fileWriteXMLEscaped(void* handle, char const* text) = 0;
    virtual bool fileWriteXMLCrashReport(void* handle, bool withHeader) = 0;
};

// Formats numbers and text and writes the report over the file operations and
// crash facts of a derived class.
class ZUVO_API CCrashToolsBase : public CObject, public virtual ICrashTools {
public:
    // Opens the file (created or emptied), writes the report with its XML
    // declaration and closes the file, also after a failed write.
    bool storeXMLCrashReport(char const* path) override;
    // The digits in the base (2 to 36, lower-case letters above 9), filled with
    // "0" on the left to at least minDigits (at most 100). 0 has no digit of its
    // own: with minDigits 0 nothing is written. Another base or more digits
    // return false without writing.
    bool fileWriteUInt(void* handle, unsigned long long value, int base, int minDigits) override;
    // "-" and the magnitude for a negative value; minDigits counts digits only.
    bool fileWriteInt(void* handle, long long value, int base, int minDigits) override;
    // "0x" and at least 8 lower-case hex digits.
    bool fileWritePointer(void* handle, void* pointer) override;
    // One write of the text without its terminator; null counts as empty.
    bool fileWriteText(void* handle, char const* text) override;
    // "&", '"' and "<" become "&amp;", "&quot;" and "&lt;". Control bytes other
    // than tab, line feed and carriage return, and bytes outside a valid UTF-8
    // sequence of an XML character, become "?", so the report stays well-formed.
    // Runs of other bytes are written in one piece each. Null counts as empty.
    bool fileWriteXMLEscaped(void* handle, char const* text) override;
    bool fileWriteXMLCrashReport(void* handle, bool withHeader) override;
    // Extra elements of a derived class, written before the end of the report.
    virtual bool fileWriteXMLCrashReportExtendedInfo(void* handle);

    // The index of the first "&", '"' or "<" in the text, or -1.
    static int findNextSpecialXMLChar(char const* text);

private:
    bool writeElement(void* handle, char const* open, char const* text, char const* close);
    bool writePointerElement(void* handle, char const* open, void* pointer, char const* close);
};

} // namespace zuvo

#endif
