// Helpers of the log tests: a system whose file copy can be switched on, an
// out-stream that records what it is given, and the disk helpers.
#ifndef TESTS_ZUVO_LOG_SUPPORT_H
#define TESTS_ZUVO_LOG_SUPPORT_H

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "zuvo/io/Stream.h"
#include "zuvo/wx/disk/support.h"
#include "zuvo/wx/System.h"

namespace logtest {

using disktest::exists;
using disktest::fileURI;
using disktest::makeFolder;
using disktest::readFile;
using disktest::utf8;
using disktest::writeFile;

// The platform's system, whose copyFile copies when `copies` is set and is the
// platform's own (which has none) otherwise. Every copy is recorded by name.
class CTestSystem : public zuvo::wx::CSystem {
public:
    void copyFile(zuvo::IURI const& from, zuvo::IURI const& to, bool overwrite) override {
        if (!copies) {
            zuvo::wx::CSystem::copyFile(from, to, overwrite);
            return;
        }
        std::string const source = utf8(uriToNativePath(from, false));
        std::string const target = utf8(uriToNativePath(to, false));
        copied.emplace_back(utf8(from.getFilename()), utf8(to.getFilename()));
        writeFile(target, readFile(source));
    }

    bool copies = false;
    std::vector<std::pair<std::string, std::string>> copied;
};

inline CTestSystem& testSystem() {
    return dynamic_cast<CTestSystem&>(*zuvo::ISystem::getGlobalInstance());
}

// Keeps every write and counts the writes and flushes.
class CRecordingOutStream : public zuvo::CObject, public virtual zuvo::IOutStream {
public:
    void write(void const* data, int count) override {
        ++writes;
        written.append(static_cast<char const*>(data), static_cast<size_t>(count));
    }
    int writeNoBlock(void const* data, int count) override {
        write(data, count);
        return count;
    }
    void flushWrite() override { ++flushes; }
    long long getPosition() const override { return static_cast<long long>(written.size()); }
    long long getLength() const override { return -1; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return nullptr; }

    std::string written;
    int writes = 0;
    int flushes = 0;
};

} // namespace logtest

#endif
