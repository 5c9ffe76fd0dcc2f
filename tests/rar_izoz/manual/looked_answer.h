// An answer of the check server held until the test has looked for the
// check's status window after the request came: a check makes that window
// (or, silent, none) before it sends its requests, so one look then tells
// whether it exists, however soon the answer ends the check.
#ifndef RAR_IZOZ_TESTS_MANUAL_LOOKED_ANSWER_H
#define RAR_IZOZ_TESTS_MANUAL_LOOKED_ANSWER_H

#include <atomic>
#include <chrono>
#include <memory>

#include "support/http_server.h"

namespace manualtest {

class CLookedAnswer {
public:
    // To be called after each look, on the GUI thread.
    void looked() { ++m_state->looks; }
    // From now on the answers come at once, for requests no one looks after.
    void release() { m_state->held = false; }
    // Answers as `then` once a look has come after the request; a look that
    // never comes (two minutes) lets it answer all the same.
    testsupport::THTTPHandler after(testsupport::THTTPHandler then) const {
        std::shared_ptr<SState> state = m_state;
        return [state, then](testsupport::CHTTPExchange& exchange) {
            int const before = state->looks.load();
            auto const ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (state->held && state->looks.load() == before && std::chrono::steady_clock::now() < ceiling) {
                if (!exchange.pause(0.005)) return;
            }
            then(exchange);
        };
    }

private:
    struct SState {
        std::atomic<int> looks{0};
        std::atomic<bool> held{true};
    };
    std::shared_ptr<SState> m_state = std::make_shared<SState>();
};

} // namespace manualtest

#endif
