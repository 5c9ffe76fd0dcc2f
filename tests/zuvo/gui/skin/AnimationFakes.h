// Animations with scripted frames, and a loader that makes them and counts
// what it was asked for.
#ifndef TESTS_ZUVO_GUI_SKIN_ANIMATIONFAKES_H
#define TESTS_ZUVO_GUI_SKIN_ANIMATIONFAKES_H

#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/core/URI.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/PixelFormat.h"
#include "zuvo/gui/imaging/RGBAImage.h"

#include "SkinTestSupport.h"

namespace skintest {

// Frames with the given delays; drawing notes "frame<i>@x,y" in the log.
class CScriptAnimation : public zuvo::CObject, public virtual zuvo::gui::IAnimation {
public:
    // A play position over the animation's script. It keeps just the frame index and reads the
    // delays, the log and the fail switches from the animation at each call, so flipping failDraw
    // or failNext also affects states already made.
    class CState : public zuvo::CObject, public virtual zuvo::gui::IAnimationState {
    public:
        explicit CState(CScriptAnimation const* animation) : m_animation(animation) {}
        zuvo::PT<zuvo::gui::IAnimation> getAnimation() const override {
            return zuvo::PT<zuvo::gui::IAnimation>(const_cast<CScriptAnimation*>(m_animation.get()));
        }
        void restart() override { frame = 0; }
        // Steps without wrapping: with three delays, two calls answer true (frames 1 and 2), the
        // third answers false and the frame stays 2 until restart. failNext is looked at first, so
        // it throws even on the last frame and leaves the position unchanged.
        bool nextFrame() override {
            if (m_animation->failNext) throw std::runtime_error("broken frame");
            if (frame + 1 >= static_cast<int>(m_animation->delays.size())) return false;
            ++frame;
            return true;
        }
        // The index is unchecked and a new state stands at frame 0, so the script needs at least
        // one delay.
        long long getFrameDelayMillis() const override { return m_animation->delays[static_cast<size_t>(frame)]; }
        void drawFrame(zuvo::gui::IDraw&, zuvo::CPoint const& at, zuvo::TConstOptArg<zuvo::CRect>) const override {
            // Thrown before the log is written: a failed draw leaves no line.
            if (m_animation->failDraw) throw std::runtime_error("draw failed");
            if (m_animation->log) {
                m_animation->log->push_back("frame" + std::to_string(frame) + "@" + std::to_string(at.x) + "," +
                                            std::to_string(at.y));
            }
        }
        // The same image answers for every frame; it does not show which frame the state is at.
        zuvo::P<zuvo::gui::IImage> getFrameImage() const override {
            return zuvo::P<zuvo::gui::IImage>(m_animation->image.get());
        }

        int frame = 0;

    private:
        zuvo::PC<CScriptAnimation> m_animation;
    };

    // The log is borrowed and may be null, which turns the notes off; otherwise it must outlive
    // the drawing.
    CScriptAnimation(zuvo::CSize size, std::vector<long long> delays, std::vector<std::string>* log = nullptr)
        : delays(std::move(delays)), log(log), m_size(size) {
        image = zuvo::newObj<zuvo::gui::CRGBAImage>(size,
                                                   zuvo::gui::CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24));
    }
    zuvo::CSize getSize() const override { return m_size; }
    bool isOpaque() const override { return true; }
    zuvo::PT<zuvo::gui::IAnimationState> createState() const override {
        // Counts states made and never goes down when one dies; mutable because createState is
        // const.
        ++states;
        return zuvo::newObj<CState>(this);
    }

    std::vector<long long> delays;
    std::vector<std::string>* log;
    zuvo::P<zuvo::gui::CRGBAImage> image;
    bool failDraw = false;
    bool failNext = false;
    mutable int states = 0;

private:
    zuvo::CSize m_size;
};

// Takes every URI ending in ".anim" and answers a 50 x 20 still animation;
// keeps the URIs it was asked for.
class CScriptAnimationLoader : public zuvo::CObject, public virtual zuvo::gui::IAnimationLoader {
public:
    zuvo::P<zuvo::gui::IAnimation> tryLoadAnimation(zuvo::IURI const& uri,
                                                   zuvo::TConstOptArg<zuvo::IValueList>) override {
        std::string text = utf8(uri.toString());
        // Kept before the ending is checked, so refused URIs are listed too.
        uris.push_back(text);
        // The length test comes first because size() - 5 would wrap round for a shorter text.
        if (text.size() < 5 || text.compare(text.size() - 5, 5, ".anim") != 0) return nullptr;
        // A single delay means nextFrame answers false at once.
        return zuvo::newObj<CScriptAnimation>(zuvo::CSize(50, 20), std::vector<long long>{-1});
    }
    zuvo::P<zuvo::gui::IAnimation> tryLoadAnimation(zuvo::IInStream&, zuvo::TConstOptArg<zuvo::IValueList>) override {
        return nullptr;
    }
    zuvo::P<zuvo::gui::IAnimation> loadAnimation(zuvo::IURI const& uri,
                                                zuvo::TConstOptArg<zuvo::IValueList> options) override {
        // A refused URI gives null here as well, not an exception.
        return tryLoadAnimation(uri, options);
    }
    zuvo::P<zuvo::gui::IAnimation> loadAnimation(zuvo::IInStream& stream,
                                                zuvo::TConstOptArg<zuvo::IValueList> options) override {
        return tryLoadAnimation(stream, options);
    }

    std::vector<std::string> uris;
};

} // namespace skintest

#endif
