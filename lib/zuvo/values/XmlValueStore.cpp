#include "zuvo/values/XmlValueStore.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <strings.h>
#include <vector>

#include <tinyxml.h>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/services/DebugOutput.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/io/SafeFile.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/values/XmlParseLock.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/services/System.h"
#include "zuvo/text/Values.h"

namespace zuvo {

namespace {

// Why the check refused a text that parses, to follow the parse error's
// message; empty for the other refusals.
std::string refusal(XmlTextFault fault) {
    if (fault != XmlTextFault::TooManyNodes) return std::string();
    return " It holds more than " + std::to_string(XmlValueStoreLimits.maxNodes) + " elements, attributes and texts.";
}

std::string encodedBytesOf(String const& encoded) {
    return std::string(reinterpret_cast<char const*>(encoded->getData()),
                       static_cast<size_t>(encoded->getDataBytes()));
}

// The text as UTF-8; null gives the empty text.
std::string utf8BytesOf(String const& text) {
    if (text->isNull()) return std::string();
    return encodedBytesOf(toUTF8N(text));
}

std::string codePageBytesOf(String const& text) {
    if (text->isNull()) return std::string();
    return encodedBytesOf(toCPN(text));
}

// Whether decode() reads the text as UTF-8 throughout, so that writing its
// characters as UTF-8 again gives the same bytes; `length` receives the byte count.
bool isPlainUtf8(char const* text, size_t& length) {
    unsigned char const* p = reinterpret_cast<unsigned char const*>(text);
    unsigned char const* start = p;
    for (;;) {
        unsigned int c = *p;
        if (c == 0) break;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned int code;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        unsigned int min = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += extra + 1;
    }
    length = static_cast<size_t>(p - start);
    return true;
}

bool isPlainUtf8(char const* text) {
    size_t length;
    return isPlainUtf8(text, length);
}

// Bytes read as UTF-8; a byte that starts no valid sequence is a Latin-1
// character of its own, so older files still load.
String decode(char const* text) {
    if (!text) return String("");
    size_t length = 0;
    if (isPlainUtf8(text, length)) {
        return toUTF8StringObject(reinterpret_cast<unsigned char const*>(text), static_cast<int>(length));
    }
    unsigned char const* p = reinterpret_cast<unsigned char const*>(text);
    std::wstring out;
    while (*p) {
        unsigned int c = *p;
        int extra = 0;
        unsigned int min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        }
        unsigned int code = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        int i = 1;
        for (; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) break;
            code = (code << 6) | (p[i] & 0x3F);
        }
        bool valid = extra > 0 && i > extra && code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            out.push_back(static_cast<wchar_t>(code));
            p += extra + 1;
        } else {
            out.push_back(static_cast<wchar_t>(c));
            ++p;
        }
    }
    return toStringObject(out.c_str(), -1);
}

// "%g" with "." as the decimal point, whatever the locale.
String formatDouble(double value) {
    char buffer[64];
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (c) {
        locale_t previous = uselocale(c);
        std::snprintf(buffer, sizeof(buffer), "%g", value);
        uselocale(previous);
        freelocale(c);
    } else {
        std::snprintf(buffer, sizeof(buffer), "%g", value);
        std::string text(buffer);
        std::string point = std::localeconv()->decimal_point;
        size_t at = point.empty() ? std::string::npos : text.find(point);
        if (at != std::string::npos) text.replace(at, point.size(), ".");
        std::snprintf(buffer, sizeof(buffer), "%s", text.c_str());
    }
    return toStringObject(buffer, -1);
}

bool isNameStart(unsigned int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool isNameChar(unsigned int c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// Whether TinyXML (and any XML reader) takes the text as a name.
bool isXmlName(String const& name) {
    int length = name->getLength();
    if (length == 0 || !isNameStart(name->getCharAt(0))) return false;
    for (int i = 1; i < length; ++i) {
        if (!isNameChar(name->getCharAt(i))) return false;
    }
    return true;
}

// Names are compared as UTF-8 bytes: the document holds UTF-8 throughout (see
// toUtf8), so equal bytes are equal characters, and no string object is made
// per name looked at. Names often differ only at their ends ("setting12").
bool sameName(std::string const& name, std::string const& wanted) {
    return name.size() == wanted.size() && (wanted.empty() || name.back() == wanted.back()) && name == wanted;
}

unsigned int codeOf(unsigned int c) {
    return c;
}

unsigned int codeOf(char c) {
    return static_cast<unsigned char>(c);
}

template <class Text> bool hasTokenAt(Text const& text, size_t at, char const* token) {
    for (size_t i = 0; token[i]; ++i) {
        if (at + i >= text.size() || codeOf(text[at + i]) != static_cast<unsigned char>(token[i])) return false;
    }
    return true;
}

bool takesPrefix(unsigned int first) {
    return first == '-' || (first >= '0' && first <= '9');
}

// One pass from the start: "__L__" goes in front of a '-' or a digit, the
// only place where escaping puts it; "__32__" is a blank, "__95__" a "_".
// Works on characters and on UTF-8 bytes alike (the escapes are ASCII);
// false when the text holds no escape.
template <class Text> bool unescapeInto(Text const& text, Text& result) {
    result.clear();
    size_t i = 0;
    bool changed = false;
    if (text.size() > 5 && hasTokenAt(text, 0, "__L__") && takesPrefix(codeOf(text[5]))) {
        i = 5;
        changed = true;
    }
    while (i < text.size()) {
        if (hasTokenAt(text, i, "__32__")) {
            result.push_back(' ');
            i += 6;
            changed = true;
        } else if (hasTokenAt(text, i, "__95__")) {
            result.push_back('_');
            i += 6;
            changed = true;
        } else {
            result.push_back(text[i++]);
        }
    }
    return changed;
}

// Whether a name of the file (UTF-8) is listed as `plain`. Each escape is
// five characters longer than what it stands for.
bool listedAs(std::string const& stored, std::string const& plain, std::string& scratch) {
    if (stored.size() < plain.size() || (stored.size() - plain.size()) % 5 != 0) return false;
    if (stored.find("__") == std::string::npos) return stored == plain;
    unescapeInto(stored, scratch);
    return scratch == plain;
}

// The first attribute of the escaped name; else, for a file the store did
// not write, the first whose name is listed as the name, so that every
// listed name is found.
TiXmlAttribute* findAttribute(TiXmlElement* element, String const& name, String const& escaped) {
    std::string const wanted = utf8BytesOf(escaped);
    for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        if (sameName(a->NameTStr(), wanted)) return a;
    }
    std::string const plain = utf8BytesOf(name);
    std::string scratch;
    for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        if (listedAs(a->NameTStr(), plain, scratch)) return a;
    }
    return nullptr;
}

// The same for child elements.
TiXmlElement* findChild(TiXmlElement* element, String const& name, String const& escaped) {
    std::string const wanted = utf8BytesOf(escaped);
    for (TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (sameName(e->ValueTStr(), wanted)) return e;
    }
    std::string const plain = utf8BytesOf(name);
    std::string scratch;
    for (TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (listedAs(e->ValueTStr(), plain, scratch)) return e;
    }
    return nullptr;
}

// Rewrites every text of the node and below as UTF-8 (Latin-1 where it was no
// UTF-8), so that what is saved again is UTF-8 throughout. Text that is UTF-8
// already stays as it is.
void toUtf8(TiXmlNode* node) {
    auto fix = [](char const* text) -> std::string { return utf8BytesOf(decode(text)); };
    if (node->Type() != TiXmlNode::TINYXML_DOCUMENT && !isPlainUtf8(node->Value())) {
        node->SetValue(fix(node->Value()).c_str());
    }
    if (TiXmlElement* element = node->ToElement()) {
        for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            if (!isPlainUtf8(a->Name())) a->SetName(fix(a->Name()).c_str());
            if (!isPlainUtf8(a->Value())) a->SetValue(fix(a->Value()).c_str());
        }
    }
    for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) toUtf8(child);
}

// Declarations as this writer writes the file: XML 1.0 in UTF-8, whatever a
// loaded file said; a valid standalone flag stays. A declaration that says
// so already is kept as it is.
void fixDeclarations(TiXmlDocument* document) {
    for (TiXmlNode* node = document->FirstChild(); node; node = node->NextSibling()) {
        TiXmlDeclaration* declaration = node->ToDeclaration();
        if (!declaration) continue;
        std::string const encoding = declaration->Encoding();
        std::string const standalone = declaration->Standalone();
        bool const utf8Declared = encoding.empty() || strcasecmp(encoding.c_str(), "UTF-8") == 0;
        bool const validStandalone = standalone.empty() || standalone == "yes" || standalone == "no";
        if (std::strcmp(declaration->Version(), "1.0") == 0 && utf8Declared && validStandalone) continue;
        *declaration = TiXmlDeclaration("1.0", "UTF-8", validStandalone ? standalone.c_str() : "");
    }
}

bool isAtOrBelow(TiXmlNode const* node, TiXmlNode const* top) {
    for (; node; node = node->Parent()) {
        if (node == top) return true;
    }
    return false;
}

void debugOutput(std::string const& text) {
    try {
        IDebugOutputManager::getGlobalInstance()->outputDebug(decode(text.c_str()));
    } catch (...) {
        // Nothing more can be done about a report that cannot be written.
    }
}

// Failed saves go to the debug output and to the log manager, where the
// program's log is. A save runs under the file lock, and no log is called
// under it: the reports wait until the thread's outermost store operation
// has let the lock go.
thread_local std::vector<std::string> t_pendingReports;
thread_local int t_operationDepth = 0;

void flushReports() {
    std::vector<std::string> reports;
    reports.swap(t_pendingReports);
    for (std::string const& text : reports) {
        debugOutput(text);
        try {
            ILogManager::getGlobalInstance()->logError(String("zuvo"), decode(text.c_str()));
        } catch (...) {
            // A log that cannot take the report (or calls back in) loses it.
        }
    }
}

void reportSaveFailure(std::string const& text) {
    t_pendingReports.push_back(text);
    if (t_operationDepth == 0) flushReports();
}

// Declared before the lock of an operation that may save, so that it ends
// after the lock is released.
class COperationReports {
public:
    COperationReports() { ++t_operationDepth; }
    ~COperationReports() {
        if (--t_operationDepth == 0 && !t_pendingReports.empty()) flushReports();
    }
    COperationReports(COperationReports const&) = delete;
    COperationReports& operator=(COperationReports const&) = delete;
};

} // namespace

// ---------------------------------------------------------------- construction

CXmlValueStore::CXmlValueStore(CURI const& uri, int /*flags*/)
    : m_document(nullptr), m_ownedDocument(nullptr), m_element(nullptr), m_uri(uri), m_dirty(false) {
    m_document = m_ownedDocument = new TiXmlDocument();
    {
        std::lock_guard<std::recursive_mutex> parseLock(getXmlParseLock());
        TiXmlBase::SetCondenseWhiteSpace(true);
    }
    try {
        reload();
    } catch (...) {
        delete m_ownedDocument;
        throw;
    }
}

CXmlValueStore::CXmlValueStore(CXmlValueStore* parent, TiXmlDocument* document, TiXmlElement* element)
    : m_document(document), m_ownedDocument(nullptr), m_element(element), m_parent(parent), m_dirty(false) {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    root()->m_subStores.push_back(this);
}

CXmlValueStore::~CXmlValueStore() {
    if (m_parent) {
        std::lock_guard<std::recursive_mutex> lock(fileLock());
        std::vector<CXmlValueStore*>& list = root()->m_subStores;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == this) {
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
        }
    }
    delete m_ownedDocument;
}

CXmlValueStore* CXmlValueStore::root() {
    CXmlValueStore* store = this;
    while (store->m_parent) store = store->m_parent.get();
    return store;
}

std::recursive_mutex& CXmlValueStore::fileLock() const {
    CXmlValueStore const* store = this;
    while (store->m_parent) store = store->m_parent.get();
    return store->m_fileLock;
}

TiXmlElement* CXmlValueStore::element() const {
    if (!m_element) {
        throw CInvalidObjectStateError(String("the store's element was deleted or its file reloaded"), nullptr,
                                       &typeid(CXmlValueStore));
    }
    return m_element;
}

void CXmlValueStore::discardSubStores(TiXmlElement const* top) {
    for (CXmlValueStore* store : root()->m_subStores) {
        if (!top || isAtOrBelow(store->m_element, top)) store->m_element = nullptr;
    }
}

// ---------------------------------------------------------------- names

namespace {

std::vector<unsigned int> charsOf(IString const& text) {
    std::vector<unsigned int> chars;
    IString__Pos pos = IString::PosStart;
    for (int i = 0, n = text.getLength(); i < n; ++i) chars.push_back(text.nextChar(pos));
    return chars;
}

void addToken(std::vector<unsigned int>& chars, char const* token) {
    for (; *token; ++token) chars.push_back(static_cast<unsigned char>(*token));
}

} // namespace

String CXmlValueStore::escapeXmlName(String const& name) {
    if (name->isNull()) return name;
    String escaped = name;
    bool const prefixed = name->getLength() > 0 && (name->getCharAt(0) == '-' ||
                                                    (name->getCharAt(0) >= '0' && name->getCharAt(0) <= '9'));
    if (prefixed) escaped = String(name->clonePrepend("__L__"));
    escaped = escaped.cloneReplace(" ", "__32__");
    if (unescapeXmlName(escaped)->equals(*name, 0, -1)) return escaped;
    // The name holds what reads back as an escape: every "_" next to another
    // one is written "__95__" as well. Names that read back as they are keep
    // the form above, which files hold already.
    std::vector<unsigned int> const chars = charsOf(*name);
    std::vector<unsigned int> result;
    if (prefixed) addToken(result, "__L__");
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == ' ') {
            addToken(result, "__32__");
        } else if (chars[i] == '_' &&
                   ((i > 0 && chars[i - 1] == '_') || (i + 1 < chars.size() && chars[i + 1] == '_'))) {
            addToken(result, "__95__");
        } else {
            result.push_back(chars[i]);
        }
    }
    return toUTF32StringObject(result.data(), static_cast<int>(result.size()));
}

String CXmlValueStore::unescapeXmlName(String const& name) {
    if (name->isNull()) return name;
    std::vector<unsigned int> result;
    if (!unescapeInto(charsOf(*name), result)) return name;
    return toUTF32StringObject(result.data(), static_cast<int>(result.size()));
}

String CXmlValueStore::checkedName(String const& name, char const* method, bool forChange) const {
    if (name->isNull()) {
        throw CInvalidArgError(String("name (null)"), String(method), nullptr, &typeid(CXmlValueStore));
    }
    String escaped = escapeXmlName(name);
    if (forChange && !isXmlName(escaped)) {
        String argument = String(name->clonePrepend("name '"))->cloneAppend("' (not an XML name)");
        throw CInvalidArgError(argument, String(method), nullptr, &typeid(CXmlValueStore));
    }
    return escaped;
}

// ---------------------------------------------------------------- values

void CXmlValueStore::storeString(String const& name, String const& value) {
    COperationReports reports;
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    String escaped = checkedName(name, "storeString", true);
    std::string text = utf8BytesOf(value);
    if (TiXmlAttribute* attribute = findAttribute(own, name, escaped)) {
        attribute->SetValue(text.c_str());
    } else {
        own->SetAttribute(utf8BytesOf(escaped).c_str(), text.c_str());
    }
    recordChange();
}

void CXmlValueStore::storeInt(String const& name, int value) {
    storeString(name, CInt::toString(value));
}

void CXmlValueStore::storeInt64(String const& name, long long value) {
    storeString(name, CInt64::toString(value));
}

void CXmlValueStore::storeBool(String const& name, bool value) {
    storeString(name, String(value ? "true" : "false"));
}

void CXmlValueStore::storeDouble(String const& name, double value) {
    storeString(name, formatDouble(value));
}

void CXmlValueStore::storeBinary(String const&, unsigned char const*, int) {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

void CXmlValueStore::storeBinary(String const&, IMemoryBlock const&) {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

String CXmlValueStore::loadString(String const& name, String const& def, bool* found) {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    String escaped = checkedName(name, "loadString", false);
    TiXmlAttribute* attribute = findAttribute(own, name, escaped);
    if (found) *found = attribute != nullptr;
    return attribute ? decode(attribute->Value()) : def;
}

int CXmlValueStore::loadInt(String const& name, int def, bool* found) {
    return CInt::parse(loadString(name, CInt::toString(def), found), 10);
}

long long CXmlValueStore::loadInt64(String const& name, long long def, bool* found) {
    return CInt64::parse(loadString(name, CInt64::toString(def), found), 10);
}

bool CXmlValueStore::loadBool(String const& name, bool def, bool* found) {
    String text = loadString(name, String(def ? "true" : "false"), found);
    return text->equals("true", 0, -1);
}

double CXmlValueStore::loadDouble(String const& name, double def, bool* found) {
    return CDouble::parse(loadString(name, formatDouble(def), found));
}

PT<IMemoryBlock> CXmlValueStore::loadBinary(String const&, IMemoryBlock*, bool*) {
    throw CMethodNotImplementedError(String(""), nullptr, nullptr);
}

// ---------------------------------------------------------------- sub-stores

PT<IValueStore> CXmlValueStore::openSubStore(String const& name, int flags) {
    COperationReports reports;
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    bool create = (flags & 2) != 0;
    String escaped = checkedName(name, "openSubStore", create);
    TiXmlElement* child = findChild(own, name, escaped);
    if (!child) {
        if (!create) return nullptr;
        child = own->LinkEndChild(new TiXmlElement(utf8BytesOf(escaped).c_str()))->ToElement();
        recordChange();
    }
    return newObj<CXmlValueStore>(this, m_document, child);
}

bool CXmlValueStore::valueExists(String const& name) {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    return findAttribute(own, name, checkedName(name, "valueExists", false)) != nullptr;
}

bool CXmlValueStore::subStoreExists(String const& name) {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    return findChild(own, name, checkedName(name, "subStoreExists", false)) != nullptr;
}

void CXmlValueStore::deleteValue(String const& name) {
    COperationReports reports;
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    String escaped = checkedName(name, "deleteValue", true);
    if (TiXmlAttribute* attribute = findAttribute(own, name, escaped)) {
        std::string exact = attribute->Name();
        own->RemoveAttribute(exact.c_str());
    }
    recordChange();
}

void CXmlValueStore::deleteSubStore(String const& name) {
    COperationReports reports;
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    String escaped = checkedName(name, "deleteSubStore", true);
    TiXmlElement* child = findChild(own, name, escaped);
    if (!child) return;
    discardSubStores(child);
    own->RemoveChild(child);
    recordChange();
}

PT<IConstEnum> CXmlValueStore::getValueNameEnum() {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    P<CConstArray> names = newObj<CConstArray>();
    for (TiXmlAttribute* a = own->FirstAttribute(); a; a = a->Next()) {
        String name = unescapeXmlName(decode(a->Name()));
        names->add(name.get());
    }
    return names->getConstElementEnum();
}

PT<IConstEnum> CXmlValueStore::getSubStoreNameEnum() {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    TiXmlElement* own = element();
    P<CConstArray> names = newObj<CConstArray>();
    for (TiXmlElement* e = own->FirstChildElement(); e; e = e->NextSiblingElement()) {
        String name = unescapeXmlName(decode(e->Value()));
        names->add(name.get());
    }
    return names->getConstElementEnum();
}

// ---------------------------------------------------------------- the file

void CXmlValueStore::setDirty(bool dirty) {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    for (CXmlValueStore* store = this; store; store = store->m_parent.get()) store->m_dirty = dirty;
}

void CXmlValueStore::recordChange() {
    setDirty(true);
    flushChanges();
}

void CXmlValueStore::flushChanges() {
    COperationReports reports;
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    if (m_parent) {
        m_parent->flushChanges();
        return;
    }
    if (!m_dirty) return;
    if (m_uri.isEmpty()) throw CException(String("CXmlValueStore.flushChanges: No URI given"), String(nil));
    // A failed save is reported, not thrown: the change stays in memory and the
    // next change or flush tries again.
    save();
}

bool CXmlValueStore::save() {
    std::string const path = codePageBytesOf(ISystem::getGlobalInstance()->uriToNativePath(m_uri, false));
    if (path.empty()) {
        reportSaveFailure("CXmlValueStore: no local file for '" + utf8BytesOf(m_uri.toString()) + "'; changes not saved");
        return false;
    }
    // The document's text first, so that a failed write stops the save at once.
    fixDeclarations(m_document);
    std::string text;
    {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* memory = ::open_memstream(&buffer, &size);
        if (!memory) {
            reportSaveFailure("CXmlValueStore: cannot save '" + path + "': " + std::strerror(errno));
            return false;
        }
        bool const printed = m_document->SaveFile(memory);
        bool const closed = std::fclose(memory) == 0;
        if (printed && closed && buffer) text.assign(buffer, size);
        std::free(buffer);
        if (!printed || !closed) {
            reportSaveFailure("CXmlValueStore: cannot save '" + path + "': the document could not be written");
            return false;
        }
    }
    int const error =
        replaceFile(path, [&text](int fd) { return writeAllBytes(fd, text.data(), text.size()); });
    if (error != 0) reportSaveFailure("CXmlValueStore: cannot save '" + path + "': " + std::strerror(error));
    return error == 0;
}

void CXmlValueStore::reload() {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    // A sub-store has no file; a root store without URI still needs its element.
    if (m_parent) return;
    if (!m_uri.isEmpty()) {
        // Temporaries of saves that an earlier run did not finish go now.
        try {
            std::string const path = codePageBytesOf(ISystem::getGlobalInstance()->uriToNativePath(m_uri, false));
            if (!path.empty()) removeStaleTemporaries(path);
        } catch (CException const&) {
            // No local file: nothing to tidy.
        }
    }
    if (!m_uri.isEmpty() && ISystem::getGlobalInstance()->fileExists(m_uri)) {
        // Parsed first: a file that cannot be read leaves the document as it is.
        TiXmlDocument* document = loadDocument(m_uri);
        discardSubStores(nullptr);
        delete m_ownedDocument;
        m_document = m_ownedDocument = document;
    }
    if (!m_document->FirstChildElement()) m_document->LinkEndChild(new TiXmlElement("value-store"));
    m_element = m_document->FirstChildElement();
}

void CXmlValueStore::setURI(CURI const& uri) {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    if (m_parent) {
        throw CInvalidObjectStateError(String("a sub-store has no file of its own"), nullptr,
                                       &typeid(CXmlValueStore));
    }
    m_uri = uri;
}

CURI CXmlValueStore::getURI() const {
    std::lock_guard<std::recursive_mutex> lock(fileLock());
    return m_uri;
}

TiXmlDocument* CXmlValueStore::loadDocument(IURI const& uri) {
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    long long length = stream->getLength();
    if (length < 0 || static_cast<unsigned long long>(length) > DefaultXmlLimits.maxBytes) {
        throw CFileCorruptedError(&uri);
    }
    std::string buffer(static_cast<size_t>(length), '\0');
    if (length > 0) stream->read(&buffer[0], static_cast<int>(length));
    stream->close();

    // A file beyond what settings hold never reaches TinyXML.
    CTinyXmlText const xml(buffer.data(), buffer.size(), XmlReader::TinyXmlUnknown, XmlValueStoreLimits);
    buffer = std::string();
    int line = 0;
    if (xml.isReadable()) {
        TiXmlDocument* document = new TiXmlDocument();
        {
            std::lock_guard<std::recursive_mutex> parseLock(getXmlParseLock());
            TiXmlBase::SetCondenseWhiteSpace(true);
            document->Parse(xml.getText(), nullptr, TIXML_ENCODING_UNKNOWN);
        }
        if (!document->Error()) {
            toUtf8(document);
            return document;
        }
        line = document->ErrorRow();
        delete document;
    }
    String message = IStringLocalizer::getGlobalInstance()->getLocalString(
        String("zuvo.gui.CGUIBuilder.XMLParseError"), String("XML Parse Error in file '%FILE%', line %LINE%."));
    String lineText = line > 0 ? CInt::toString(line) : String("?");
    message = message.cloneReplace(String("%LINE%"), lineText);
    message = message.cloneReplace(String("%FILE%"), uri.getFilename());
    std::string const why = refusal(xml.getFault());
    if (!why.empty()) message = String(message->cloneAppend(why.c_str()));
    throw CParseError(message);
}

// ---------------------------------------------------------------- factory

PT<IValueStore> CXmlValueStoreFactory::openValueStore(IURI const& uri, int flags) {
    if (!uri.hasScheme(String("file"))) return nullptr;
    if (!uri.hasFileExtension(String(".xml"))) return nullptr;
    return newObj<CXmlValueStore>(CURI(uri), flags);
}

} // namespace zuvo
