// Animations and animation loaders that record what they are asked.
#ifndef TESTS_ZUVO_GUI_ANIMATION_FAKES_H
#define TESTS_ZUVO_GUI_ANIMATION_FAKES_H

#include <atomic>
#include <string>
#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/io/Stream.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/loaders/support.h"

namespace animationtest {

using loadertest::Bytes;
using loadertest::utf8;

// An animation of one size that remembers which load made it.
class CFakeAnimation : public zuvo::CObject, public virtual zuvo::gui::IAnimation {
public:
    explicit CFakeAnimation(std::string origin) : origin(std::move(origin)) {}
    zuvo::CSize getSize() const override { return zuvo::CSize(3, 2); }
    bool isOpaque() const override { return true; }
    zuvo::PT<zuvo::gui::IAnimationState> createState() const override { return nullptr; }

    std::string origin;
};

// Answers as told: an animation, null, or an error; reads a few bytes of a
// stream. Counts every request; with a call list it also records its name
// there, and keeps the URIs, streams, bytes and options it saw (not for use
// from several threads).
class CFakeAnimationLoader : public zuvo::CObject, public virtual zuvo::gui::IAnimationLoader {
public:
    enum Answer { Take, Decline, Corrupt };

    CFakeAnimationLoader(std::string name, std::vector<std::string>* calls, Answer answer, int readBytes = 4)
        : name(std::move(name)), answer(answer), m_calls(calls), m_readBytes(readBytes) {}

    zuvo::P<zuvo::gui::IAnimation> tryLoadAnimation(zuvo::IURI const& uri,
                                                   zuvo::TConstOptArg<zuvo::IValueList> options) override {
        record(utf8(uri.toString()), options);
        return respond(uri);
    }
    zuvo::P<zuvo::gui::IAnimation> tryLoadAnimation(zuvo::IInStream& stream,
                                                   zuvo::TConstOptArg<zuvo::IValueList> options) override {
        record("stream", options);
        std::string bytes(static_cast<size_t>(m_readBytes), '\0');
        int const n = stream.readLax(&bytes[0], m_readBytes);
        if (m_calls) {
            streams.push_back(&stream);
            resetable.push_back(zuvo::tryCast<zuvo::IResetableInStream>(&stream) != nullptr);
            seen.push_back(bytes.substr(0, static_cast<size_t>(n)));
        }
        zuvo::PCT<zuvo::IURI> uri = stream.getURI();
        return respond(uri ? *uri : *zuvo::newObj<zuvo::CURI>());
    }
    // The load forms are the manager's business; a loader under test is only
    // asked through the try forms.
    zuvo::P<zuvo::gui::IAnimation> loadAnimation(zuvo::IURI const&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CMethodNotImplementedError(zuvo::String("loadAnimation"), this, nullptr);
    }
    zuvo::P<zuvo::gui::IAnimation> loadAnimation(zuvo::IInStream&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        throw zuvo::CMethodNotImplementedError(zuvo::String("loadAnimation"), this, nullptr);
    }

    std::string name;
    std::atomic<Answer> answer;
    std::atomic<int> requests{0};
    std::vector<zuvo::IInStream*> streams;  // only compared: they may be gone
    std::vector<bool> resetable;
    std::vector<std::string> seen;
    std::vector<std::string> uris;
    zuvo::IValueList const* seenOptions = nullptr;

private:
    void record(std::string const& what, zuvo::TConstOptArg<zuvo::IValueList> options) {
        ++requests;
        if (m_calls) {
            m_calls->push_back(name);
            uris.push_back(what);
            seenOptions = options.get();
        }
    }
    zuvo::P<zuvo::gui::IAnimation> respond(zuvo::IURI const& uri) {
        switch (answer.load()) {
        case Take:
            return zuvo::newObj<CFakeAnimation>(name + " " + utf8(uri.toString()));
        case Decline:
            return nullptr;
        case Corrupt:
            break;
        }
        throw zuvo::CFileCorruptedError(&uri);
    }

    std::vector<std::string>* m_calls;
    int m_readBytes;
};

} // namespace animationtest

#endif
