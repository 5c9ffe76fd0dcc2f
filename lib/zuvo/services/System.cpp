#include "zuvo/services/System.h"

#include "zuvo/core/Errors.h"
#include "zuvo/core/NotImplemented.h"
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

void ISystem::work() {
    throwNotImplemented();
}

long long ISystem::getLastWorkTime() const {
    throwNotImplemented();
}

int ISystem::getPreferredWorkInterval() const {
    throwNotImplemented();
}

void ISystem::onAddedToWorkerManager(IWorkerManager*) {
    throwNotImplemented();
}

void ISystem::onRemovingFromWorkerManager(IWorkerManager*) {
    throwNotImplemented();
}

void ISystem::addWorkerWeak(IWorker*) {
    throwNotImplemented();
}

void ISystem::addWorkerStrong(IWorker*) {
    throwNotImplemented();
}

void ISystem::removeWorker(IWorker*) {
    throwNotImplemented();
}

void ISystem::updateWorker(IWorker*) {
    throwNotImplemented();
}

long long ISystem::getProcessID() {
    throwNotImplemented();
}

String ISystem::getOSDescription() {
    throwNotImplemented();
}

ISystem::OSInfo ISystem::getOSInfo() {
    throwNotImplemented();
}

void ISystem::getMemoryInfo(MemoryInfo&) {
    throwNotImplemented();
}

int ISystem::getProcessorCount() {
    throwNotImplemented();
}

TDelegateGroup0V& ISystem::handlersIdle() {
    throwNotImplemented();
}

void ISystem::executeFile(IURI const&) {
    throwNotImplemented();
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
    throwNotImplemented();
}

void ISystem::removeSubSystem(String const&, IBase*) {
    throwNotImplemented();
}

PT<IBase> ISystem::getSubSystem(String const&) {
    throwNotImplemented();
}

PT<IBase> ISystem::getSubSystemLax(String const&) {
    throwNotImplemented();
}

PT<IEnum> ISystem::getSubSystemEnum(String const&) {
    throwNotImplemented();
}

PT<IURI> ISystem::getMainExecutableFile() {
    throwNotImplemented();
}

PT<IURI> ISystem::getUserAppDataFolder() {
    throwNotImplemented();
}

PT<IURI> ISystem::getUserDesktopFolder() {
    throwNotImplemented();
}

PT<IURI> ISystem::getCurrentWorkingFolder() {
    throwNotImplemented();
}

String ISystem::getPersistentUserID() {
    throwNotImplemented();
}

PT<IURI> ISystem::getUserFilesFolder(int) {
    throwNotImplemented();
}

PT<IURI> ISystem::getOSFolder() {
    throwNotImplemented();
}

PT<IURI> ISystem::getTempFolder() {
    throwNotImplemented();
}

PT<IURI> ISystem::createTempFile(String const&, String const&) {
    throwNotImplemented();
}

PT<IURI> ISystem::createFileWithUniqueName(IURI const&, String const&, String const&) {
    throwNotImplemented();
}

PT<IURI> ISystem::createTempFolder(String const&, String const&) {
    throwNotImplemented();
}

PT<IURI> ISystem::createFolderWithUniqueName(IURI const&, String const&, String const&) {
    throwNotImplemented();
}

String ISystem::getNativeLineBreak() {
    throwNotImplemented();
}

bool ISystem::fileExists(IURI const&) {
    throwNotImplemented();
}

bool ISystem::folderExists(IURI const&) {
    throwNotImplemented();
}

long long ISystem::getFileSize(IURI const&) {
    throwNotImplemented();
}

void ISystem::moveFile(IURI const&, IURI const&, bool) {
    throwNotImplemented();
}

void ISystem::moveFolder(IURI const&, IURI const&, bool) {
    throwNotImplemented();
}

void ISystem::copyFile(IURI const&, IURI const&, bool) {
    throwNotImplemented();
}

bool ISystem::deleteFile(IURI const&) {
    throwNotImplemented();
}

bool ISystem::deleteFileUndoable(IURI const&) {
    throwNotImplemented();
}

bool ISystem::deleteEmptyFolder(IURI const&) {
    throwNotImplemented();
}

bool ISystem::deleteNonEmptyFolder(IURI const&) {
    throwNotImplemented();
}

bool ISystem::deleteFolderUndoable(IURI const&) {
    throwNotImplemented();
}

void ISystem::createFolder(IURI const&, bool) {
    throwNotImplemented();
}

void ISystem::workLoop() {
    throwNotImplemented();
}

void ISystem::workOneLoop() {
    throwNotImplemented();
}

void ISystem::postAction(IAction*) {
    throwNotImplemented();
}

void ISystem::setExitCode(int) {
    throwNotImplemented();
}

int ISystem::getExitCode() const {
    throwNotImplemented();
}

PT<IURI> ISystem::nativePathToURI(String const&) const {
    throwNotImplemented();
}

} // namespace zuvo
