// The error kinds of the framework below the roots of the exception tree.
#ifndef ZUVO_ERRORS_H
#define ZUVO_ERRORS_H

#include "zuvo/core/Exception.h"
#include "zuvo/core/URI.h"

namespace zuvo {

// An invalid argument was passed to a method. Its text is not localised.
class ZUVO_API CInvalidArgError : public CObjectError {
public:
    CInvalidArgError(String const& argument, String const& method, IBase const* object,
                     std::type_info const* type);
    PT<CException> cloneException() const override;

    String getMethod() const { return m_method; }
    String getArgument() const { return m_argument; }

protected:
    String m_method;
    String m_argument;
};

// The present state of an object does not allow the requested operation.
class ZUVO_API CInvalidObjectStateError : public CObjectError {
public:
    CInvalidObjectStateError(String const& reason, IBase const* object, std::type_info const* type);
    PT<CException> cloneException() const override;

    String getReason() const { return m_reason; }

protected:
    String m_reason;
};

// The next element was asked of an enumeration that has none left.
class ZUVO_API CEndOfEnumError : public CInvalidObjectStateError {
public:
    CEndOfEnumError(IBase const* object, std::type_info const* type);
    PT<CException> cloneException() const override;
};

// An error about a URI; keeps its own clone of the URI.
class ZUVO_API CURIError : public CError {
public:
    // A non-null text becomes the message, with every "%URI%" replaced by the
    // URI's native path (or "<uri unknown>" without a URI).
    CURIError(String const& text, TConstOptArg<IURI> uri);
    CURIError(CURIError const& other);
    ~CURIError() override;
    PT<CException> cloneException() const override;

    // The error's URI (shared with its copies), or null.
    virtual PT<IURI> getURIImpl() const;

protected:
    P<IURI> m_uri;
};

class ZUVO_API CFileError : public CURIError {
public:
    CFileError(String const& text, TConstOptArg<IURI> uri);
    PT<CException> cloneException() const override;
};

class ZUVO_API CFileNotFoundError : public CFileError {
public:
    CFileNotFoundError();
    explicit CFileNotFoundError(IURI const& uri);
    PT<CException> cloneException() const override;
};

class ZUVO_API CFileFormatNotSupportedError : public CFileError {
public:
    explicit CFileFormatNotSupportedError(TConstOptArg<IURI> uri = TConstOptArg<IURI>());
    PT<CException> cloneException() const override;
};

class ZUVO_API CFileCorruptedError : public CFileError {
public:
    explicit CFileCorruptedError(TConstOptArg<IURI> uri = TConstOptArg<IURI>());
    PT<CException> cloneException() const override;
};

class ZUVO_API CStreamError : public CURIError {
public:
    CStreamError(String const& text, TConstOptArg<IURI> uri);
    PT<CException> cloneException() const override;
};

class ZUVO_API CEndOfStreamError : public CStreamError {
public:
    explicit CEndOfStreamError(TConstOptArg<IURI> const& uri = TConstOptArg<IURI>());
    PT<CException> cloneException() const override;
};

class ZUVO_API CStreamClosedError : public CStreamError {
public:
    CStreamClosedError();
    explicit CStreamClosedError(IURI const& uri);
    PT<CException> cloneException() const override;
};

class ZUVO_API CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(TConstOptArg<IURI> uri = TConstOptArg<IURI>());
    PT<CException> cloneException() const override;
};

class ZUVO_API CParseError : public CError {
public:
    explicit CParseError(String const& text);
    PT<CException> cloneException() const override;
};

class ZUVO_API CNoSuchObjectError : public CError {
public:
    explicit CNoSuchObjectError(String const& text);
    PT<CException> cloneException() const override;
};

class ZUVO_API CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(String const& volumeID);
    PT<CException> cloneException() const override;
};

} // namespace zuvo

#endif
