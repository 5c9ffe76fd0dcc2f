// Helpers of the tests of the internet services: a recording trace sink, a
// recording message box factory, scratch folders, settings files and language
// packs on disk.
#ifndef RAR_IZOZ_TESTS_SUPPORT_H
#define RAR_IZOZ_TESTS_SUPPORT_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chf/run_program.h"
#include "rar_izoz/core/App.h"
#include "rsf/LangPack.h"
#include "support/python_worker.h"
#include "support/temp_folder.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/net/http/support.h"
#include "zuvo/services/System.h"
#include "zuvo/values/ValueStoreManager.h"
#include "zuvo/services/WorkerManager.h"

namespace izoztest {

using httptest::str;
using httptest::utf8;

// One trace line as the sink saw it.
struct STraceLine {
    std::string source;
    std::string text;
    int depth;
};

class CRecordingTraceSink : public zuvo::CObject, public virtual rar_izoz::ITraceSink {
public:
    void onTrace(zuvo::String const& source, zuvo::String const& text, int depth) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back({utf8(source), utf8(text), depth});
    }
    std::vector<STraceLine> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (STraceLine const& line : lines()) result.push_back(line.text);
        return result;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<STraceLine> m_lines;
};

// Installs a recording sink for its life.
class CTraceCapture {
public:
    CTraceCapture() : sink(zuvo::newObj<CRecordingTraceSink>()) { rar_izoz::CApp::setTraceSink(sink); }
    ~CTraceCapture() { rar_izoz::CApp::setTraceSink(nullptr); }
    CTraceCapture(CTraceCapture const&) = delete;
    CTraceCapture& operator=(CTraceCapture const&) = delete;

    // The depth at which the next plain line lands.
    int currentDepth() {
        size_t const before = sink->lines().size();
        rar_izoz::CApp::_trace(zuvo::String("probe"), zuvo::String("depth probe"));
        std::vector<STraceLine> const lines = sink->lines();
        int const depth = lines.size() > before ? lines.back().depth : -1;
        return depth;
    }

    zuvo::P<CRecordingTraceSink> sink;
};

// ---------------------------------------------------------------- worker steps

// Counts the system's worker steps, and on which thread they ran.
class CStepCounter : public zuvo::CObject, public virtual zuvo::IWorker {
public:
    void work() override {
        ++steps;
        if (std::this_thread::get_id() != gui) ++offGuiSteps;
    }
    long long getLastWorkTime() const override { return 0; }
    int getPreferredWorkInterval() const override { return 0; }
    void onAddedToWorkerManager(zuvo::IWorkerManager*) override {}
    void onRemovingFromWorkerManager(zuvo::IWorkerManager*) override {}

    std::atomic<int> steps{0};
    std::atomic<int> offGuiSteps{0};
    std::thread::id gui = std::this_thread::get_id();
};

// Adds a step counter to the system for its life.
class CStepWatch {
public:
    CStepWatch() : counter(zuvo::newObj<CStepCounter>()) {
        zuvo::ISystem::getGlobalInstance()->addWorkerWeak(counter);
    }
    ~CStepWatch() { zuvo::ISystem::getGlobalInstance()->removeWorker(counter); }
    CStepWatch(CStepWatch const&) = delete;
    CStepWatch& operator=(CStepWatch const&) = delete;

    zuvo::P<CStepCounter> counter;
};

// ---------------------------------------------------------------- message boxes

struct SBoxCall {
    bool hasOwner;
    zuvo::gui::IWindow* owner;
    std::string caption;
    std::string text;
    int type;
    int buttons;
};

// The process's message box factory in these tests: it shows nothing, keeps
// what it was asked and answers with `answer`.
class CRecordingMessageBoxFactory : public zuvo::CObject, public virtual zuvo::gui::IMessageBoxFactory {
public:
    zuvo::PT<zuvo::gui::IMessageBox> createMessageBox(zuvo::String const&, zuvo::String const&,
                                                      zuvo::gui::IMessageBox::BoxType, int) override {
        return nullptr;
    }
    int doMessageBox(zuvo::TOptArg<zuvo::gui::IWindow> owner, zuvo::String const& caption,
                     zuvo::String const& text, zuvo::gui::IMessageBox::BoxType type, int buttonSet) override {
        calls.push_back({!owner.isNone(), owner.get(), utf8(caption), utf8(text), static_cast<int>(type), buttonSet});
        return answer;
    }

    std::vector<SBoxCall> calls;
    int answer = 0;
};

inline CRecordingMessageBoxFactory& recordingFactory() {
    return dynamic_cast<CRecordingMessageBoxFactory&>(*zuvo::gui::IMessageBoxFactory::getGlobalInstance());
}

// ---------------------------------------------------------------- files

// A fresh folder under the user's temporary folder (or under `base`),
// removed with what it holds, however deep.
class CScratch {
public:
    explicit CScratch(std::string const& base = testsupport::tempFolder()) {
        std::string pattern = base + "/rar_izoz-test-XXXXXX";
        char* made = ::mkdtemp(&pattern[0]);
        folder = made ? made : "";
    }
    ~CScratch() {
        if (!folder.empty()) testsupport::removeTree(folder);
    }
    CScratch(CScratch const&) = delete;
    CScratch& operator=(CScratch const&) = delete;

    std::string path(std::string const& name) const { return folder + "/" + name; }

    std::string folder;
};

inline void writeText(std::string const& path, std::string const& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool fileExists(std::string const& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

inline zuvo::P<zuvo::IURI> fileURI(std::string const& path) {
    return zuvo::P<zuvo::IURI>(zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(path)));
}

// A settings store over an XML file, opened as the host opens its files.
inline zuvo::P<zuvo::IValueStore> openStore(std::string const& path) {
    zuvo::P<zuvo::IURI> uri = fileURI(path);
    return zuvo::P<zuvo::IValueStore>(zuvo::IValueStoreManager::getGlobalInstance()->openValueStore(*uri, 1));
}

inline zuvo::CURI curi(std::string const& path) {
    return zuvo::CURI(*fileURI(path));
}

// The attributes of an XML file's root element as python's ElementTree reads
// them ("name=value" lines, sorted), or "error: ..." when it cannot.
inline std::map<std::string, std::string> rootAttributes(std::string const& path, std::string const& /*scratch*/) {
    static char const* const script =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "for k, v in sorted(root.attrib.items()):\n"
        "    sys.stdout.write(k + '\\t' + v + '\\n')\n";
    testsupport::SPythonResult const result = testsupport::runPython(script, {path});
    std::map<std::string, std::string> attributes;
    if (result.status != 0) {
        attributes["error"] = result.err;
        return attributes;
    }
    size_t at = 0;
    while (at < result.out.size()) {
        size_t const end = result.out.find('\n', at);
        std::string const line = result.out.substr(at, end - at);
        size_t const tab = line.find('\t');
        if (tab != std::string::npos) attributes[line.substr(0, tab)] = line.substr(tab + 1);
        at = end == std::string::npos ? result.out.size() : end + 1;
    }
    return attributes;
}

// ---------------------------------------------------------------- language packs

inline std::wstring widen(std::string const& text) {
    return std::wstring(text.begin(), text.end());
}

// Writes "<folder>/rar_izoz2-<tag>.zozLang" with the application id and texts.
inline void writePack(std::string const& folder, std::string const& tag, std::string const& appID,
                      std::vector<std::pair<std::string, std::string>> const& texts) {
    ::mkdir(folder.c_str(), 0755);
    rsf::CLangPack pack;
    std::wstring const wideTag = widen(tag);
    std::wstring const wideApp = widen(appID);
    pack.setLangID(langid::CLanguageID(wideTag.c_str()));
    pack.setAppID(wideApp.c_str());
    for (auto const& text : texts) {
        std::wstring const key = widen(text.first);
        std::wstring const value = widen(text.second);
        pack.getStringMap().setEntry(key.c_str(), value.c_str(), nullptr, nullptr, 0);
    }
    std::wstring const path = widen(folder + "/rar_izoz2-" + tag + ".zozLang");
    pack.store(path.c_str());
}

} // namespace izoztest

#endif
