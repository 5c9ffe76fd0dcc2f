#include "rar_izoz/gui/DarkParentWindow.h"

#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "zuvo/services/System.h"
#include "zuvo/services/Timer.h"
#include "zuvo/gui/containers/FrameWindow.h"

namespace rar_izoz {

using zuvo::P;

double const CDarkParentWindow::Ceiling = 0.7;
double const CDarkParentWindow::Floor = 0.01;
double const CDarkParentWindow::FadeInStep = 0.04;
double const CDarkParentWindow::FadeOutStep = -0.08;

// The timer's handler: holds the overlay by a plain pointer that the overlay
// clears when it goes, so that a tick during the destructor's wait still
// reaches it and none comes afterwards.
class CDarkParentWindow::CTick : public zuvo::CObject {
public:
    explicit CTick(CDarkParentWindow* owner) : m_owner(owner) {}
    void onTimer(zuvo::ITimer* timer) {
        if (m_owner) m_owner->onTimer(timer);
    }
    void clear() { m_owner = nullptr; }

private:
    CDarkParentWindow* m_owner;
};

CDarkParentWindow::CDarkParentWindow(CConfigManager*, zuvo::gui::IWindow* parent)
    : m_window(parent), m_fadeStep(0.0) {}

CDarkParentWindow::~CDarkParentWindow() {
    if (m_window && m_fadeTimer) {
        try {
            fadeOutAndWait();
        } catch (...) {
            // A window that cannot fade is left as it is.
        }
    }
    setFadeTimer(nullptr);
    m_window = nullptr;
}

zuvo::PT<zuvo::gui::IWindow> CDarkParentWindow::getWindow() const {
    return zuvo::PT<zuvo::gui::IWindow>(m_window.get());
}

void CDarkParentWindow::setFadeTimer(zuvo::ITimer* timer) {
    if (m_fadeTimer) {
        m_fadeTimer->stop();
        if (m_tick) m_fadeTimer->handlers().remove(m_tick.get(), &CTick::onTimer);
    }
    if (m_tick) m_tick->clear();
    m_tick = nullptr;
    m_fadeTimer = timer;
    if (!timer) return;
    m_tick = zuvo::newObj<CTick>(this);
    timer->handlers().add(zuvo::TDelegate1V<zuvo::ITimer*>(m_tick.get(), &CTick::onTimer, true));
}

zuvo::PT<zuvo::ITimer> CDarkParentWindow::getFadeTimer() const {
    return zuvo::PT<zuvo::ITimer>(m_fadeTimer.get());
}

void CDarkParentWindow::fadeIn() {
    if (!m_fadeTimer) return;
    m_fadeStep = FadeInStep;
    m_fadeTimer->setDelay(10);
    m_fadeTimer->start();
}

void CDarkParentWindow::fadeOut() {
    if (!m_fadeTimer) return;
    m_fadeStep = FadeOutStep;
    m_fadeTimer->setDelay(20);
    m_fadeTimer->start();
}

void CDarkParentWindow::fadeOutAndWait() {
    if (!m_fadeTimer) return;
    fadeOut();
    if (!m_window) return;
    P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
    // Without an active loop one of our own serves for the wait.
    std::unique_ptr<wxEventLoopBase> ownLoop;
    std::unique_ptr<wxEventLoopActivator> activation;
    bool const onMain = wxTheApp && wxThread::IsMain();
    if (onMain && !wxEventLoopBase::GetActive()) {
        ownLoop.reset(new wxGUIEventLoop);
        activation.reset(new wxEventLoopActivator(ownLoop.get()));
    }
    wxLongLong const start = wxGetLocalTimeMillis();
    while (m_window && m_window->isVisible()) {
        if (wxGetLocalTimeMillis() - start > FadeOutWaitLimit) break;
        if (system) system->work();
        wxEventLoopBase* loop = onMain ? wxEventLoopBase::GetActive() : nullptr;
        if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_ALL);
        if (m_window && m_window->isVisible()) wxMilliSleep(2);
    }
}

void CDarkParentWindow::onTimer(zuvo::ITimer*) {
    P<zuvo::gui::IWindow> window = m_window;
    if (!window) return;
    zuvo::gui::IFrameWindow* frame = zuvo::cast<zuvo::gui::IFrameWindow>(window.get());
    double const opacity = frame->getOpacity() + m_fadeStep;
    if (opacity > Ceiling) {
        frame->setOpacity(Ceiling);
        if (m_fadeTimer) m_fadeTimer->stop();
    } else if (opacity < Floor) {
        frame->setOpacity(0.0);
        if (m_fadeTimer) m_fadeTimer->stop();
        frame->setVisible(false);
    } else {
        frame->setOpacity(opacity);
    }
}

} // namespace rar_izoz
