#include "rar_izoz/gui/MessageView.h"

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/gui/HTMLView.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/Layout.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/core/String.h"

namespace rar_izoz {

using zuvo::P;

zuvo::PT<CHTMLView> makeMessageView(zuvo::gui::IModalFrameWindow* frame, CMessage* message, int borders,
                                    double grow) {
    P<zuvo::gui::ILayoutItem> item = frame->findLayoutItemWithID(zuvo::String("htmlView"), true);
    zuvo::gui::ILayoutGroup* group = item ? zuvo::cast<zuvo::gui::ILayoutGroup>(item.get()) : nullptr;
    P<CHTMLView> view = zuvo::newObj<CHTMLView>(frame, group, borders);
    P<zuvo::gui::IWindow> window = view->getWindow();
    window->setLayoutParams(zuvo::newObj<zuvo::gui::CGrowLayoutParams>(grow, grow, 0.0, 0.0).get());
    view->setVisible(true);
    if (message) {
        message->prepareHTMLView(view.get());
        if (TiXmlElement* html = message->getHtmlElement()) view->initFromElement(html);
    }
    return zuvo::PT<CHTMLView>(view.get());
}

void bindOfferAnswers(zuvo::gui::IModalFrameWindow* frame, CConfigManager* configManager,
                      zuvo::gui::TButtonDelegate const& ok, zuvo::gui::TButtonDelegate const& remindLater,
                      zuvo::gui::TButtonDelegate const& dontUpdate) {
    P<zuvo::gui::IWindow> later = frame->findChildWithID(zuvo::String("remindLaterButton"), true);
    if (later && configManager && configManager->hasFlagNoRemindLater()) {
        later->removeFromParentLayoutGroup();
        later->setVisible(false);
    }
    using zuvo::gui::setButtonClickedHandler;
    setButtonClickedHandler(frame, zuvo::String("dontUpdateButton"), dontUpdate);
    setButtonClickedHandler(frame, zuvo::String("okButton"), ok);
    setButtonClickedHandler(frame, zuvo::String("remindLaterButton"), remindLater);
    setButtonClickedHandler(frame, zuvo::String("closeButton"), remindLater);
}

} // namespace rar_izoz
