// Which class stands behind each of the framework's global services, and the
// registration of a deliverable's own creation functions.
#include "zuvo/Errors.h"
#include "zuvo/Package.h"
#include "zuvo/ThreadLocalStorage.h"
#include "zuvo/wx/MutexFactory.h"
#include "zuvo/wx/SimpleThreadLocalStorageFactory.h"
#include "zuvo/wx/ThreadManager.h"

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

} // namespace zuvo
