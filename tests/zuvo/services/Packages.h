// Packages and package listeners that write what happens to them into a journal.
#ifndef TESTS_ZUVO_SERVICES_PACKAGES_H
#define TESTS_ZUVO_SERVICES_PACKAGES_H

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Fakes.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/Package.h"

namespace services_test {

typedef std::vector<std::string> Journal;

// Writes "<name>.init", "<name>.deinit", "<name>.aspect+<aspect>" and
// "<name>.aspect-<aspect>" for its hooks; the hooks run optional actions and
// accept the aspects in the accepted set.
class CTestPackage : public CPackageBase {
public:
    CTestPackage(char const* name, Journal* journal) : CPackageBase(str(name)), m_journal(*journal) {}

    std::function<void()> onInit;
    std::function<void()> onDeinit;
    std::set<std::string> accepted;

protected:
    void initImpl() override {
        m_journal.push_back(utf8(getName()) + ".init");
        if (onInit) onInit();
    }
    void deinitImpl() override {
        m_journal.push_back(utf8(getName()) + ".deinit");
        if (onDeinit) onDeinit();
    }
    bool initAspectImpl(String const& name) override {
        m_journal.push_back(utf8(getName()) + ".aspect+" + utf8(name));
        return accepted.count(utf8(name)) != 0;
    }
    bool deinitAspectImpl(String const& name) override {
        m_journal.push_back(utf8(getName()) + ".aspect-" + utf8(name));
        return accepted.count(utf8(name)) != 0;
    }

private:
    Journal& m_journal;
};

// Writes "<id>:up:<package>" and "<id>:down:<package>".
class CPackageRecorder : public CObject, public virtual IPackageListener {
public:
    CPackageRecorder(std::string id, Journal* journal) : m_id(std::move(id)), m_journal(*journal) {}

    void onPackageInitialized(IPackage* package) override {
        m_journal.push_back(m_id + ":up:" + utf8(package->getName()));
        if (action) action();
    }
    void onPackageDeinitialized(IPackage* package) override {
        m_journal.push_back(m_id + ":down:" + utf8(package->getName()));
        if (action) action();
    }

    std::function<void()> action;

private:
    std::string m_id;
    Journal& m_journal;
};

// A framework error and a foreign exception, for the hooks to throw.
inline void throwFrameworkError() {
    throw CError(String(L"hook failed"), nil);
}

struct ForeignError {};

} // namespace services_test

#endif
