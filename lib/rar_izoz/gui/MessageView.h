// What the news and offer dialogs share: their HTML view, made inside the
// frame and filled with the message's HTML, and the offers' answer buttons.
#ifndef RAR_IZOZ_MESSAGEVIEW_H
#define RAR_IZOZ_MESSAGEVIEW_H

#include "zuvo/core/Object.h"

#include "zuvo/gui/controls/Button.h"

namespace zuvo {
namespace gui {
class IModalFrameWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CConfigManager;
class CHTMLView;
class CMessage;

// Makes the view in the frame's layout group "htmlView" (none: a view without
// group) with the border setting and equal grow factors both ways, shows it
// and, with a message, lets the message prepare it and loads the message's
// HTML. An "htmlView" that is no layout group raises zuvo::CCastError.
zuvo::PT<CHTMLView> makeMessageView(zuvo::gui::IModalFrameWindow* frame, CMessage* message, int borders,
                                    double grow);

// The answers of the offer dialogs: "remindLaterButton" leaves the layout and
// hides when the configuration (if any) has NoRemindLater, yet keeps its
// handler; then "dontUpdateButton", "okButton", "remindLaterButton" and
// "closeButton" (remind later too) get their handlers, missing ones skipped.
void bindOfferAnswers(zuvo::gui::IModalFrameWindow* frame, CConfigManager* configManager,
                      zuvo::gui::TButtonDelegate const& ok, zuvo::gui::TButtonDelegate const& remindLater,
                      zuvo::gui::TButtonDelegate const& dontUpdate);

} // namespace rar_izoz

#endif
