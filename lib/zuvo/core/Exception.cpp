#include "zuvo/core/Exception.h"

#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "zuvo/core/Global.h"
#include "zuvo/core/ThreadLocalStorage.h"

namespace zuvo {

namespace {

// Id of the system code-page encoding ("CodePage").
const int CodePageEncodingID = 0x47504443;

String appendedText(String const& head, char const* tail) {
    return head->cloneAppend(tail);
}

// A thread's buffer for the converted texts of what().
class CWhatBuffer : public CObject {
public:
    std::vector<char> bytes;
};

// Bytes that the character 0 takes in the system code page.
int codePageTerminatorBytes() {
    char buffer[MB_LEN_MAX > 16 ? MB_LEN_MAX : 16];
    std::mbstate_t state = std::mbstate_t();
    size_t n = std::wcrtomb(buffer, L'\0', &state);
    return (n == static_cast<size_t>(-1) || n == 0) ? 1 : static_cast<int>(n);
}

} // namespace

// ---------------------------------------------------------------- the what-buffer slot

__attribute__((visibility("hidden"))) bool& _zuvo__CException__getWhatBufferStorageGuard() {
    static bool g_Guard = false;
    return g_Guard;
}

__attribute__((visibility("hidden"))) CThreadLocalStorage* _zuvo__CException__getWhatBufferStorage() {
    static TGlobalInstanceHolder<CThreadLocalStorage>& g_pStorage =
        *new TGlobalInstanceHolder<CThreadLocalStorage>();
    return requestGlobalInstance(g_pStorage, _zuvo__CException__getWhatBufferStorageGuard(),
                                 [] { return newObj<CThreadLocalStorage>(); })
        .get();
}

// ---------------------------------------------------------------- CException

CException::CException(String const& text, String const& type) : m_type(type), m_text(text) {}

CException::CException(CException const& other)
    : std::exception(other), CObject(other), m_type(other.m_type), m_text(other.m_text) {}

CException::~CException() {}

char const* CException::what() const noexcept {
    String converted;
    try {
        IString const* text = m_text.get();
        if (text->isNull()) return "";
        if (text->hasEncoding(CodePageEncodingID) && text->isZeroTerminated()) {
            return reinterpret_cast<char const*>(text->getData());
        }
        converted = toCPZ(m_text);
    } catch (...) {
        return "The text of the exception cannot be converted.";
    }
    char const* data = reinterpret_cast<char const*>(converted->getData());
    size_t bytes = static_cast<size_t>(converted->getDataBytes());
    size_t terminator = static_cast<size_t>(codePageTerminatorBytes());
    try {
        CThreadLocalStorage* slot = _zuvo__CException__getWhatBufferStorage();
        CWhatBuffer* buffer = dynamic_cast<CWhatBuffer*>(slot->getObject());
        if (!buffer) {
            P<CWhatBuffer> created = newObj<CWhatBuffer>();
            slot->setObject(created);
            buffer = created;
        }
        buffer->bytes.assign(data, data + bytes);
        buffer->bytes.insert(buffer->bytes.end(), terminator, '\0');
        return buffer->bytes.data();
    } catch (...) {
        // The slot is gone (at exit) or memory ran out: a plain per-thread buffer.
    }
    try {
        thread_local std::string t_fallback;
        t_fallback.assign(data, bytes);
        return t_fallback.c_str();
    } catch (...) {
        return "The text of the exception cannot be converted.";
    }
}

String CException::getType() const {
    return m_type;
}

String CException::getText() const {
    return m_text;
}

PT<CException> CException::cloneException() const {
    return newObj<CException>(*this);
}

// ---------------------------------------------------------------- CError

namespace {
String orDefault(String const& text, wchar_t const* fallback) {
    return text->isNull() ? String(fallback) : text;
}
} // namespace

CError::CError(String const& text, String const& type)
    : CException(orDefault(text, L"Unspecified error"), orDefault(type, L"Error")) {}

PT<CException> CError::cloneException() const {
    return newObj<CError>(*this);
}

// ---------------------------------------------------------------- CObjectError

CObjectError::CObjectError(IBase const* object, std::type_info const* type, String const& text)
    : CError(String(), String(L"Object error")),
      m_object(object),
      m_objectType(type ? type : (object ? &typeid(*object) : nullptr)) {
    String description = getObjectDescription(String(L"unknown object"));
    if (text->isNull()) {
        m_text = description;
    } else {
        m_text = text.cloneReplace(String("%OBJECTDESC%"), description);
    }
}

PT<CException> CObjectError::cloneException() const {
    return newObj<CObjectError>(*this);
}

String CObjectError::getObjectDescription(String const& fallback) const {
    if (m_object) return m_object->toString()->clonePrepend("object: ");
    if (m_objectType) return String(m_objectType->name())->clonePrepend("object class: ");
    return fallback;
}

// ---------------------------------------------------------------- CCastError

namespace {
String castErrorText(IBase const* object, std::type_info const& type) {
    String text = appendedText(String(L"Error casting a '"), object ? typeid(*object).name() : "null");
    text = appendedText(text, "' object to '");
    text = appendedText(text, type.name());
    return appendedText(text, "'.");
}
} // namespace

CCastError::CCastError(IBase const* object, std::type_info const& type)
    : CObjectError(object, nullptr, castErrorText(object, type)) {
    m_type = String(L"Cast error");
}

PT<CException> CCastError::cloneException() const {
    return newObj<CCastError>(*this);
}

void throwCastError(IBase const* object, std::type_info const& type) {
    throw CCastError(object, type);
}

// ---------------------------------------------------------------- CMethodNotImplementedError

CMethodNotImplementedError::CMethodNotImplementedError(String const& method, IBase const* object,
                                                       std::type_info const* type)
    : CObjectError(object, type, nil), m_method(method) {
    String text = getObjectDescription(String())->clonePrepend(L"Method not implemented (");
    text = appendedText(text, "): ");
    if (method->getLength() > 0) {
        text = text->cloneAppend(*method);
        text = appendedText(text, ".");
    } else {
        text = appendedText(text, "unspecified method.");
    }
    m_text = text;
}

PT<CException> CMethodNotImplementedError::cloneException() const {
    return newObj<CMethodNotImplementedError>(*this);
}

} // namespace zuvo
