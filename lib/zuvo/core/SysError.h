// Failures of the C library and of system calls as framework errors.
#ifndef ZUVO_SYSERROR_H
#define ZUVO_SYSERROR_H

#include "zuvo/core/Exception.h"

namespace zuvo {
namespace wx {

// A failed system call; its text is the C library's message for the error
// number (not localised), its type text "Error".
class ZUVO_API CSysError : public CError {
public:
    explicit CSysError(String const& text);
    PT<CException> cloneException() const override;
};

// Throws CFileNotFoundError (without a URI) for ENOENT, else CSysError with the
// C library's message for the number ("System error N" when it has none).
[[noreturn]] ZUVO_API void throwSysError(int number);
// throwSysError with the calling thread's errno; call it right after the failure.
[[noreturn]] ZUVO_API void throwLastSysError();

// Errors with a caller's text in which the error number is filled in.
class ZUVO_API CSystemErrorManager {
public:
    // The number as signed decimal text.
    static String getErrorMessage(unsigned int number);
    // ENOENT throws CFileNotFoundError, for the object when it is a URI (the text
    // is not used then). Otherwise throws CError whose text is the given text
    // with "%ERRORDESC%" replaced by the number as signed decimal, or the
    // number alone when the text is null.
    [[noreturn]] static void throwError(unsigned int number, String const& text, IBase const* object);

    CSystemErrorManager() = delete;
};

} // namespace wx
} // namespace zuvo

#endif
