// The dialog in which the user switches the services' channels on and off.
#ifndef RAR_IZOZ_CHANNELSETTINGSDIALOG_H
#define RAR_IZOZ_CHANNELSETTINGSDIALOG_H

#include <utility>
#include <vector>

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {
class IButton;
class ICheckBox;
class IModalFrameWindow;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CChannel;
class CChannelManager;
class CConfigManager;
class CLocale;

// Built from the layout "channelSettings": one row per channel that permits
// settings (a check box with the description, skin "checkboxBold", and the
// hint below, skin "textP") in the layout group "checkboxes". OK (1) writes
// the boxes into the channels' "Enabled", Abort (2) stores nothing. Without a
// channel manager the rows show the news, update and upgrade channels'
// defaults and nothing is stored; a layout without "checkboxes" shows no rows.
// Opened once per object. GUI thread only.
class ZUVO_API CChannelSettingsDialog : public zuvo::CObject {
public:
    static constexpr int OKResult = 1;
    static constexpr int AbortResult = 2;
    static constexpr int ContentWidth = 650;

    // The manager may be null. Raises when the layout does not build, its
    // root is no modal frame, or "checkboxes" or "canvas" is of another kind.
    CChannelSettingsDialog(CChannelManager* channelManager, CConfigManager* configManager, CLocale* locale,
                           zuvo::TOptArg<zuvo::gui::IWindow> owner);
    ~CChannelSettingsDialog() override;
    CChannelSettingsDialog(CChannelSettingsDialog const&) = delete;
    CChannelSettingsDialog& operator=(CChannelSettingsDialog const&) = delete;

    // Sets the boxes, runs the dialog modally and stores on OK; returns the
    // result that ended the run.
    int doModal();

    void onOK(zuvo::gui::IButton* button);
    void onAbort(zuvo::gui::IButton* button);
    void fillChannels();
    void storeChannels();

    zuvo::PT<zuvo::gui::IModalFrameWindow> getWindow() const;
    int getRowCount() const { return static_cast<int>(checkRows.size()); }

private:
    std::vector<std::pair<zuvo::P<zuvo::gui::ICheckBox>, zuvo::P<CChannel>>> checkRows;
    std::vector<zuvo::P<CChannel>> channels;
    zuvo::P<zuvo::gui::IModalFrameWindow> window;
    zuvo::P<CChannelManager> channelManager;
    zuvo::P<CConfigManager> configManager;
    zuvo::P<CLocale> locale;
};

} // namespace rar_izoz

#endif
