#include "rar_izoz/updates/MessageProcessor.h"

#include <atomic>
#include <functional>

#include <mutex>

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/updates/MessageDialogs.h"
#include "rar_izoz/updates/UpdateHandler.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

char const* const MessageTraceSource = "CMessageProcessor";

// The update handler with its progress window; the internal orders always
// show it.
int runUpdateHandlerWithProgress(zuvo::gui::IWindow* parent, CUpdateMessage* update, CConfigManager* configuration,
                                 CLocale* locale) {
    P<CUpdateHandler> handler = zuvo::newObj<CUpdateHandler>(parent, update, configuration, locale);
    return handler->execute();
}

std::atomic<CMessageProcessor::UpdateHandlerRun> g_updateHandlerRun{&runUpdateHandlerWithProgress};

std::mutex g_dialogFactoryMutex;
P<IMessageDialogFactory>& defaultDialogFactory() {
    static P<IMessageDialogFactory>* const factory = new P<IMessageDialogFactory>();
    return *factory;
}

void traceMessages(String const& text) {
    CApp::_trace(String(MessageTraceSource), text);
}

String surrounded(char const* a, String const& b, char const* c) {
    return String(String(String(a)->cloneAppend(*b))->cloneAppend(c));
}

// Closes the trace block also when an exception passes: with the text given
// now, or the one set by close.
class CTraceBlock {
public:
    explicit CTraceBlock(String const& text, String const& endText = String()) : m_endText(endText) {
        CApp::_traceBegin(String(MessageTraceSource), text);
    }
    ~CTraceBlock() { CApp::_traceEnd(String(MessageTraceSource), m_endText); }
    CTraceBlock(CTraceBlock const&) = delete;
    CTraceBlock& operator=(CTraceBlock const&) = delete;

private:
    String m_endText;
};

} // namespace

CMessageProcessor::CMessageProcessor(CConfigManager* configuration, CChannelManager* channels, CLocale* locale)
    : CBaseObject(String(MessageTraceSource)), m_channels(channels) {
    setConfigManager(configuration);
    setLocale(locale);
    std::lock_guard<std::mutex> lock(g_dialogFactoryMutex);
    m_dialogs = defaultDialogFactory();
}

CMessageProcessor::~CMessageProcessor() {}

void CMessageProcessor::setUpdateHandlerRun(UpdateHandlerRun run) {
    g_updateHandlerRun.store(run ? run : &runUpdateHandlerWithProgress);
}

void CMessageProcessor::setDialogFactory(IMessageDialogFactory* factory) {
    m_dialogs = factory;
}

P<IMessageDialogFactory> CMessageProcessor::getDialogFactory() const {
    return m_dialogs;
}

void CMessageProcessor::setDefaultDialogFactory(IMessageDialogFactory* factory) {
    P<IMessageDialogFactory> previous;
    {
        std::lock_guard<std::mutex> lock(g_dialogFactoryMutex);
        previous = defaultDialogFactory();
        defaultDialogFactory() = factory;
    }
}

P<IMessageDialogFactory> CMessageProcessor::requireFactory() const {
    if (!m_dialogs) {
        throw zuvo::CError(String("No dialog factory is registered for the message processor."),
                           String("CMessageProcessor"));
    }
    return m_dialogs;
}

void CMessageProcessor::addMessage(CMessage* message) {
    m_messages.push_back(P<CMessage>(message));
}

int CMessageProcessor::getMessageCount() const {
    return static_cast<int>(m_messages.size());
}

P<CMessage> CMessageProcessor::getMessage(int index) const {
    return m_messages[static_cast<size_t>(index)];
}

bool CMessageProcessor::isValidMessage(CMessage* message, int mask) const {
    return message && message->getVisible() && (static_cast<int>(message->getType()) & mask) == 0;
}

bool CMessageProcessor::hasValidMessage(int mask) const {
    for (P<CMessage> const& message : m_messages) {
        if (isValidMessage(message.get(), mask)) return true;
    }
    return false;
}

int CMessageProcessor::processInternalMessage(CInternalMessage* message, zuvo::gui::IWindow* parent) {
    String const displayName = message->getDisplayName();
    CTraceBlock block(String(String(String("Process internal message '")->cloneAppend(*displayName))->cloneAppend("'")));

    P<CUpdateMessage> update =
        zuvo::newObj<CUpdateMessage>(message->getConfigManager().get(), message->getChannel().get());
    update->setName(String(String("Internal Update from ")->cloneAppend(*displayName)));
    update->setDownloadURL(message->getDownloadURL());
    update->setSignature(message->getSignature());
    update->setInstallArgs(message->getInstallArgs());

    // Before the box: the channel is asked again next time, whatever follows.
    if (P<CChannel> channel = message->getChannel()) channel->storeRunOnce(true);

    P<CConfigManager> configuration = getConfigManager();
    P<CLocale> locale = getLocale();
    if (!configuration || !configuration->hasFlagSilent()) {
        String text("There is an important update so that we have to update before continue.\n"
                    "The application will end afterwards and you can restart immediatly.\nThanks for your help!");
        String title("Important Update");
        if (locale) {
            text = locale->_(String("qinet.CChannelChecker.InternalUpdate"), text);
            title = locale->_(String("qinet.CChannelChecker.internalInstall.title"), title);
        }
        messageBox(parent, text, title, zuvo::gui::IMessageBox::BoxTypeInformation, 0);
    }

    int const handled = runUpdateHandler(parent, update.get(), false);
    // Done: the application ends; the caller takes 6 as its close request.
    switch (handled) {
    case 0:
        CApp::_trace(String(MessageTraceSource), String("Update was successfull"));
        return 6;
    case 1:
        CApp::_trace(String(MessageTraceSource),
                     String("The user aborted this update so we abort all outstanding messages and leave program"));
        return 5;
    case 2:
        CApp::_trace(String(MessageTraceSource),
                     String("We had an error updating so we abort all outstanding messages and leave program"));
        return 4;
    default:
        return 4;
    }
}

int CMessageProcessor::processUpdateMessageRemindLater(CUpdateMessage*, zuvo::gui::IWindow*) {
    return 1;
}

// ---------------------------------------------------------------- processing

int CMessageProcessor::process(zuvo::gui::IWindow* parent, CChannelChecker* checker, int mask) {
    for (int i = 0; i < checker->getMessageCount(); ++i) addMessage(checker->getMessage(i));
    return process(parent, mask);
}

int CMessageProcessor::process(zuvo::gui::IWindow* parent, int mask) {
    CTraceBlock outer(String("Process received messages"), String("startAllAuto End"));
    if (m_messages.empty()) return 3;

    std::vector<P<CMessage>> working;
    for (P<CMessage> const& message : m_messages) {
        if (message->getType() == CMessage::MessageTypeInfo) working.push_back(message);
    }
    for (P<CMessage> const& message : m_messages) {
        if (message->getType() != CMessage::MessageTypeInfo) working.push_back(message);
    }

    CTraceBlock processing(String("Processing Messages"), String("Done processing messages"));
    int result = 3;
    for (size_t index = 0; index < working.size(); ++index) {
        CMessage* const message = working[index].get();
        P<CChannel> channel = message->getChannel();
        String const channelName = channel ? channel->getDisplayName() : String("");
        CTraceBlock messageBlock(
            String(cat(surrounded("Processing '", message->getDisplayName(), "' from channel '"), channelName))
                ->cloneAppend("'"));
        {
            CTraceBlock content(String("Content:"));
            message->traceState();
        }
        if (!message->getVisible() || (static_cast<int>(message->getType()) & mask) != 0) continue;

        int const r = handleMessage(message, parent);
        if ((r == 0 || r == 1) && message->getDelayDays() > 0 && channel) {
            String line = surrounded("Received a new delay for channel '", channelName, "' with ");
            line = cat(line, zuvo::CInt::toString(message->getDelayDays()));
            traceMessages(String(line->cloneAppend(" days.")));
            channel->storeDelayDays(message->getDelayDays());
        }
        if (r == 4) {
            traceMessages(String("Abort processing messages because dialog result was not OK."));
            return 4;
        }
        if (r == 5) {
            traceMessages(String("Abort processing messages because user aborted update."));
            return 5;
        }
        if ((r == 0 && message->getCloseApp()) || r == 6) {
            traceMessages(
                String("Abort processing messages because dialog result was OK and application should close or "
                       "restart."));
            if (index + 1 < working.size()) {
                CTraceBlock runOnce(String("There are still messages to process. Set runonce to the channels."));
                for (size_t next = index + 1; next < working.size(); ++next) {
                    P<CChannel> nextChannel = working[next]->getChannel();
                    String const nextName = nextChannel ? nextChannel->getDisplayName() : String("");
                    traceMessages(
                        cat(cat(cat(String("Runonce for "), working[next]->getDisplayName()), String(" on channel ")),
                            nextName));
                    if (nextChannel) nextChannel->storeRunOnce(true);
                }
            }
            return r == 6 ? 6 : 2;
        }
        result = r;
    }
    return result;
}

int CMessageProcessor::handleMessage(CMessage* message, zuvo::gui::IWindow* parent) {
    switch (message->getType()) {
    case CMessage::MessageTypeInfo:
        return showInfoDialog(zuvo::cast<CInfoMessage>(message), parent);
    case CMessage::MessageTypeUpdate:
        return showUpdateDialog(zuvo::cast<CUpdateMessage>(message), parent);
    case CMessage::MessageTypeUpgrade:
        return showUpgradeDialog(zuvo::cast<CUpgradeMessage>(message), parent);
    case CMessage::MessageTypeInternal:
        return processInternalMessage(zuvo::cast<CInternalMessage>(message), parent);
    }
    return 3;
}

namespace {

// Runs the dialog made for the message over its parent, darkened first when
// the message asks for it; the dialog goes before the overlay. The run's
// answer, 0 without a dialog.
int runMessageDialog(IMessageDialogFactory& factory, CMessage* message, CConfigManager* configuration,
                     zuvo::gui::IWindow* parent,
                     std::function<P<IMessageDialog>(zuvo::gui::IWindow*)> const& make) {
    P<IDarkOverlay> overlay;
    zuvo::gui::IWindow* dialogParent = parent;
    if (message->getEffect() == CMessage::EffectDarken) {
        overlay = factory.createDarkOverlay(configuration, parent);
        dialogParent = overlay ? overlay->getWindow() : nullptr;
    }
    P<IMessageDialog> dialog = make(dialogParent);
    int const answer = dialog ? dialog->doModal() : 0;
    dialog = nullptr;
    overlay = nullptr;
    return answer;
}

} // namespace

int CMessageProcessor::showInfoDialog(CInfoMessage* message, zuvo::gui::IWindow* parent) {
    CTraceBlock block(surrounded("Show Info Dialog for message '", message->getDisplayName(), "'"),
                      String("Done showing dialog"));
    P<CConfigManager> configuration = getConfigManager();
    if (configuration && configuration->hasParam(String("infodialog"))) {
        traceMessages(String("Param was given for infodialog!!!"));
    } else {
        P<IMessageDialogFactory> factory = requireFactory();
        P<CLocale> locale;
        if (P<CApp> app = CApp::getGlobalInstance()) locale = app->getLocale();
        runMessageDialog(*factory, message, configuration.get(), parent, [&](zuvo::gui::IWindow* dialogParent) {
            return factory->createInfoDialog(message, configuration.get(), m_channels.get(), locale.get(),
                                             dialogParent);
        });
    }
    if (P<CChannel> channel = message->getChannel()) channel->storePrevInfoNumber(message->getNumber());
    return 0;
}

namespace {

// The answer that "updatedialog" gives in advance; 0 for none.
int answerFromParameter(CConfigManager* configuration) {
    if (!configuration || !configuration->hasParam(String("updatedialog"))) return 0;
    traceMessages(String("Param was given for updatedialog!!!"));
    String const value = configuration->getParamValue(String("updatedialog"));
    if (value == String("RemindLater")) return 3;
    if (value == String("DontUpdate")) return 4;
    if (value == String("Update")) return 5;
    return 0;
}

} // namespace

int CMessageProcessor::showUpdateDialog(CUpdateMessage* message, zuvo::gui::IWindow* parent) {
    CTraceBlock block(surrounded("Show Update Dialog for message '", message->getDisplayName(), "'"),
                      String("Done showing dialog"));
    P<CConfigManager> configuration = getConfigManager();
    int answer = answerFromParameter(configuration.get());
    if (answer == 0) {
        P<IMessageDialogFactory> factory = requireFactory();
        auto const make = [&](zuvo::gui::IWindow* dialogParent) {
            return factory->createUpdateDialog(message, configuration.get(), m_channels.get(), getLocale().get(),
                                               dialogParent);
        };
        answer = runMessageDialog(*factory, message, configuration.get(), parent, make);
    }
    switch (answer) {
    case 4:
        return processUpdateMessageDontUpdate(message, parent);
    case 5:
        return processUpdateMessageUpdate(message, parent);
    case 3:
        return 1;
    default:
        return 4;
    }
}

int CMessageProcessor::showUpgradeDialog(CUpgradeMessage* message, zuvo::gui::IWindow* parent) {
    CTraceBlock block(surrounded("Show Upgrade Dialog for message '", message->getDisplayName(), "'"),
                      String("Done showing dialog"));
    P<CConfigManager> configuration = getConfigManager();
    int answer = answerFromParameter(configuration.get());
    if (answer == 0) {
        P<IMessageDialogFactory> factory = requireFactory();
        auto const make = [&](zuvo::gui::IWindow* dialogParent) {
            return factory->createUpgradeDialog(message, configuration.get(), m_channels.get(), getLocale().get(),
                                                dialogParent);
        };
        answer = runMessageDialog(*factory, message, configuration.get(), parent, make);
    }
    switch (answer) {
    case 4:
        if (configuration && configuration->hasFlagNoUpdateBlocking()) return 1;
        traceMessages(
            surrounded("User choosed <dont update> so we blocked '", message->getDisplayName(), "' for the future."));
        message->block();
        return 1;
    case 5: {
        CTraceBlock started(
            surrounded("User choosed <update> so we start update for '", message->getDisplayName(), "'"));
        return processUpgradeMessage(message, parent);
    }
    case 3:
        return 1;
    default:
        return 4;
    }
}

int CMessageProcessor::runUpdateHandler(zuvo::gui::IWindow* parent, CUpdateMessage* update, bool honourSilent) {
    P<CConfigManager> configuration = getConfigManager();
    P<CLocale> locale = getLocale();
    UpdateHandlerRun const run = g_updateHandlerRun.load();
    if (run != &runUpdateHandlerWithProgress) return run(parent, update, configuration.get(), locale.get());
    P<CUpdateHandler> handler = zuvo::newObj<CUpdateHandler>(parent, update, configuration.get(), locale.get());
    handler->setShowProgress(!(honourSilent && configuration && configuration->hasFlagSilent()));
    return handler->execute();
}

int CMessageProcessor::processUpdateMessageUpdate(CUpdateMessage* message, zuvo::gui::IWindow* parent) {
    CTraceBlock block(surrounded("User choosed <update> so we start update for '", message->getDisplayName(), "'"));
    switch (runUpdateHandler(parent, message, true)) {
    case 0:
        traceMessages(String("Update was successfull"));
        return 0;
    case 1:
        traceMessages(String("The user aborted this update so we abort all outstanding messages and leave program"));
        return 5;
    case 2:
        traceMessages(String("We had an error updating so we abort all outstanding messages and leave program"));
        return 4;
    default:
        return 4;
    }
}

int CMessageProcessor::processUpdateMessageDontUpdate(CUpdateMessage* message, zuvo::gui::IWindow*) {
    P<CConfigManager> configuration = getConfigManager();
    if (configuration && configuration->hasFlagNoUpdateBlocking()) return 1;
    traceMessages(
        surrounded("User choosed <dont update> so we blocked '", message->getDisplayName(), "' for the future."));
    message->block();
    return 1;
}

int CMessageProcessor::processUpgradeMessage(CUpgradeMessage* message, zuvo::gui::IWindow* parent) {
    int const handled = runUpdateHandler(parent, message, true);
    if (handled == 1) {
        traceMessages(String("The user aborted this update so we abort all outstanding messages and leave program"));
        return 5;
    }
    if (handled == 2) {
        traceMessages(String("We had an error updating so we abort all outstanding messages and leave program"));
        return 4;
    }
    if (handled != 0) return 4;

    traceMessages(
        String("After upgrading to the successor we block this update for the future so that it will not longer "
               "shown"));
    message->block();
    P<CConfigManager> configuration = getConfigManager();
    P<CLocale> locale = getLocale();
    String text("The new version to this application will be installed once you close this message. Afterwards "
                "you can use the more advanced new version.\n\nWe hope you enjoy %NAME%!");
    if (locale) text = locale->_(String("qinet.updateCheck.successorInstall.text"), text);
    text = text.cloneReplace(String("%NAME%"), message->getName());
    if (!configuration || !configuration->hasFlagSilent()) {
        String caption("New Version Installation Ready");
        if (locale) caption = locale->_(String("qinet.updateCheck.successorInstall.title"), caption);
        messageBox(parent, text, caption, zuvo::gui::IMessageBox::BoxTypeInformation, 0);
    }
    traceMessages(String("Update was successfull"));
    return 0;
}

} // namespace rar_izoz
