// Which class stands behind each of the framework's global services, and the
// registration of a deliverable's own creation functions.
#include "zuvo/core/Errors.h"
#include "zuvo/io/FileSystemManager.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/io/Package.h"
#include "zuvo/services/ProcessManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/core/ThreadLocalStorage.h"
#include "zuvo/values/ValueStoreManager.h"
#include "zuvo/values/XmlValueStore.h"
#include "zuvo/gui/controls/FileDialogs.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/Icon.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/gui/window/WindowSystem.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/Icon.h"
#include "zuvo/gui/wx/WXWindowSystem.h"
#include "zuvo/net/ConnectionManager.h"
#include "zuvo/net/TCPUDPNameResolver.h"
#include "zuvo/net/wx/DNSNameResolver.h"
#include "zuvo/net/wx/ProxyManager.h"
#include "zuvo/net/wx/TCPConnection.h"
#include "zuvo/wx/CrashManager.h"
#include "zuvo/wx/DebugOutputManager.h"
#include "zuvo/wx/DynamicLibraryLoader.h"
#include "zuvo/wx/FileSystem.h"
#include "zuvo/wx/KeyboardManager.h"
#include "zuvo/wx/MutexFactory.h"
#include "zuvo/wx/Process.h"
#include "zuvo/wx/Signal.h"
#include "zuvo/wx/SimpleThreadLocalStorageFactory.h"
#include "zuvo/wx/SystemInformation.h"
#include "zuvo/wx/System.h"
#include "zuvo/wx/ThreadManager.h"
#include "zuvo/wx/TimeManager.h"
#include "zuvo/wx/TimerManager.h"

namespace zuvo {

void checkCreationFunctionRegistration(std::type_info const& type, bool functionGiven, bool creationBegun) {
    if (!functionGiven) {
        throw CInvalidArgError(String("create"), String("setCreationFunction"), nullptr, &type);
    }
    if (creationBegun) {
        throw CInvalidObjectStateError(
            String("the global instance exists already; register its creation function before the first request"),
            nullptr, &type);
    }
}

PT<IMutexFactory> createGlobalMutexFactory() {
    return newObj<wx::CMutexFactory>();
}

PT<IThreadManager> createGlobalThreadManager() {
    return newObj<wx::CThreadManager>();
}

PT<ISimpleThreadLocalStorageFactory> createGlobalSimpleThreadLocalStorageFactory() {
    return newObj<wx::CSimpleThreadLocalStorageFactory>();
}

PT<IPackageManager> createGlobalPackageManager() {
    return newObj<CPackageManager>();
}

PT<ISystem> createGlobalSystem() {
    return newObj<wx::CSystem>();
}

void prepareGlobalSystem() {
    wx::CSystem::startWxWidgetsAhead();
}

// Made with its factory in place: the global mutex is held here, and the
// manager's lock is taken with the global mutex the other way round later.
PT<IProcessManager> createGlobalProcessManager() {
    P<IProcessFactory> factory = newObj<wx::CProcessFactory>();
    return newObj<CProcessManager>(factory.get());
}

void addProcessFactory(IProcessManager* manager) {
    if (!manager) throw CInvalidArgError(String("manager"), String("addProcessFactory"), nullptr, nullptr);
    P<IProcessFactory> factory = newObj<wx::CProcessFactory>();
    manager->addProcessFactory(factory);
}

PT<ILogManager> createGlobalLogManager() {
    return newObj<CLogManager>();
}

// The library's own localizer; the program registers its own creation function.
PT<IStringLocalizer> createGlobalStringLocalizer() {
    return newObj<CStringLocalizer>();
}

PT<IKeyboardManager> createGlobalKeyboardManager() {
    return newObj<wx::CKeyboardManager>();
}

PT<IDebugOutputManager> createGlobalDebugOutputManager() {
    return newObj<wx::CDebugOutputManager>();
}

PT<IDynamicLibraryLoader> createGlobalDynamicLibraryLoader() {
    return newObj<wx::CDynamicLibraryLoader>();
}

PT<ICrashManager> createGlobalCrashManager() {
    return newObj<wx::CCrashManager>();
}

PT<ITimeManager> createGlobalTimeManager() {
    return newObj<wx::CTimeManager>();
}

PT<ISignalFactory> createGlobalSignalFactory() {
    return newObj<wx::CSignalFactory>();
}

PT<ITimerManager> createGlobalTimerManager() {
    return newObj<wx::CTimerManager>();
}

PT<ISystemInformation> createGlobalSystemInformation() {
    return newObj<wx::CSystemInformation>();
}

// With the platform's back-end for "file" URIs.
PT<IFileSystemManager> createGlobalFileSystemManager() {
    P<IFileSystemManager> manager = newObj<CFileSystemManager>();
    P<IFileSystem> disk = newObj<wx::CFileSystem>();
    manager->addFileSystem(disk);
    return manager;
}

// Opens "file" URIs ending in ".xml" as XML value stores.
PT<IValueStoreManager> createGlobalValueStoreManager() {
    P<IValueStoreManager> manager = newObj<CValueStoreManager>();
    P<IValueStoreFactory> xml = newObj<CXmlValueStoreFactory>();
    manager->addFactory(xml);
    return manager;
}

namespace net {

// The tcp/udp resolver first, so that the dns resolver is asked first.
PT<INetNameResolverManager> createGlobalNetNameResolverManager() {
    P<INetNameResolverManager> manager = newObj<CNetNameResolverManager>();
    P<INetNameResolver> tcpUdp = newObj<CTCPUDPNameResolver>();
    manager->addResolver(tcpUdp);
    addDNSNameResolver(manager);
    return manager;
}

void addDNSNameResolver(INetNameResolverManager* manager) {
    if (!manager) throw CInvalidArgError(String("manager"), String("addDNSNameResolver"), nullptr, nullptr);
    P<INetNameResolver> resolver = newObj<wx::CDNSNameResolver>();
    manager->addResolver(resolver);
}

PT<IProxyManager> createGlobalProxyManager() {
    return newObj<wx::CProxyManager>();
}

PT<IConnectionManager> createGlobalConnectionManager() {
    P<IConnectionManager> manager = newObj<CConnectionManager>();
    P<IConnectionFactory> tcp = newObj<wx::CTCPConnectionFactory>();
    manager->addConnectionFactory(tcp);
    return manager;
}

PT<IConnectionDockManager> createGlobalConnectionDockManager() {
    P<IConnectionDockManager> manager = newObj<CConnectionDockManager>();
    P<IConnectionDockFactory> tcp = newObj<wx::CTCPConnectionDockFactory>();
    manager->addConnectionDockFactory(tcp);
    return manager;
}

} // namespace net

namespace gui {

ZUVO_DEFINE_GLOBAL_INSTANCE(IMessageBoxFactory, createGlobalMessageBoxFactory)

// The one the process-wide window system keeps.
PT<IMessageBoxFactory> createGlobalMessageBoxFactory() {
    P<IWindowSystem> system = IWindowSystem::getGlobalInstance();
    P<IBase> factory = system->getSubSystem(IMessageBoxFactory::SysType);
    return PT<IMessageBoxFactory>(cast<IMessageBoxFactory>(factory.get()));
}

ZUVO_DEFINE_GLOBAL_INSTANCE(IFileDialogFactory, createGlobalFileDialogFactory)

PT<IFileDialogFactory> createGlobalFileDialogFactory() {
    return subSystemObj<IWindowSystem, IFileDialogFactory>();
}

ZUVO_DEFINE_GLOBAL_INSTANCE(IFolderDialogFactory, createGlobalFolderDialogFactory)

PT<IFolderDialogFactory> createGlobalFolderDialogFactory() {
    return subSystemObj<IWindowSystem, IFolderDialogFactory>();
}

ZUVO_DEFINE_GLOBAL_INSTANCE(IWindowSystem, createGlobalWindowSystem)

// The wxWidgets window system with its default factories, also registered as
// "default".
PT<IWindowSystem> createGlobalWindowSystem() {
    P<wx::CWindowSystem> system = newObj<wx::CWindowSystem>();
    system->addDefaultFactories();
    CWindowSystemRegistry::getGlobalInstance()->windowSystems.set(String("default"),
                                                                  P<IWindowSystem>(system.get()));
    return PT<IWindowSystem>(system.get());
}

ZUVO_DEFINE_GLOBAL_INSTANCE(IFontFactory, createGlobalFontFactory)

PT<IFontFactory> createGlobalFontFactory() {
    return newObj<wx::CFontFactory>();
}

ZUVO_DEFINE_GLOBAL_INSTANCE(IIconFactory, createGlobalIconFactory)

PT<IIconFactory> createGlobalIconFactory() {
    return newObj<wx::CIconFactory>();
}

} // namespace gui

} // namespace zuvo
