#include "rar_izoz/core/App.h"

#include <atomic>
#include <mutex>

#include <tinyxml.h>

#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/LinkTarget.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "rar_izoz/gui/HtmlMessageDialogFactory.h"
#include "zuvo/services/DebugOutput.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/FileSystemManager.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/values/XmlParseLock.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;

bool& CApp::globalInstanceReinitGuard() {
    static bool g_Guard = false;
    return g_Guard;
}

namespace {

CApp::ConstructionCheck& constructionCheck() {
    static CApp::ConstructionCheck g_Check = nullptr;
    return g_Check;
}

} // namespace

// A constructor that throws clears the once-only flag, so that a later request
// tries again instead of finding no instance for ever.
zuvo::P<CApp>& CApp::getGlobalInstance() {
    static zuvo::TGlobalInstanceHolder<CApp>& g_pGlobalInstance = *new zuvo::TGlobalInstanceHolder<CApp>();
    return zuvo::requestGlobalInstance(g_pGlobalInstance, globalInstanceReinitGuard(), []() -> zuvo::PT<CApp> {
        try {
            return zuvo::newObj<CApp>();
        } catch (...) {
            globalInstanceReinitGuard() = false;
            throw;
        }
    });
}

void CApp::setConstructionCheck(ConstructionCheck check) {
    constructionCheck() = check;
}

namespace {

struct STraceState {
    std::mutex sinkMutex;
    zuvo::P<ITraceSink> sink;
    std::atomic<int> depth{0};
};

// Never destroyed: worker threads may trace while the process ends.
STraceState& traceState() {
    static STraceState& g_State = *new STraceState();
    return g_State;
}

void emit(STraceState& state, zuvo::String const& source, zuvo::String const& text, int depth) {
    zuvo::P<ITraceSink> sink;
    {
        std::lock_guard<std::mutex> lock(state.sinkMutex);
        sink = state.sink;
    }
    if (sink) sink->onTrace(source, text, depth);
}

} // namespace

// ---------------------------------------------------------------- life cycle

CApp::CApp()
    : m_inited(false),
      m_localeLoaded(false),
      m_threadManager(zuvo::IThreadManager::getGlobalInstance()),
      m_debugOutputManager(zuvo::IDebugOutputManager::getGlobalInstance()) {
    if (ConstructionCheck check = constructionCheck()) check();
    m_configManager = zuvo::newObj<CConfigManager>(String("CApp"), true);
    m_locale = zuvo::newObj<CLocale>();
    m_channelManager = zuvo::newObj<CChannelManager>(m_configManager.get(), m_locale.get());
}

CApp::~CApp() {
    for (TiXmlDocument* document : m_xmlDocumentsToDelete) delete document;
    m_xmlDocumentsToDelete.clear();
    if (m_inited) zuvo::zuvoDeinit();
}

void CApp::destroy() {
    m_guiBuilder = nullptr;
    m_configManager = nullptr;
    m_threadManager = nullptr;
    m_debugOutputManager = nullptr;
}

void CApp::registerWindow(zuvo::CObject* object) {
    m_registeredWindows.push_back(P<zuvo::CObject>(object));
}

void CApp::shutDown() {
    std::vector<P<zuvo::CObject>> windows;
    windows.swap(m_registeredWindows);
    for (P<zuvo::CObject>& window : windows) window = nullptr;
}

void CApp::addXmlDocumentToDelete(TiXmlDocument* document) {
    std::lock_guard<std::mutex> lock(m_documentsMutex);
    m_xmlDocumentsToDelete.push_back(document);
}

// ---------------------------------------------------------------- accessors

PT<CConfigManager> CApp::getConfigManager() const {
    return PT<CConfigManager>(m_configManager.get());
}

PT<CMyGUIBuilder> CApp::getGUIBuilder() const {
    return PT<CMyGUIBuilder>(m_guiBuilder.get());
}

PT<CMyGUIBuilder> CApp::_getGUIBuilder() {
    return getGlobalInstance()->getGUIBuilder();
}

PT<CChannelManager> CApp::getChannelManager() {
    if (!m_channelManager->hasLoaded()) m_channelManager->loadChannels();
    return PT<CChannelManager>(m_channelManager.get());
}

PT<CLocale> CApp::getLocale() {
    if (!m_localeLoaded) {
        String const lang = m_configManager->getLang();
        if (lang->isEmpty()) {
            m_localeLoaded = true;
        } else {
            String const folder = String(m_configManager->getBaseFolder()->cloneAppend(CLocale::PackFolder));
            m_localeLoaded = m_locale->findAndLoadLangPack(lang, folder, String(CLocale::PackPrefix), true);
        }
    }
    return PT<CLocale>(m_locale.get());
}

void CApp::setLang(String const& lang) {
    m_localeLoaded = false;
    m_configManager->setLang(lang);
    m_locale->clear();
}

String CApp::getSkinFolder() const {
    return m_skinFolder;
}

void CApp::setSkinFolder(String const& folder) {
    m_skinFolder = folder;
}

String CApp::getBaseFolder() const {
    return m_baseFolder;
}

void CApp::setBaseFolder(String const& folder) {
    m_baseFolder = folder;
    m_skinFolder = String(folder->cloneAppend("/skins/rar_izoz/"));
}

PT<zuvo::IURI> CApp::getAppIconURI() const {
    return PT<zuvo::IURI>();
}

int CApp::getCurrentRevision() {
    return m_configManager->loadCurrentRevision();
}

// ---------------------------------------------------------------- start-up

void CApp::init() {
    if (m_inited) return;
    m_inited = true;
    zuvo::zuvoInit();
    // The message processors' dialogs are the services' skinned ones.
    registerHtmlMessageDialogs();

    P<zuvo::gui::IImageManager> images = zuvo::gui::IImageManager::getGlobalInstance();
    images->addImageLoader(zuvo::newObj<zuvo::gui::CGIFImageLoader>());
    P<CLocale> locale = getLocale();
    zuvo::IStringLocalizer::getGlobalInstance()->setNextStringLocalizer(locale);
    {
        P<zuvo::gui::format::mng::CMNGLoader> mng = zuvo::newObj<zuvo::gui::format::mng::CMNGLoader>();
        images->addImageLoader(mng);
        zuvo::gui::IAnimationManager::getGlobalInstance()->addAnimationLoader(mng);
    }
    images->addImageLoader(zuvo::newObj<zuvo::gui::format::jpg::CJPGLoader>());

    // Without a skin folder the empty path would resolve against the working
    // folder.
    if (m_skinFolder->isEmpty()) throw zuvo::CFileNotFoundError();
    zuvo::CURI const skinFolder(*P<zuvo::IURI>(zuvo::ISystem::getGlobalInstance()->nativePathToURI(m_skinFolder)));
    zuvo::CURI const layoutFolder(skinFolder, zuvo::CURI(String("layout/")));

    P<zuvo::gui::skin::CSkinPackageInfo> info = zuvo::newObj<zuvo::gui::skin::CSkinPackageInfo>();
    info->init(skinFolder);
    P<zuvo::gui::skin::ISkinPackage> package;
    try {
        package = info->loadPackage();
    } catch (zuvo::CException const& error) {
        package = nullptr;
        zuvo::CStringFormat format(locale->_(String("qinet.updateCheck.InitializationError"),
                                             String("Error initializing skinning system: %s ")));
        format.doString(error.getText());
        messageBox(nullptr, format.toString(),
                   locale->_(String("qinet.updateCheck.errorTitle"), String("Error")),
                   zuvo::gui::IMessageBox::BoxTypeInformation, 0);
    }
    zuvo::gui::skin::ISkinManager::getGlobalInstance()->setActiveSkinPackage(package.get());

    m_guiBuilder = zuvo::newObj<CMyGUIBuilder>();
    m_guiBuilder->setBaseFolder(&layoutFolder);

    P<zuvo::IFileObjectCursor> cursor =
        zuvo::IFileSystemManager::getGlobalInstance()->createFolderContentsCursor(layoutFolder, zuvo::nil);
    while (cursor->next()) {
        if (!cursor->isFile()) continue;
        String const name = cursor->getName();
        if (!name->endsWith(".xml") || name->endsWith(".inc.xml")) continue;
        m_guiBuilder->parseXMLFile(zuvo::CURI(name));
    }
}

// ---------------------------------------------------------------- web targets

String CApp::makeInternetURIString(String const& target) const {
    return makeLinkTargetURL(m_configManager.get(), nullptr, target, zuvo::nil);
}

PT<zuvo::IURI> CApp::makeInternetURI(String const& target) const {
    return zuvo::newObj<zuvo::CURI>(makeInternetURIString(target));
}

void CApp::openWebTarget(String const& target) {
    P<zuvo::IURI> uri = makeInternetURI(target);
    zuvo::ISystem::getGlobalInstance()->executeFile(*uri);
}

bool CApp::openWebBrowser(zuvo::IURI const& uri) {
    zuvo::ISystem::getGlobalInstance()->executeFile(uri);
    return true;
}

// ---------------------------------------------------------------- tracing

void CApp::trace(String const& source, String const& text) {
    _trace(source, text);
}

void CApp::traceBegin(String const& source, String const& text) {
    _traceBegin(source, text);
}

void CApp::traceEnd(String const& source, String const& text) {
    _traceEnd(source, text);
}

void CApp::_trace(zuvo::String const& source, zuvo::String const& text) {
    STraceState& state = traceState();
    emit(state, source, text, state.depth.load(std::memory_order_relaxed));
}

void CApp::_traceBegin(zuvo::String const& source, zuvo::String const& text) {
    STraceState& state = traceState();
    if (!text->isEmpty()) emit(state, source, text, state.depth.load(std::memory_order_relaxed));
    state.depth.fetch_add(1, std::memory_order_relaxed);
}

void CApp::_traceEnd(zuvo::String const& source, zuvo::String const& text) {
    STraceState& state = traceState();
    int depth = state.depth.load(std::memory_order_relaxed);
    int lowered = 0;
    do {
        lowered = depth > 0 ? depth - 1 : 0;
    } while (!state.depth.compare_exchange_weak(depth, lowered, std::memory_order_relaxed));
    if (!text->isEmpty()) emit(state, source, text, lowered);
}

void CApp::setTraceSink(ITraceSink* sink) {
    STraceState& state = traceState();
    zuvo::P<ITraceSink> previous;
    {
        std::lock_guard<std::mutex> lock(state.sinkMutex);
        previous = state.sink;
        state.sink = sink;
    }
    // The previous sink is let go outside the lock.
}

std::recursive_mutex& CApp::getXMLParseLock() {
    return zuvo::getXmlParseLock();
}

} // namespace rar_izoz
