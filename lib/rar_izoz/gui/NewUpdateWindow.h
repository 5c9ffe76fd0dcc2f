// The small notice that one update waits: it fades in at the top right of the
// primary monitor and carries out the user's answer.
#ifndef RAR_IZOZ_NEWUPDATEWINDOW_H
#define RAR_IZOZ_NEWUPDATEWINDOW_H

#include "zuvo/core/Object.h"
#include "zuvo/gui/containers/FrameWindow.h"

namespace zuvo {
class ITimer;
namespace gui {
class IButton;
class IModalFrameWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CChannelManager;
class CConfigManager;
class CLocale;
class CMessageProcessor;
class CUpdateMessage;

// Built from the layout "newUpdate" (or the message's own), with the buttons
// "okButton", "remindLaterButton", "dontUpdateButton", "moreInfosButton" and
// "closeButton" (remind later), each optional. A message processor of its own
// holds the update and carries out the answers. The frame and the handlers
// hold the window without a reference: its creator keeps it alive.
//
// Showing places the frame 10 pixels left of the primary monitor's right edge
// and 30 below its top, then fades it in from 0.0 by 0.02 every 10 ms from
// the show time on, up to the opacity the layout gave the frame. Results of
// doModal: 0 the frame was closed, 3 remind later, 4 do not update (or the
// update failed), 5 updated, 6 updated and the application is to close.
// GUI thread only.
class ZUVO_API CNewUpdateWindow : public zuvo::CObject, public virtual zuvo::gui::IFrameWindowListener {
public:
    static constexpr double FadeStep = 0.02;
    static constexpr int TimerDelay = 10;
    static constexpr int RightGap = 10;
    static constexpr int TopGap = 30;

    // Every pointer may be null. Raises the builder's component-not-found
    // error when nothing is built, CCastError when the root is no modal frame.
    CNewUpdateWindow(CConfigManager* configManager, CChannelManager* channelManager, CLocale* locale,
                     CUpdateMessage* message, zuvo::TOptArg<zuvo::gui::IWindow> owner);
    ~CNewUpdateWindow() override;
    CNewUpdateWindow(CNewUpdateWindow const&) = delete;
    CNewUpdateWindow& operator=(CNewUpdateWindow const&) = delete;

    // Places the frame, makes it transparent and starts a new fade-in from
    // the time (milliseconds of the time manager's clock); before it ticks
    // change nothing. A later call keeps the target opacity of the first.
    void show(long long showTime);
    // show, then the frame's modal run; its result.
    int doModal(long long showTime);
    // Keeps the result, disables the buttons and fades out; the run ends with
    // the result when the opacity would fall below 0.0. Before the first
    // show it does nothing, as do fadeIn and fadeOut.
    void hide(int result);
    void fadeIn();
    void fadeOut();
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void fetchFocus();

    bool confirmFrameWindowClose(zuvo::gui::IFrameWindow* frame) override;
    // hide(3); the frame itself ends the run with 0.
    void onFrameWindowClose(zuvo::gui::IFrameWindow* frame) override;

    virtual void onRemindLater(zuvo::gui::IButton* button);
    virtual void onDontUpdate(zuvo::gui::IButton* button);
    virtual void onOK(zuvo::gui::IButton* button);
    virtual void onTimer(zuvo::ITimer* timer);
    virtual void onMoreInfos(zuvo::gui::IButton* button);

protected:
    zuvo::P<zuvo::gui::IModalFrameWindow> m_pFrame;
    zuvo::P<zuvo::gui::IWindow> m_pOwnerWindow;
    zuvo::P<CConfigManager> m_pConfigManager;
    zuvo::P<CLocale> m_pLocale;
    zuvo::P<zuvo::ITimer> m_pTimer;
    zuvo::P<CUpdateMessage> m_pUpdateMessage;
    zuvo::P<CMessageProcessor> m_pMessageProcessor;
    zuvo::P<CChannelManager> m_pChannelManager;
    zuvo::P<zuvo::gui::IWindow> m_pRemindLaterButton;
    zuvo::P<zuvo::gui::IWindow> m_pDontUpdateButton;
    zuvo::P<zuvo::gui::IWindow> m_pOkButton;
    zuvo::P<zuvo::gui::IWindow> m_pTopText;
    zuvo::P<zuvo::gui::IWindow> m_pMoreInfosButton;
    zuvo::P<zuvo::gui::IWindow> m_pCloseButton;
    int32_t m_nResult;
    double m_dFadeStep;
    double m_dTargetOpacity;
    int64_t m_nShowTime;

private:
    void runTimer(double step);
    // Stops the fade and hides the frame at once.
    void hideNow();
};

} // namespace rar_izoz

#endif
