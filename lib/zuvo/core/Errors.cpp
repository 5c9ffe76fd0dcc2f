#include "zuvo/core/Errors.h"

#include <initializer_list>

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"

namespace zuvo {

namespace {

bool isNullOrEmpty(String const& text) {
    return text->isNull() || text->getLength() == 0;
}

// The parts one after the other; null parts add nothing.
String concat(std::initializer_list<String> parts) {
    String result;
    for (String const& part : parts) {
        if (part->isNull()) continue;
        result = result->cloneAppend(*part);
    }
    return result;
}

String localized(char const* key, wchar_t const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

String nativePath(IURI const& uri) {
    return ISystem::getGlobalInstance()->uriToNativePath(uri, true);
}

String endOfEnumReason() {
    return localized("zuvo.CEndOfEnumError.desc", L"end of enumeration already reached");
}

String invalidStateText(String const& description, String const& reason) {
    return concat({String("The object is in an invalid state ("), description, String("): "), reason,
                   String(".")});
}

String noSuchObjectText(String const& text) {
    if (!text->isNull()) return text;
    return localized("zuvo.CNoSuchObjectError.desc", L"No such object.");
}

String fileNotFoundGeneralText() {
    return localized("zuvo.CFileNotFoundError.GeneralDesc", L"The file was not found.");
}

} // namespace

// ---------------------------------------------------------------- object errors

CInvalidArgError::CInvalidArgError(String const& argument, String const& method, IBase const* object,
                                   std::type_info const* type)
    : CObjectError(object, type, nil), m_method(method), m_argument(argument) {
    m_text = concat({String("An invalid argument was passed to method '"),
                     isNullOrEmpty(method) ? String("unspecified method") : method, String("' of '"),
                     getObjectDescription(String()), String("': "),
                     isNullOrEmpty(argument) ? String("unspecified argument") : argument});
}

PT<CException> CInvalidArgError::cloneException() const {
    return newObj<CInvalidArgError>(*this);
}

CInvalidObjectStateError::CInvalidObjectStateError(String const& reason, IBase const* object,
                                                   std::type_info const* type)
    : CObjectError(object, type, nil), m_reason(reason) {
    m_text = invalidStateText(getObjectDescription(String()), m_reason);
}

PT<CException> CInvalidObjectStateError::cloneException() const {
    return newObj<CInvalidObjectStateError>(*this);
}

// The reason is looked up before any base part is built.
CEndOfEnumError::CEndOfEnumError(IBase const* object, std::type_info const* type)
    : CInvalidObjectStateError(endOfEnumReason(), object, type) {}

PT<CException> CEndOfEnumError::cloneException() const {
    return newObj<CEndOfEnumError>(*this);
}

// ---------------------------------------------------------------- URI errors

CURIError::CURIError(String const& text, TConstOptArg<IURI> uri) : CError(nil, nil) {
    if (!text->isNull()) {
        String replacement = uri.get() ? nativePath(*uri.get()) : String("<uri unknown>");
        m_text = text.cloneReplace(String("%URI%"), replacement);
    }
    if (uri.get()) m_uri = uri.get()->clone();
}

CURIError::CURIError(CURIError const& other) : CError(other), m_uri(other.m_uri) {}

CURIError::~CURIError() {}

PT<CException> CURIError::cloneException() const {
    return newObj<CURIError>(*this);
}

PT<IURI> CURIError::getURIImpl() const {
    return PT<IURI>(m_uri);
}

CFileError::CFileError(String const& text, TConstOptArg<IURI> uri) : CURIError(text, uri) {}

PT<CException> CFileError::cloneException() const {
    return newObj<CFileError>(*this);
}

CFileNotFoundError::CFileNotFoundError() : CFileError(fileNotFoundGeneralText(), nil) {}

CFileNotFoundError::CFileNotFoundError(IURI const& uri) : CFileError(nil, &uri) {
    String path = nativePath(uri);
    m_text = localized("zuvo.CFileNotFoundError.Desc", L"The file '%FILE%' was not found.")
                 .cloneReplace(String("%FILE%"), path);
}

PT<CException> CFileNotFoundError::cloneException() const {
    return newObj<CFileNotFoundError>(*this);
}

CFileFormatNotSupportedError::CFileFormatNotSupportedError(TConstOptArg<IURI> uri)
    : CFileError(nil, uri) {
    if (uri.get()) {
        String path = nativePath(*uri.get());
        m_text = localized("zuvo.CFileFormatNotSupportedError.Desc",
                           L"The format of file '%FILE%' is not supported.")
                     .cloneReplace(String("%FILE%"), path);
    } else {
        m_text = localized("zuvo.CFileFormatNotSupportedError.Desc.FileUnknown",
                           L"The file format is not supported.");
    }
}

PT<CException> CFileFormatNotSupportedError::cloneException() const {
    return newObj<CFileFormatNotSupportedError>(*this);
}

CFileCorruptedError::CFileCorruptedError(TConstOptArg<IURI> uri) : CFileError(nil, uri) {
    if (uri.get()) {
        String path = nativePath(*uri.get());
        m_text = localized("zuvo.CFileCorruptedError.Desc", L"The file '%FILE%' is corrupted.")
                     .cloneReplace(String("%FILE%"), path);
    } else {
        m_text = localized("zuvo.CFileCorruptedError.Desc.FileUnknown", L"The file is corrupted.");
    }
}

PT<CException> CFileCorruptedError::cloneException() const {
    return newObj<CFileCorruptedError>(*this);
}

CStreamError::CStreamError(String const& text, TConstOptArg<IURI> uri) : CURIError(text, uri) {}

PT<CException> CStreamError::cloneException() const {
    return newObj<CStreamError>(*this);
}

// The URI's text goes in as it is: it is not scanned for placeholders.
CEndOfStreamError::CEndOfStreamError(TConstOptArg<IURI> const& uri) : CStreamError(nil, uri) {
    if (uri.get()) {
        m_text = concat({String("Unexpected end of data stream (uri: '"), uri.get()->toString(),
                         String("').")});
    } else {
        m_text = String("Unexpected end of data stream.");
    }
}

PT<CException> CEndOfStreamError::cloneException() const {
    return newObj<CEndOfStreamError>(*this);
}

CStreamClosedError::CStreamClosedError() : CStreamError(String("The stream has been closed."), nil) {}

CStreamClosedError::CStreamClosedError(IURI const& uri) : CStreamError(nil, &uri) {
    m_text = concat({String("The stream has been closed (uri: '"), uri.toString(), String("').")});
}

PT<CException> CStreamClosedError::cloneException() const {
    return newObj<CStreamClosedError>(*this);
}

CURITypeNotSupportedError::CURITypeNotSupportedError(TConstOptArg<IURI> uri) : CURIError(nil, uri) {
    if (uri.get()) {
        m_text = localized("zuvo.CURITypeNotSupportedError.Desc",
                           L"This type of URI ('%URI%') is not supported.")
                     .cloneReplace(String("%URI%"), uri.get()->toString());
    } else {
        m_text = localized("zuvo.CURITypeNotSupportedError.GeneralDesc", L"This type URI is not supported.");
    }
}

PT<CException> CURITypeNotSupportedError::cloneException() const {
    return newObj<CURITypeNotSupportedError>(*this);
}

// ---------------------------------------------------------------- other errors

CParseError::CParseError(String const& text) : CError(text, String("Parse error")) {}

PT<CException> CParseError::cloneException() const {
    return newObj<CParseError>(*this);
}

CNoSuchObjectError::CNoSuchObjectError(String const& text) : CError(noSuchObjectText(text), nil) {}

PT<CException> CNoSuchObjectError::cloneException() const {
    return newObj<CNoSuchObjectError>(*this);
}

CInvalidVolumeIDError::CInvalidVolumeIDError(String const& volumeID)
    : CError(concat({String("Invalid volume id: "), volumeID}), String("Invalid Volume ID Error")) {}

PT<CException> CInvalidVolumeIDError::cloneException() const {
    return newObj<CInvalidVolumeIDError>(*this);
}

} // namespace zuvo
