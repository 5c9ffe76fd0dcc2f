// Helpers of the system tests.
#ifndef TESTS_ZUVO_SYSTEM_SUPPORT_H
#define TESTS_ZUVO_SYSTEM_SUPPORT_H

#include <functional>
#include <string>

#include "zuvo/services/System.h"

namespace systemtest {

inline std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

inline zuvo::String str(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// The file URI of a native path, made the system's way.
inline zuvo::PT<zuvo::IURI> fileURI(std::string const& path) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(path));
}

inline std::string nativePath(zuvo::IURI const& uri) {
    return utf8(zuvo::ISystem::getGlobalInstance()->uriToNativePath(uri, false));
}

// An action that runs a function.
class CFunctionAction : public zuvo::CObject, public virtual zuvo::IAction {
public:
    explicit CFunctionAction(std::function<void()> function) : m_function(std::move(function)) {}
    void performAction() override { m_function(); }

private:
    std::function<void()> m_function;
};

inline zuvo::PT<zuvo::IAction> action(std::function<void()> function) {
    return zuvo::newObj<CFunctionAction>(std::move(function));
}

// A worker with a fixed preferred interval that runs a function at every step.
class CFunctionWorker : public zuvo::CObject, public virtual zuvo::IWorker {
public:
    explicit CFunctionWorker(int interval, std::function<void()> function = nullptr)
        : m_interval(interval), m_function(std::move(function)) {}
    void work() override {
        if (m_function) m_function();
    }
    long long getLastWorkTime() const override { return 0; }
    int getPreferredWorkInterval() const override { return m_interval; }
    void onAddedToWorkerManager(zuvo::IWorkerManager*) override {}
    void onRemovingFromWorkerManager(zuvo::IWorkerManager*) override {}

private:
    int m_interval;
    std::function<void()> m_function;
};

// A fresh folder below the build's temporary folder, removed with its content
// when the object goes.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(CScratchFolder const&) = delete;
    CScratchFolder& operator=(CScratchFolder const&) = delete;
    std::string const& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace systemtest

#endif
