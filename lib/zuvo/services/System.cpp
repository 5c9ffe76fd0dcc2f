#include "zuvo/services/System.h"

#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"

namespace zuvo {

// As ZUVO_DEFINE_GLOBAL_INSTANCE, but the default system is prepared before
// the global mutex is taken: its creation starts the GUI toolkit, which takes a
// mutex of its own and keeps it on the GUI thread for the process's life, so a
// start under the global mutex would order the two mutexes both ways.
namespace {
ISystem::CreationFunction g_createSystem = &createGlobalSystem;
} // namespace

bool& ISystem::globalInstanceGuard() {
    static bool g_Guard = false;
    return g_Guard;
}

ISystem::CreationFunction ISystem::creationFunction() {
    return g_createSystem;
}

void ISystem::setCreationFunction(CreationFunction create) {
    P<IMutex>& mutex = getGlobalMutex();
    CMutexLock lock(mutex);
    checkCreationFunctionRegistration(typeid(ISystem), create != nullptr, globalInstanceGuard());
    g_createSystem = create;
}

P<ISystem>& ISystem::getGlobalInstance() {
    static TGlobalInstanceHolder<ISystem>& g_pGlobalInstance = *new TGlobalInstanceHolder<ISystem>();
    if (!g_pGlobalInstance.isReady()) {
        bool byDefault = false;
        {
            P<IMutex>& mutex = getGlobalMutex();
            if (mutex.isNull()) throwGlobalInstanceUnavailable(typeid(ISystem));
            CMutexLock lock(mutex);
            byDefault = !globalInstanceGuard() && g_createSystem == &createGlobalSystem;
        }
        if (byDefault) prepareGlobalSystem();
    }
    return requestGlobalInstance(g_pGlobalInstance, globalInstanceGuard(), [] { return g_createSystem(); });
}

namespace {

[[noreturn]] void notImplemented() {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

} // namespace

void ISystem::work() {
    notImplemented();
}

long long ISystem::getLastWorkTime() const {
    notImplemented();
}

int ISystem::getPreferredWorkInterval() const {
    notImplemented();
}

void ISystem::onAddedToWorkerManager(IWorkerManager*) {
    notImplemented();
}

void ISystem::onRemovingFromWorkerManager(IWorkerManager*) {
    notImplemented();
}

void ISystem::addWorkerWeak(IWorker*) {
    notImplemented();
}

void ISystem::addWorkerStrong(IWorker*) {
    notImplemented();
}

void ISystem::removeWorker(IWorker*) {
    notImplemented();
}

void ISystem::updateWorker(IWorker*) {
    notImplemented();
}

long long ISystem::getProcessID() {
    notImplemented();
}

String ISystem::getOSDescription() {
    notImplemented();
}

ISystem::OSInfo ISystem::getOSInfo() {
    notImplemented();
}

void ISystem::getMemoryInfo(MemoryInfo&) {
    notImplemented();
}

int ISystem::getProcessorCount() {
    notImplemented();
}

TDelegateGroup0V& ISystem::handlersIdle() {
    notImplemented();
}

void ISystem::executeFile(IURI const&) {
    notImplemented();
}

TDelegateGroup1V<CException const&>& ISystem::handlersOpenFailed() {
    // Listeners may leave after the process's statics are gone.
    static TDelegateGroup1V<CException const&>* g_group = new TDelegateGroup1V<CException const&>();
    return *g_group;
}

void ISystem::reportOpenFailed(CException const& error) {
    TDelegateGroup1V<CException const&>& group = handlersOpenFailed();
    if (group.isEmpty()) {
        ILogManager::getGlobalInstance()->logError(String("zuvo"), error.getText());
        return;
    }
    group(error);
}

void ISystem::addSubSystem(String const&, IBase*) {
    notImplemented();
}

void ISystem::removeSubSystem(String const&, IBase*) {
    notImplemented();
}

PT<IBase> ISystem::getSubSystem(String const&) {
    notImplemented();
}

PT<IBase> ISystem::getSubSystemLax(String const&) {
    notImplemented();
}

PT<IEnum> ISystem::getSubSystemEnum(String const&) {
    notImplemented();
}

PT<IURI> ISystem::getMainExecutableFile() {
    notImplemented();
}

PT<IURI> ISystem::getUserAppDataFolder() {
    notImplemented();
}

PT<IURI> ISystem::getUserDesktopFolder() {
    notImplemented();
}

PT<IURI> ISystem::getCurrentWorkingFolder() {
    notImplemented();
}

String ISystem::getPersistentUserID() {
    notImplemented();
}

PT<IURI> ISystem::getUserFilesFolder(int) {
    notImplemented();
}

PT<IURI> ISystem::getOSFolder() {
    notImplemented();
}

PT<IURI> ISystem::getTempFolder() {
    notImplemented();
}

PT<IURI> ISystem::createTempFile(String const&, String const&) {
    notImplemented();
}

PT<IURI> ISystem::createFileWithUniqueName(IURI const&, String const&, String const&) {
    notImplemented();
}

PT<IURI> ISystem::createTempFolder(String const&, String const&) {
    notImplemented();
}

PT<IURI> ISystem::createFolderWithUniqueName(IURI const&, String const&, String const&) {
    notImplemented();
}

String ISystem::getNativeLineBreak() {
    notImplemented();
}

bool ISystem::fileExists(IURI const&) {
    notImplemented();
}

bool ISystem::folderExists(IURI const&) {
    notImplemented();
}

long long ISystem::getFileSize(IURI const&) {
    notImplemented();
}

void ISystem::moveFile(IURI const&, IURI const&, bool) {
    notImplemented();
}

void ISystem::moveFolder(IURI const&, IURI const&, bool) {
    notImplemented();
}

void ISystem::copyFile(IURI const&, IURI const&, bool) {
    notImplemented();
}

bool ISystem::deleteFile(IURI const&) {
    notImplemented();
}

bool ISystem::deleteFileUndoable(IURI const&) {
    notImplemented();
}

bool ISystem::deleteEmptyFolder(IURI const&) {
    notImplemented();
}

bool ISystem::deleteNonEmptyFolder(IURI const&) {
    notImplemented();
}

bool ISystem::deleteFolderUndoable(IURI const&) {
    notImplemented();
}

void ISystem::createFolder(IURI const&, bool) {
    notImplemented();
}

void ISystem::workLoop() {
    notImplemented();
}

void ISystem::workOneLoop() {
    notImplemented();
}

void ISystem::postAction(IAction*) {
    notImplemented();
}

void ISystem::setExitCode(int) {
    notImplemented();
}

int ISystem::getExitCode() const {
    notImplemented();
}

PT<IURI> ISystem::nativePathToURI(String const&) const {
    notImplemented();
}

} // namespace zuvo
