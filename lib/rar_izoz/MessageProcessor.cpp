#include "rar_izoz/MessageProcessor.h"

#include <atomic>

#include "rar_izoz/App.h"
#include "rar_izoz/Channel.h"
#include "rar_izoz/ChannelManager.h"
#include "rar_izoz/ConfigManager.h"
#include "rar_izoz/Files.h"
#include "rar_izoz/Locale.h"
#include "rar_izoz/Message.h"
#include "rar_izoz/UpdateMessage.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

char const* const TraceSource = "CMessageProcessor";

int noUpdateHandler(zuvo::gui::IWindow*, CUpdateMessage*, CConfigManager*, CLocale*) {
    CApp::_trace(String(TraceSource), String("No update handler"));
    return 2;
}

std::atomic<CMessageProcessor::UpdateHandlerRun> g_updateHandlerRun{&noUpdateHandler};

// Closes the trace block also when an exception passes.
class CTraceBlock {
public:
    explicit CTraceBlock(String const& text) { CApp::_traceBegin(String(TraceSource), text); }
    ~CTraceBlock() { CApp::_traceEnd(String(TraceSource), String()); }
    CTraceBlock(CTraceBlock const&) = delete;
    CTraceBlock& operator=(CTraceBlock const&) = delete;
};

} // namespace

CMessageProcessor::CMessageProcessor(CConfigManager* configuration, CChannelManager* channels, CLocale* locale)
    : CBaseObject(String(TraceSource)), m_channels(channels) {
    setConfigManager(configuration);
    setLocale(locale);
}

CMessageProcessor::~CMessageProcessor() {}

void CMessageProcessor::setUpdateHandlerRun(UpdateHandlerRun run) {
    g_updateHandlerRun.store(run ? run : &noUpdateHandler);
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

    int const handled = g_updateHandlerRun.load()(parent, update.get(), configuration.get(), locale.get());
    switch (handled) {
    case 0:
        CApp::_trace(String(TraceSource), String("Update was successfull"));
        return 6;
    case 1:
        CApp::_trace(String(TraceSource),
                     String("The user aborted this update so we abort all outstanding messages and leave program"));
        return 5;
    case 2:
        CApp::_trace(String(TraceSource),
                     String("We had an error updating so we abort all outstanding messages and leave program"));
        return 4;
    default:
        return 4;
    }
}

int CMessageProcessor::processUpdateMessageRemindLater(CUpdateMessage*, zuvo::gui::IWindow*) {
    return 1;
}

} // namespace rar_izoz
