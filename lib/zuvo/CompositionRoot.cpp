// Which class stands behind each of the framework's global services.
#include "zuvo/Package.h"
#include "zuvo/ThreadLocalStorage.h"
#include "zuvo/wx/MutexFactory.h"
#include "zuvo/wx/SimpleThreadLocalStorageFactory.h"
#include "zuvo/wx/ThreadManager.h"

namespace zuvo {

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

} // namespace zuvo
