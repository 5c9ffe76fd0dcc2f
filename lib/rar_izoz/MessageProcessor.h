// The messages of one processing run: their queue, which of them are still to
// be shown, and the server's internal update orders.
#ifndef RAR_IZOZ_MESSAGEPROCESSOR_H
#define RAR_IZOZ_MESSAGEPROCESSOR_H

#include <vector>

#include "rar_izoz/BaseObject.h"

namespace zuvo {
namespace gui {
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CChannelManager;
class CInternalMessage;
class CMessage;
class CUpdateMessage;

// Type masks name the message types to skip (0 skips nothing). Trace category
// "CMessageProcessor". GUI thread; no lock.
class ZUVO_API CMessageProcessor : public CBaseObject {
public:
    // Runs the update handler for an update: 0 its installation was started,
    // 1 the user aborted the download, 2 it failed.
    typedef int (*UpdateHandlerRun)(zuvo::gui::IWindow* parent, CUpdateMessage* update,
                                    CConfigManager* configuration, CLocale* locale);

    // Any may be null.
    CMessageProcessor(CConfigManager* configuration, CChannelManager* channels, CLocale* locale);
    ~CMessageProcessor() override;
    CMessageProcessor(CMessageProcessor const&) = delete;
    CMessageProcessor& operator=(CMessageProcessor const&) = delete;

    // Appends; the same message may be queued twice.
    void addMessage(CMessage* message);
    int getMessageCount() const;
    // The index must lie in 0 to count - 1.
    zuvo::P<CMessage> getMessage(int index) const;

    // Visible, and its type has no bit in the mask.
    bool isValidMessage(CMessage* message, int mask) const;
    // Some queued message passes isValidMessage.
    bool hasValidMessage(int mask) const;

    // Turns the order into an update, marks its channel run-once, tells the
    // user (unless silent) and runs the update handler: 6 the installer was
    // started and the application must end, 5 the user aborted, 4 it failed.
    int processInternalMessage(CInternalMessage* message, zuvo::gui::IWindow* parent);
    // Does nothing; 1.
    int processUpdateMessageRemindLater(CUpdateMessage* update, zuvo::gui::IWindow* parent);

    // The one way to the update handler; null restores the default, which
    // traces "No update handler" and answers 2.
    static void setUpdateHandlerRun(UpdateHandlerRun run);

private:
    std::vector<zuvo::P<CMessage>> m_messages;
    zuvo::P<CChannelManager> m_channels;
};

} // namespace rar_izoz

#endif
