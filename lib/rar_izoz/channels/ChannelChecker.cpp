#include "rar_izoz/channels/ChannelChecker.h"

#include <exception>
#include <initializer_list>
#include <memory>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/LinkTarget.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/gui/ChannelSettingsDialog.h"
#include "rar_izoz/gui/StatusWindow.h"
#include "zuvo/core/Exception.h"
#include "zuvo/core/Global.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/core/Signal.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/core/URI.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;

namespace {

char const* const ThreadCategory = "CChannelChecker.CReveiveThread";

long long nowMillis() {
    return zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
}

void runWorkStep() {
    zuvo::ISystem::getGlobalInstance()->work();
}

// The text of an exception for the trace.
String exceptionText(std::exception const& error) {
    if (auto const* framework = dynamic_cast<zuvo::CException const*>(&error)) return framework->getText();
    return zuvo::toStringObjectFromUTF8(error.what(), -1);
}

// Checks of this thread that are waiting in Receive: while one waits, the
// events it dispatches must not start another.
int g_waitingChecks = 0;

class CWaitingCheck {
public:
    CWaitingCheck() { ++g_waitingChecks; }
    ~CWaitingCheck() { --g_waitingChecks; }
    CWaitingCheck(CWaitingCheck const&) = delete;
    CWaitingCheck& operator=(CWaitingCheck const&) = delete;
};

// Dispatches the events of the GUI (painting, input, timers) from inside a
// wait; with no running loop a loop of its own serves.
class CEventPump {
public:
    CEventPump() {
        if (!wxTheApp || !wxThread::IsMain()) return;
        if (!wxEventLoopBase::GetActive()) {
            wxAppTraits* traits = wxTheApp->GetTraits();
            if (traits) m_ownLoop.reset(traits->CreateEventLoop());
        }
        m_usable = wxEventLoopBase::GetActive() || m_ownLoop;
    }

    void pump() {
        if (!m_usable) return;
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (!loop) loop = m_ownLoop.get();
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_TIMER);
    }

private:
    std::unique_ptr<wxEventLoopBase> m_ownLoop;
    bool m_usable = false;
};

} // namespace

// ================================================================ receive thread

CChannelChecker::CReveiveThread::CReveiveThread(CChannel* channel, CChannelChecker* checker,
                                                zuvo::ISignal* cancelSignal)
    : m_error(false) {
    CApp::_traceBegin(String(ThreadCategory),
                      joined({String("Create new Thread for channel "), channel->getDisplayName()}));
    m_channel = channel;
    m_checker = checker;
    m_cancelSignal = cancelSignal;
    m_finishedSignal = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
}

CChannelChecker::CReveiveThread::~CReveiveThread() {
    m_finishedSignal = nullptr;
    m_cancelSignal = nullptr;
    m_checker = nullptr;
    m_channel = nullptr;
    m_thread = nullptr;
}

void CChannelChecker::CReveiveThread::start() {
    zuvo::TDelegate0V body(this, &CReveiveThread::threadHandler, false);
    m_thread = zuvo::IThreadManager::getGlobalInstance()->createThread(body);
}

void CChannelChecker::CReveiveThread::join() {
    if (m_thread) m_thread->join();
}

bool CChannelChecker::CReveiveThread::isFinished() const {
    return m_finishedSignal->isSet();
}

bool CChannelChecker::CReveiveThread::hadError() const {
    return m_error.load(std::memory_order_acquire);
}

void CChannelChecker::CReveiveThread::releaseChecker() {
    m_checker = nullptr;
}

void CChannelChecker::CReveiveThread::threadHandler() {
    String const category(ThreadCategory);
    P<zuvo::ISignal> const ended = m_checker->getThreadEndedSignal();

    // Whatever happens below, the last check time is stored and both signals
    // are raised: the GUI thread waits for them.
    struct SFinish {
        CReveiveThread& thread;
        zuvo::ISignal* ended;
        String const& category;
        ~SFinish() {
            try {
                CApp::_traceEnd(category, String("Done checking"));
            } catch (...) {
            }
            try {
                thread.m_channel->storeLastTime(nowMillis());
            } catch (std::exception const& error) {
                thread.m_error.store(true, std::memory_order_release);
                try {
                    CApp::_trace(category, joined({String("Exception: "), exceptionText(error)}));
                } catch (...) {
                }
            } catch (...) {
                thread.m_error.store(true, std::memory_order_release);
            }
            thread.m_finishedSignal->set();
            ended->set();
            try {
                CApp::_traceEnd(category, String("ThreadHandler Finished"));
            } catch (...) {
            }
        }
    };

    try {
        CApp::_traceBegin(category, String("ThreadHandler Begin"));
        CApp::_traceBegin(category, joined({String("Check Channel '"), m_channel->getDisplayName(), String("'")}));
    } catch (...) {
    }
    SFinish finish{*this, ended.get(), category};
    try {
        // The check's own configuration gives the address its flags.
        String const address = m_channel->getCheckURL(m_checker->getConfigManager().get());
        CApp::_trace(category, joined({String("Downloading from URL "), address}));
        zuvo::CURI const uri(address);
        P<zuvo::IMemoryBlock> block = downloadFile(uri, m_cancelSignal.get(), nullptr, m_checker->getDownloadLimits());
        if (m_cancelSignal->isSet()) return;
        CApp::_trace(category, String("Download finished. Interpreting result."));
        if (block && block->getSize() > 0) {
            m_checker->handleResult(m_channel.get(), static_cast<char*>(block->getData()), block->getSize());
        }
        block = nullptr;
    } catch (std::exception const& error) {
        m_error.store(true, std::memory_order_release);
        try {
            CApp::_trace(category, joined({String("Exception: "), exceptionText(error)}));
        } catch (...) {
        }
    } catch (...) {
        m_error.store(true, std::memory_order_release);
    }
}

// ================================================================ checker

CChannelChecker::CChannelChecker(CConfigManager* config, CChannelManager* channels, CLocale* locale,
                                 String const& name)
    : CBaseObject(String("CChannelChecker")), m_initialised(false), m_name(name) {
    setConfigManager(config);
    setLocale(locale);
    m_cancelSignal = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    m_listLock = zuvo::IMutexFactory::getGlobalInstance()->createMutex();
    m_channels = channels;
    m_threadEnded = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    m_limits.totalMillis = DefaultFetchTimeLimit;
}

CChannelChecker::~CChannelChecker() {
    try {
        abort();
    } catch (...) {
    }
    m_threads.clear();
    m_channelsToCheck.clear();
    m_messages.clear();
    m_name = String();
    m_channels = nullptr;
    m_listLock = nullptr;
    m_cancelSignal = nullptr;
}

void CChannelChecker::setDownloadLimits(SDownloadLimits const& limits) {
    m_limits = limits;
}

SDownloadLimits CChannelChecker::getDownloadLimits() const {
    return m_limits;
}

P<zuvo::ISignal> CChannelChecker::getThreadEndedSignal() const {
    return m_threadEnded;
}

// ---------------------------------------------------------------- the run

void CChannelChecker::init() {
    if (m_initialised) return;
    m_initialised = true;
    CApp::_traceBegin(m_name, String("initMissingStuff Begin"));
    if (m_channels && !m_channels->hasLoaded()) m_channels->loadChannels();
    CApp::_traceEnd(m_name, String("initMissingStuff End"));
}

int CChannelChecker::Prepare(zuvo::gui::IWindow*) {
    abort();
    P<CConfigManager> config = getConfigManager();
    if (!config || !config->validateConfiguration(0)) return ResultInvalidConfiguration;
    init();
    return ResultOK;
}

int CChannelChecker::execute(zuvo::gui::IWindow* parent, int channelTypes) {
    abort();
    P<CConfigManager> config = getConfigManager();
    if (!config || !config->validateConfiguration(0)) return ResultInvalidConfiguration;
    init();
    if (channelTypes != -1) addAllNeededChannels(channelTypes);
    if (getChannelCount() == 0) {
        CApp::_trace(m_name, String("No channels to check!!"));
        return ResultNoChannels;
    }
    return Receive(parent);
}

int CChannelChecker::Receive(zuvo::gui::IWindow* parent) {
    CApp::_traceBegin(m_name, String("Receive messages from channels"));
    if (g_waitingChecks > 0) {
        // Started from an event that a waiting check dispatched.
        CApp::_traceEnd(m_name, String("Another check is running; this one does not start."));
        return ResultCancelled;
    }
    P<CConfigManager> config = getConfigManager();
    std::vector<P<CReveiveThread>> made;
    P<CStatusWindow> status;
    try {
        for (P<CChannel> const& channel : m_channelsToCheck) {
            P<CReveiveThread> thread = zuvo::newObj<CReveiveThread>(channel.get(), this, m_cancelSignal.get());
            made.push_back(thread);
            m_threads.push_back(thread);
        }
        if (!config || !config->hasFlagSilent()) {
            P<CLocale> locale = getLocale();
            String component("Program Update");
            String text("Please wait while the program searches for the following component: %COMPONENT%");
            String title("Update");
            if (locale) {
                component = locale->_(String("qinet.updateCheck.component.programUpdate"), component);
                text = locale->_(String("qinet.updateCheck.waitWhileCheck"), text);
                title = locale->_(String("qinet.updateCheck.waitDialog.title"), title);
            }
            text = text.cloneReplace(String("%COMPONENT%"), component);
            zuvo::TOptArg<zuvo::gui::IWindow> owner =
                parent ? zuvo::TOptArg<zuvo::gui::IWindow>(parent) : zuvo::TOptArg<zuvo::gui::IWindow>();
            status = zuvo::newObj<CStatusWindow>(owner, title, text);
            status->setCancelSignal(m_cancelSignal.get());
        }
    } catch (...) {
        // The threads that were made never run: they let go of the checker.
        for (P<CReveiveThread> const& thread : made) thread->releaseChecker();
        CApp::_traceEnd(m_name, String());
        throw;
    }

    m_threadEnded->reset();
    size_t started = 0;
    try {
        for (; started < made.size(); ++started) made[started]->start();
    } catch (...) {
        m_cancelSignal->set();
        for (P<CReveiveThread> const& thread : made) {
            thread->join();
            thread->releaseChecker();
        }
        if (status) status->setVisible(false);
        CApp::_traceEnd(m_name, String());
        throw;
    }

    waitForThreads(made, status.get());

    // Every thread has ended: join them and break their hold on the checker.
    for (P<CReveiveThread> const& thread : made) {
        thread->join();
        thread->releaseChecker();
    }
    int result = ResultOK;
    for (P<CReveiveThread> const& thread : m_threads) {
        if (thread->isFinished() && thread->hadError()) result = ResultThreadError;
    }
    if (status) status->setVisible(false);
    runWorkStep();
    int const count = getMessageCount();
    CApp::_trace(m_name, joined({String("Thread ended and "), zuvo::CInt::toString(count),
                                 String(" Messages were received")}));
    if (m_cancelSignal->isSet()) {
        CApp::_traceEnd(m_name, String("Thread was aborted by user"));
        result = ResultCancelled;
    }
    CApp::_traceEnd(m_name, String("Receive messages from channels"));
    status = nullptr;
    return result;
}

void CChannelChecker::waitForThreads(std::vector<P<CReveiveThread>> const& threads, CStatusWindow* status) {
    CWaitingCheck waiting;
    long long const start = nowMillis();
    bool shown = false;
    CEventPump pump;
    // The host's windows take no input while the check runs; the status
    // window, still hidden now, is not among them.
    std::unique_ptr<wxWindowDisabler> disabler;
    if (wxTheApp && wxThread::IsMain()) disabler.reset(new wxWindowDisabler(true));
    for (;;) {
        if (status && !shown && nowMillis() - start > StatusWindowDelay) {
            status->setVisible(true);
            shown = true;
        }
        runWorkStep();
        bool allFinished = true;
        for (P<CReveiveThread> const& thread : threads) {
            if (!thread->isFinished()) {
                allFinished = false;
                break;
            }
        }
        if (allFinished) break;
        m_threadEnded->wait(20);
        m_threadEnded->reset();
        try {
            pump.pump();
        } catch (std::exception const& error) {
            CApp::_trace(m_name, joined({String("Exception: "), exceptionText(error)}));
        }
    }
}

bool CChannelChecker::abort() {
    if (m_threads.empty()) return true;
    m_cancelSignal->set();
    for (P<CReveiveThread> const& thread : m_threads) thread->join();
    m_cancelSignal->reset();
    std::vector<P<CReveiveThread>> dropped;
    dropped.swap(m_threads);
    for (P<CReveiveThread> const& thread : dropped) thread->releaseChecker();
    return true;
}

// ---------------------------------------------------------------- lists

bool CChannelChecker::isValidChannel(CChannel* channel) {
    String const name = channel->getDisplayName();
    if (!channel->isEnabled()) {
        CApp::_trace(m_name, joined({String("Channel '"), name, String("' is diabled and will be ignored")}));
        return false;
    }
    if (channel->loadRunOnce()) {
        CApp::_trace(m_name, joined({String("Channel '"), name, String("' should run once (ignore delay)")}));
        return true;
    }
    if (channel->isDelayExpired()) return true;
    P<CConfigManager> config = getConfigManager();
    if (config && config->hasFlagIgnoreDelay()) return true;
    CApp::_trace(m_name, joined({String("Channel '"), name,
                                 String("' will be ignored because delay has not expired. ("),
                                 zuvo::CInt::toString(channel->loadDelayDays()), String(" days from "),
                                 getStringFromDate(channel->loadLastTime()), String(")")}));
    return false;
}

bool CChannelChecker::addAllNeededChannels(int channelTypes) {
    P<CConfigManager> config = getConfigManager();
    if (!config || !config->validateConfiguration(0)) return false;
    init();
    CApp::_traceBegin(m_name, String("addAllNeededChannels"));
    bool added = false;
    for (int i = 0; m_channels && i < m_channels->getChannelCount(); ++i) {
        P<CChannel> channel = m_channels->getChannel(i);
        if (!channel) continue;
        if (isValidChannel(channel.get()) && (channelTypes == 0 || (channelTypes & channel->getType()) != 0)) {
            addChannel(channel.get());
            added = true;
        }
    }
    CApp::_traceEnd(m_name, String("addAllNeededChannels"));
    return added;
}

bool CChannelChecker::addChannel(CChannel* channel) {
    CApp::_trace(m_name, joined({String("Add channel '"), channel->getDisplayName(), String("' to check")}));
    zuvo::CMutexLock lock(m_listLock.get());
    m_channelsToCheck.push_back(P<CChannel>(channel));
    if (channel->loadRunOnce()) channel->storeRunOnce(false);
    return true;
}

void CChannelChecker::clearChannels() {
    m_channelsToCheck.clear();
}

int CChannelChecker::getChannelCount() {
    zuvo::CMutexLock lock(m_listLock.get());
    return static_cast<int>(m_channelsToCheck.size());
}

P<CChannel> CChannelChecker::getChannel(int index) {
    zuvo::CMutexLock lock(m_listLock.get());
    if (index < 0 || index >= static_cast<int>(m_channelsToCheck.size())) return nullptr;
    return m_channelsToCheck[static_cast<size_t>(index)];
}

P<CChannel> CChannelChecker::findChannelByID(String const& id) {
    int const count = getChannelCount();
    for (int i = 0; i < count; ++i) {
        P<CChannel> channel = getChannel(i);
        if (channel && channel->getID()->compare(*id, 0, -1) == 0 &&
            channel->getID()->getLength() == id->getLength()) {
            return getChannel(i);
        }
    }
    return nullptr;
}

P<CChannel> CChannelChecker::findChannelByType(CChannel::ChannelType type) {
    int const count = getChannelCount();
    for (int i = 0; i < count; ++i) {
        P<CChannel> channel = getChannel(i);
        if (channel && channel->getType() == type) return getChannel(i);
    }
    return nullptr;
}

bool CChannelChecker::hasUpdateChannel() {
    for (P<CChannel> const& channel : m_channelsToCheck) {
        if (channel->getType() == CChannel::ChannelTypeUpdate) return true;
    }
    return false;
}

void CChannelChecker::addMessage(CMessage* message) {
    m_messages.push_back(P<CMessage>(message));
}

void CChannelChecker::addMessageLocked(CMessage* message) {
    zuvo::CMutexLock lock(m_listLock.get());
    m_messages.push_back(P<CMessage>(message));
}

int CChannelChecker::getMessageCount() {
    zuvo::CMutexLock lock(m_listLock.get());
    return static_cast<int>(m_messages.size());
}

P<CMessage> CChannelChecker::getMessage(int index) {
    zuvo::CMutexLock lock(m_listLock.get());
    if (index < 0 || index >= static_cast<int>(m_messages.size())) return nullptr;
    return m_messages[static_cast<size_t>(index)];
}

bool CChannelChecker::hasInternalMessage() {
    for (P<CMessage> const& message : m_messages) {
        if (message->getType() == CMessage::MessageTypeInternal) return true;
    }
    return false;
}

P<CChannelManager> CChannelChecker::getChannelManager() {
    return m_channels;
}

bool CChannelChecker::doConfig(zuvo::gui::IWindow* parent) {
    P<CConfigManager> config = getConfigManager();
    P<CLocale> locale = getLocale();
    auto text = [&](char const* key, char const* defaultText) {
        return locale ? locale->_(String(key), String(defaultText)) : String(defaultText);
    };
    bool const silent = config && config->hasFlagSilent();
    if (config && !config->loadChannelSettingsAllowed()) {
        CApp::_trace(m_name, String("ChannelSettings are not allowed"));
        if (!silent) {
            messageBox(parent,
                       text("qinet.CChannelChecker.ChannelConfigNotAllowed",
                            "The channel settings can't be started in this version."),
                       text("qinet.CChannelChecker.ChannelConfigNotAllowedTitle", "Information"),
                       static_cast<zuvo::gui::IMessageBox::BoxType>(0), 0);
        }
        return false;
    }
    CApp::_traceBegin(m_name, String("doConfig Begin"));
    init();
    if (!m_channels || !m_channels->hasChannels()) {
        if (!silent) {
            messageBox(parent,
                       text("qinet.CChannelChecker.NoChannels",
                            "There are no channels installed. Configuration can not be started."),
                       text("qinet.CChannelChecker.NoChannels.title", "No channels"),
                       static_cast<zuvo::gui::IMessageBox::BoxType>(3), 0);
        }
        CApp::_trace(m_name, String("No channels. Not displaying config."));
        CApp::_traceEnd(m_name, String());
        return false;
    }
    CApp::_traceBegin(m_name, String("Showing config dialog"));
    // The product may keep the dialog out; it stores the user's choices itself.
    if (!config || !config->hasParam(String("configdialog"))) {
        P<CChannelSettingsDialog> dialog = zuvo::newObj<CChannelSettingsDialog>(
            m_channels.get(), config.get(), locale.get(), zuvo::TOptArg<zuvo::gui::IWindow>(parent));
        dialog->doModal();
    }
    CApp::_traceEnd(m_name, String("Config dialog finished"));
    CApp::_traceEnd(m_name, String("doConfig End"));
    return true;
}

void CChannelChecker::ensureAllChannelsConfigured(zuvo::gui::IWindow*) {}

} // namespace rar_izoz
