#include "rar_izoz/App.h"

#include <atomic>
#include <mutex>

namespace rar_izoz {

namespace {

struct STraceState {
    std::mutex sinkMutex;
    zuvo::P<ITraceSink> sink;
    std::atomic<int> depth{0};
};

// Never destroyed: worker threads may trace while the process ends.
STraceState& traceState() {
    static STraceState& g_State = *new STraceState();
    return g_State;
}

void emit(STraceState& state, zuvo::String const& source, zuvo::String const& text, int depth) {
    zuvo::P<ITraceSink> sink;
    {
        std::lock_guard<std::mutex> lock(state.sinkMutex);
        sink = state.sink;
    }
    if (sink) sink->onTrace(source, text, depth);
}

} // namespace

void CApp::_trace(zuvo::String const& source, zuvo::String const& text) {
    STraceState& state = traceState();
    emit(state, source, text, state.depth.load(std::memory_order_relaxed));
}

void CApp::_traceBegin(zuvo::String const& source, zuvo::String const& text) {
    STraceState& state = traceState();
    if (!text->isEmpty()) emit(state, source, text, state.depth.load(std::memory_order_relaxed));
    state.depth.fetch_add(1, std::memory_order_relaxed);
}

void CApp::_traceEnd(zuvo::String const& source, zuvo::String const& text) {
    STraceState& state = traceState();
    int depth = state.depth.load(std::memory_order_relaxed);
    int lowered = 0;
    do {
        lowered = depth > 0 ? depth - 1 : 0;
    } while (!state.depth.compare_exchange_weak(depth, lowered, std::memory_order_relaxed));
    if (!text->isEmpty()) emit(state, source, text, lowered);
}

void CApp::setTraceSink(ITraceSink* sink) {
    STraceState& state = traceState();
    zuvo::P<ITraceSink> previous;
    {
        std::lock_guard<std::mutex> lock(state.sinkMutex);
        previous = state.sink;
        state.sink = sink;
    }
    // The previous sink is let go outside the lock.
}

std::recursive_mutex& CApp::getXMLParseLock() {
    // Never destroyed: parses may still run while the process ends.
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

} // namespace rar_izoz
