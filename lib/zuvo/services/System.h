// The system service: the root worker manager of the process, the action queue
// to the GUI thread, the exit flag, and the host's files, folders and paths.
#ifndef ZUVO_SYSTEM_H
#define ZUVO_SYSTEM_H

#include "zuvo/services/Action.h"
#include "zuvo/core/Delegate.h"
#include "zuvo/core/Enum.h"
#include "zuvo/core/Global.h"
#include "zuvo/core/URI.h"
#include "zuvo/services/WorkerManager.h"

namespace zuvo {

class CException;

// The operations that a minimal implementation need not offer have bodies that
// throw CMethodNotImplementedError; signalExit, isExitSignalled and
// uriToNativePath are the ones every implementation gives.
class ZUVO_API ISystem : public virtual IWorkerManager {
public:
    // Byte counts; -1 where the system cannot tell.
    struct MemoryInfo {
        long long totalVirtualMemory;
        long long availableVirtualMemory;
        long long totalPhysicalMemory;
        long long availablePhysicalMemory;
    };

    struct OSInfo {
        int majorVersion;
        int minorVersion;
        int buildNumber;
        int platformID;
        int servicePackMajor;
        int servicePackMinor;
        bool isWindowsNT;
        String name;
    };

    // ------------------------------------------------------------ workers
    void work() override;
    long long getLastWorkTime() const override;
    int getPreferredWorkInterval() const override;
    void onAddedToWorkerManager(IWorkerManager* manager) override;
    void onRemovingFromWorkerManager(IWorkerManager* manager) override;
    void addWorkerWeak(IWorker* worker) override;
    void addWorkerStrong(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateWorker(IWorker* worker) override;

    // ------------------------------------------------------------ the host
    virtual long long getProcessID();
    // The operating system's name, without version.
    virtual String getOSDescription();
    virtual OSInfo getOSInfo();
    virtual void getMemoryInfo(MemoryInfo& info);
    virtual int getProcessorCount();
    // Delegates called after a work step that performed actions, the most
    // recently added first. Changed on the GUI thread only.
    virtual TDelegateGroup0V& handlersIdle();
    // Opens the file or address with the program that the desktop assigns to it.
    virtual void executeFile(IURI const& uri);
    // Failures of an opening that are known only after executeFile has
    // returned (the opener ended with an error), and those that a caller
    // which cannot show them hands on: the delegates show them to the user.
    // Process-wide, made on first use and never destroyed; added to, removed
    // from and called on the GUI thread only.
    static TDelegateGroup1V<CException const&>& handlersOpenFailed();
    // Calls those delegates with the error; without any, the error is logged.
    // GUI thread only.
    static void reportOpenFailed(CException const& error);
    virtual void addSubSystem(String const& name, IBase* subSystem);
    virtual void removeSubSystem(String const& name, IBase* subSystem);
    virtual PT<IBase> getSubSystem(String const& name);
    virtual PT<IBase> getSubSystemLax(String const& name);
    virtual PT<IEnum> getSubSystemEnum(String const& name);
    virtual PT<IURI> getMainExecutableFile();
    virtual PT<IURI> getUserAppDataFolder();
    virtual PT<IURI> getUserDesktopFolder();
    // The folder URI ends in "/".
    virtual PT<IURI> getCurrentWorkingFolder();
    virtual String getPersistentUserID();
    virtual PT<IURI> getUserFilesFolder(int kind);
    virtual PT<IURI> getOSFolder();
    // The folder URI ends in "/".
    virtual PT<IURI> getTempFolder();
    // A new empty file with a unique name in the temporary folder; the name is the
    // prefix, eight upper-case hexadecimal digits and the suffix (null ones add
    // nothing).
    virtual PT<IURI> createTempFile(String const& prefix, String const& suffix);
    // The same inside the folder, whose URI ends in "/".
    virtual PT<IURI> createFileWithUniqueName(IURI const& folder, String const& prefix, String const& suffix);
    virtual PT<IURI> createTempFolder(String const& prefix, String const& suffix);
    virtual PT<IURI> createFolderWithUniqueName(IURI const& folder, String const& prefix, String const& suffix);
    virtual String getNativeLineBreak();
    virtual bool fileExists(IURI const& file);
    virtual bool folderExists(IURI const& folder);
    virtual long long getFileSize(IURI const& file);
    virtual void moveFile(IURI const& from, IURI const& to, bool overwrite);
    virtual void moveFolder(IURI const& from, IURI const& to, bool overwrite);
    virtual void copyFile(IURI const& from, IURI const& to, bool overwrite);
    // True when a file was deleted, false when there was none; any other failure throws.
    virtual bool deleteFile(IURI const& file);
    virtual bool deleteFileUndoable(IURI const& file);
    virtual bool deleteEmptyFolder(IURI const& folder);
    virtual bool deleteNonEmptyFolder(IURI const& folder);
    virtual bool deleteFolderUndoable(IURI const& folder);
    virtual void createFolder(IURI const& folder, bool withParents);

    // ------------------------------------------------------------ the main loop
    // Runs events until the exit is signalled. GUI thread only.
    virtual void workLoop();
    // One blocking event turn. GUI thread only.
    virtual void workOneLoop();
    // Hands the action to the next work step on the GUI thread. Any thread.
    virtual void postAction(IAction* action);
    // Marks that the process should end; the work loop ends after it.
    virtual void signalExit() = 0;
    virtual bool isExitSignalled() const = 0;
    virtual void setExitCode(int code);
    virtual int getExitCode() const;

    // ------------------------------------------------------------ paths
    // The native path of a file URI (or of one without scheme); the empty text for
    // an empty URI; for any other URI its text when otherSchemesAsText is true,
    // else the empty text.
    virtual String uriToNativePath(IURI const& uri, bool otherSchemesAsText) const = 0;
    // A file URI for an absolute native path, a relative URI for a relative one.
    virtual PT<IURI> nativePathToURI(String const& path) const;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISystem)
};

ZUVO_API PT<ISystem> createGlobalSystem();
// Runs before the global mutex is taken for the default system: what its
// creation needs done without that lock (the platform's GUI start).
ZUVO_API void prepareGlobalSystem();

} // namespace zuvo

#endif
