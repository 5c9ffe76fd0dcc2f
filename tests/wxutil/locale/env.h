// Sets locale variables of the environment for one scope and puts them back.
#ifndef TESTS_WXUTIL_LOCALE_ENV_H
#define TESTS_WXUTIL_LOCALE_ENV_H

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace localetest {

class CLocaleEnvironment {
public:
    // The variables that name the language, all unset but the given ones.
    explicit CLocaleEnvironment(std::vector<std::pair<char const*, char const*>> const& values) {
        for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            char const* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::make_pair(true, std::string(value)) : std::make_pair(false, ""));
            unsetenv(name);
        }
        for (auto const& value : values) setenv(value.first, value.second, 1);
    }
    ~CLocaleEnvironment() {
        for (auto const& saved : m_saved) {
            if (saved.second.first) {
                setenv(saved.first, saved.second.second.c_str(), 1);
            } else {
                unsetenv(saved.first);
            }
        }
    }
    CLocaleEnvironment(char const* name, char const* value)
        : CLocaleEnvironment(std::vector<std::pair<char const*, char const*>>{{name, value}}) {}
    CLocaleEnvironment(CLocaleEnvironment const&) = delete;
    CLocaleEnvironment& operator=(CLocaleEnvironment const&) = delete;

private:
    std::vector<std::pair<char const*, std::pair<bool, std::string>>> m_saved;
};

} // namespace localetest

#endif
