// Layout items that report chosen sizes and record what the layouts do to them.
#ifndef TESTS_ZUVO_GUI_PROBES_H
#define TESTS_ZUVO_GUI_PROBES_H

#include <sys/resource.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/core/String.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/layout/LayoutGroup.h"
#include "zuvo/gui/layout/LayoutParams.h"
#include "zuvo/gui/layout/LayoutSpace.h"

namespace zuvo {
namespace gui {

inline std::ostream& operator<<(std::ostream& out, CLayoutSize const& s) {
    return out << s.width << "x" << s.height << (s.widthFinal ? " final" : " open") << "/"
               << (s.heightFinal ? "final" : "open");
}

} // namespace gui

inline std::ostream& operator<<(std::ostream& out, CRect const& r) {
    return out << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}

inline std::ostream& operator<<(std::ostream& out, CPoint const& p) {
    return out << "(" << p.x << "," << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& out, CSize const& s) {
    return out << s.width << "x" << s.height;
}

} // namespace zuvo

namespace probes {

using namespace zuvo;
using namespace zuvo::gui;

typedef std::vector<std::string> Log;

// Calls past this many mean a loop that does not end.
const int RunawayCalls = 1000000;

// A space whose desired sizes, validation and progress are chosen by the test.
// Every notable call goes to the log as "<call>:<name>".
class CProbe : public CLayoutSpace {
public:
    CProbe(std::string const& name, Log* log, int width, int height, ILayoutParams* params = nullptr)
        : CLayoutSpace(width, height, params), m_name(name), m_log(log) {
        for (CLayoutSize& d : desired) d = CLayoutSize(width, height, true, true);
        setID(String(m_name.c_str()));
    }

    CLayoutSize layoutGetDesiredSize(int sizeType) const override {
        return desired[sizeType >= 0 && sizeType <= 2 ? sizeType : 0];
    }
    bool needsValidateSize() const override { return static_cast<bool>(validator); }
    void validateSize(CSize& size) const override {
        if (++validateCalls > RunawayCalls) throw std::runtime_error("validation does not end");
        if (validator) validator(size);
    }
    bool layoutContinue(bool force) override {
        if (++continueCalls > RunawayCalls) throw std::runtime_error("layout does not end");
        if (force) ++forcedCalls;
        return alwaysProgress;
    }
    void layoutBegin() override {
        note("begin");
        CLayoutSpace::layoutBegin();
    }
    void layoutFinish(CPoint const& position) override {
        note("finish");
        finishedAt = position;
        CLayoutSpace::layoutFinish(position);
    }
    void layoutAbort() override { note("abort"); }
    void bringToFront() override { note("front"); }
    void onAddedToLayoutGroup(ILayoutGroup* group) override {
        note("added");
        CLayoutSpace::onAddedToLayoutGroup(group);
    }
    void onRemovingFromLayoutGroup(ILayoutGroup* group) override {
        note("removing");
        CLayoutSpace::onRemovingFromLayoutGroup(group);
    }

    CLayoutSize desired[3];
    std::function<void(CSize&)> validator;
    bool alwaysProgress = false;
    mutable int validateCalls = 0;
    int continueCalls = 0;
    int forcedCalls = 0;
    CPoint finishedAt{-9999, -9999};

private:
    void note(char const* what) {
        if (m_log) m_log->push_back(std::string(what) + ":" + m_name);
    }

    std::string m_name;
    Log* m_log;
};

inline P<CProbe> probe(std::string const& name, Log* log, int width, int height, ILayoutParams* params = nullptr) {
    return newObj<CProbe>(name, log, width, height, params);
}

inline P<ILayoutParams> growParams(double horzGrow, double vertGrow, double horzAlign = 0.0, double vertAlign = 0.0) {
    return newObj<CGrowLayoutParams>(horzGrow, vertGrow, horzAlign, vertAlign);
}

inline P<ILayoutParams> plainParams(double horzAlign, double vertAlign) {
    return newObj<CLayoutParams>(horzAlign, vertAlign);
}

// Only the log entries that start with the prefix.
inline Log only(Log const& log, std::string const& prefix) {
    Log out;
    for (std::string const& entry : log) {
        if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
    }
    return out;
}

// The calling thread's processor time.
inline double threadSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline std::string str(String const& text) {
    String z = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

} // namespace probes

#endif
