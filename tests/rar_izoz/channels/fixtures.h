// Helpers of the channel tests: a clock the tests set, a configuration over
// "local.xml" and "user.xml" files and a news channel over it, and the files
// read back by python's ElementTree.
#ifndef RAR_IZOZ_TESTS_CHANNELS_FIXTURES_H
#define RAR_IZOZ_TESTS_CHANNELS_FIXTURES_H

#include <time.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/core/ConfigManager.h"
// wxWidgets' translation macro, once its headers came before, would hide the
// locale's lookup.
#undef _
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/support.h"
#include "support/python_worker.h"
#include "zuvo/services/TimeManager.h"

namespace channeltest {

using izoztest::str;
using izoztest::utf8;

// The time the clock tells; tests set it.
struct SFakeTime {
    static inline std::atomic<long long> now{1300000000000LL};
};

class CFakeClock : public zuvo::CObject, public virtual zuvo::ITimeManager {
public:
    long long getTimeMillis() const override { return SFakeTime::now.load(); }
    // The process's time zone (TZ), whole seconds.
    void getLocalTimeInfoFromMillis(TimeInfo& info, long long millis) const override {
        long long seconds = millis / 1000;
        if (millis % 1000 < 0) --seconds;
        time_t const at = static_cast<time_t>(seconds);
        struct tm fields;
        ::localtime_r(&at, &fields);
        info.year = fields.tm_year + 1900;
        info.month = fields.tm_mon + 1;
        info.day = fields.tm_mday;
        info.hour = fields.tm_hour;
        info.minute = fields.tm_min;
        info.second = fields.tm_sec;
        info.subSecond = 0;
        info.weekday = fields.tm_wday;
    }
};

// Sets the time zone (a TZ value) for its life.
class CTimeZone {
public:
    explicit CTimeZone(char const* zone) {
        char const* previous = ::getenv("TZ");
        m_had = previous != nullptr;
        if (m_had) m_previous = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~CTimeZone() {
        if (m_had) {
            ::setenv("TZ", m_previous.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    CTimeZone(CTimeZone const&) = delete;
    CTimeZone& operator=(CTimeZone const&) = delete;

private:
    bool m_had;
    std::string m_previous;
};

// Sets the clock for its life and restores it afterwards.
class CClockAt {
public:
    explicit CClockAt(long long millis) : m_previous(SFakeTime::now.load()) { SFakeTime::now = millis; }
    ~CClockAt() { SFakeTime::now = m_previous; }
    CClockAt(CClockAt const&) = delete;
    CClockAt& operator=(CClockAt const&) = delete;

private:
    long long m_previous;
};

// A settings file's content with the given root element attributes and children.
inline std::string storeXml(std::string const& rootAttributes, std::string const& children = "") {
    std::string xml = "<?xml version=\"1.0\"?>\n<value-store";
    if (!rootAttributes.empty()) xml += " " + rootAttributes;
    return xml + (children.empty() ? "/>\n" : ">" + children + "</value-store>\n");
}

// An XML file as ElementTree reads it (in the process's one python): the elements as paths below the root
// ("" is the root, "/a/b" a grandchild) and the attributes as
// "path@name" -> value; `error` holds what python said when it failed.
struct STree {
    std::vector<std::string> elements;
    std::map<std::string, std::string> attributes;
    // Attribute names of one element in file order.
    std::map<std::string, std::vector<std::string>> order;
    std::string error;

    std::string value(std::string const& key) const {
        auto found = attributes.find(key);
        return found == attributes.end() ? "<absent>" : found->second;
    }
};

inline STree readTree(std::string const& path, std::string const& /*scratch*/) {
    static char const* const script =
        "import sys, xml.etree.ElementTree as ET\n"
        "def walk(e, path):\n"
        "    sys.stdout.write('E\\t' + path + '\\n')\n"
        "    for k, v in e.attrib.items():\n"
        "        sys.stdout.write('A\\t' + path + '\\t' + k + '\\t' + v + '\\n')\n"
        "    for c in e:\n"
        "        walk(c, path + '/' + c.tag)\n"
        "walk(ET.parse(sys.argv[1]).getroot(), '')\n";
    testsupport::SPythonResult const result = testsupport::runPython(script, {path});
    STree tree;
    if (result.status != 0) {
        tree.error = result.err.empty() ? "python failed" : result.err;
        return tree;
    }
    size_t at = 0;
    while (at < result.out.size()) {
        size_t const end = result.out.find('\n', at);
        std::string const line = result.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? result.out.size() : end + 1;
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            size_t const tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (fields.size() == 2 && fields[0] == "E") tree.elements.push_back(fields[1]);
        if (fields.size() == 4 && fields[0] == "A") {
            tree.attributes[fields[1] + "@" + fields[2]] = fields[3];
            tree.order[fields[1]].push_back(fields[2]);
        }
    }
    return tree;
}

// A configuration over "local.xml" and "user.xml" of a scratch folder; a
// null content leaves that store unset (and the file unwritten).
class CStores {
public:
    CStores(char const* local, char const* user, std::string const& base = testsupport::tempFolder())
        : scratch(base), config(zuvo::newObj<rar_izoz::CConfigManager>(str("channels"), false)),
          locale(zuvo::newObj<rar_izoz::CLocale>()) {
        if (local) {
            izoztest::writeText(localPath(), local);
            config->setValueStore(izoztest::openStore(localPath()), izoztest::curi(localPath()));
        }
        if (user) {
            izoztest::writeText(userPath(), user);
            config->setUserValueStore(izoztest::openStore(userPath()), izoztest::curi(userPath()));
        }
    }

    // "product.xml" with the installed revision of the version, set as the
    // product store, and the version set.
    void installedRevision(std::string const& version, int revision) {
        izoztest::writeText(productPath(), storeXml("revision-" + version + "=\"" + std::to_string(revision) + "\""));
        config->setProductValueStore(izoztest::openStore(productPath()), izoztest::curi(productPath()));
        config->setVersion(str(version));
    }

    std::string localPath() const { return scratch.path("local.xml"); }
    std::string userPath() const { return scratch.path("user.xml"); }
    std::string productPath() const { return scratch.path("product.xml"); }
    STree localTree() const { return readTree(localPath(), scratch.folder); }
    STree userTree() const { return readTree(userPath(), scratch.folder); }

    izoztest::CScratch scratch;
    zuvo::P<rar_izoz::CConfigManager> config;
    zuvo::P<rar_izoz::CLocale> locale;
};

// A news channel over the stores, with the ID.
inline zuvo::P<rar_izoz::CChannel> newsChannel(CStores& stores, char const* id = "qlynews") {
    zuvo::P<rar_izoz::CChannel> channel =
        zuvo::newObj<rar_izoz::CInfoChannel>(stores.config.get(), stores.locale.get());
    channel->setID(str(id));
    return channel;
}

} // namespace channeltest

#endif
