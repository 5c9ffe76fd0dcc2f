// The darkening overlay between a message dialog and its parent window.
#ifndef RAR_IZOZ_DARKPARENTWINDOW_H
#define RAR_IZOZ_DARKPARENTWINDOW_H

#include "zuvo/core/Object.h"

namespace zuvo {
class ITimer;
namespace gui {
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CConfigManager;

// Stands for the parent window itself: it makes no window and no fade timer
// of its own, so the darkening leaves the parent unchanged. With a fade timer
// (set by a refinement) the ticks fade the window's opacity between 0 and 0.7,
// and the last release fades the window out and waits, at most
// FadeOutWaitLimit milliseconds, until it is hidden. GUI thread only.
class ZUVO_API CDarkParentWindow : public zuvo::CObject {
public:
    static double const Ceiling;    // 0.7
    static double const Floor;      // 0.01
    static double const FadeInStep; // +0.04 every 10 ms
    static double const FadeOutStep; // -0.08 every 20 ms
    static constexpr int FadeOutWaitLimit = 2000;

    // The configuration is neither kept nor read; the parent may be null.
    CDarkParentWindow(CConfigManager* configuration, zuvo::gui::IWindow* parent);
    ~CDarkParentWindow() override;
    CDarkParentWindow(CDarkParentWindow const&) = delete;
    CDarkParentWindow& operator=(CDarkParentWindow const&) = delete;

    // The parent window; null for a null parent.
    zuvo::PT<zuvo::gui::IWindow> getWindow() const;

    // Without a fade timer these do nothing.
    void fadeIn();
    void fadeOut();
    // As fadeOut, then runs the framework's workers and the event loop in
    // short turns while the window is visible, giving up after
    // FadeOutWaitLimit milliseconds.
    void fadeOutAndWait();
    // One fade step; the window must be a frame window (else CCastError).
    void onTimer(zuvo::ITimer* timer);

    double getFadeStep() const { return m_fadeStep; }

protected:
    // The timer whose expiries drive the fade, bound to onTimer; null unbinds.
    void setFadeTimer(zuvo::ITimer* timer);
    zuvo::PT<zuvo::ITimer> getFadeTimer() const;

private:
    class CTick;

    zuvo::P<zuvo::gui::IWindow> m_window;
    zuvo::P<zuvo::ITimer> m_fadeTimer;
    zuvo::P<CTick> m_tick;
    double m_fadeStep;
};

} // namespace rar_izoz

#endif
