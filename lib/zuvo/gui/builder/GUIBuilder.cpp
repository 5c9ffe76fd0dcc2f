// The GUI builder's documents: reading, caching, includes, normalisation,
// attribute values and the build by id.
#include "zuvo/gui/builder/GUIBuilder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include <tinyxml.h>

#include "zuvo/containers/Array.h"
#include "zuvo/core/Enum.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/text/Values.h"
#include "zuvo/containers/WArray.h"
#include "zuvo/gui/builder/GUIBuilderText.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/values/XmlParseLock.h"
#include "zuvo/text/XmlText.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {

namespace builder_text {

// Placeholders such as %LINE% are filled in by the callers after the lookup, so a translation may
// put them anywhere in its text.
String local(char const* key, char const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

String fromUTF8(char const* text) {
    return toUTF8StringObject(reinterpret_cast<unsigned char const*>(text), -1);
}

// A null string and an empty one both come out as an empty std::string; the difference is lost
// here.
std::string utf8(String const& text) {
    if (text->isNull()) return std::string();
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// Rows count from 1. A row of 0 or less means an unknown position, which is also what elementLine
// passes without an element.
String lineText(int row) {
    if (row <= 0) return String("?");
    std::string digits = std::to_string(row);
    return toStringObject(digits.c_str(), -1);
}

// TinyXML keeps the name of a document as its value. getDocument stores the cache key there, so
// for files read by the builder this is the URI text.
String documentName(TiXmlDocument const* document) {
    if (!document) return String("");
    return fromUTF8(document->Value());
}

String elementLine(TiXmlElement const* element) {
    return lineText(element ? element->Row() : 0);
}

} // namespace builder_text

using namespace builder_text;

namespace {

// The largest document file read; larger ones are refused before any buffer is made.
constexpr long long MaxDocumentBytes = 16LL * 1024 * 1024;

CParseError xmlParseError(String const& file, int row) {
    String text = local("zuvo.gui.CGUIBuilder.XMLParseError", "XML Parse Error in file '%FILE%', line %LINE%.");
    text = text.cloneReplace(String("%LINE%"), lineText(row));
    // The file name goes in last, so a "%LINE%" inside it is not replaced.
    text = text.cloneReplace(String("%FILE%"), file->isNull() ? String("") : file);
    return CParseError(text);
}

// "Error parsing GUI file (file '%FILE%', line %LINE%). " and the rest.
CParseError guiFileError(TiXmlElement const* element, char const* key, char const* defaultText,
                         char const* variable = nullptr, String const& value = nil) {
    String text = local(key, defaultText);
    text = text.cloneReplace(String("%LINE%"), elementLine(element));
    text = text.cloneReplace(String("%FILE%"), documentName(element ? element->GetDocument() : nullptr));
    // Comes after the line and the file, so a value taken from the document that contains "%LINE%"
    // stays as written.
    if (variable) text = text.cloneReplace(String(variable), value);
    return CParseError(text);
}

// Decodes %XX escapes, so that a check sees what a file system would.
std::string unescapePercent(std::string const& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%2e%2e/a" becomes "../a"; a percent sign without two hex digits behind it is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Whether a URI text written in a document leaves the folder it is read
// against: a scheme, an authority, an absolute path or more ".." than folders.
bool leavesFolder(std::string const& raw) {
    std::string text = unescapePercent(raw);
    if (text.empty()) return false;
    if (text[0] == '/' || text[0] == '\\') return true;
    size_t const firstSlash = text.find_first_of("/\\");
    size_t const colon = text.find(':');
    // A colon ahead of the first slash ends a scheme or a drive letter, as in "x:a"; in "a/b:c" it
    // is part of a name.
    if (colon != std::string::npos && (firstSlash == std::string::npos || colon < firstSlash)) return true;
    // The number of folders entered so far. "a/../b" goes 1, 0, 1 and stays inside; "a/../../b"
    // goes 1, 0, -1 and is reported at once, whatever follows. Empty segments and "." do not
    // change it.
    int depth = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) end = text.size();
        std::string const segment = text.substr(start, end - start);
        if (segment == "..") {
            if (--depth < 0) return true;
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

// Removes the last entry of a list of loading documents when it goes out of scope.
class CLoadingEntry {
public:
    // The list works as a stack: the destructor drops the last entry without looking at its key.
    // Entries must therefore end in the reverse order of their making, as they do in nested
    // getDocument calls.
    CLoadingEntry(std::vector<std::string>& list, std::string const& key) : m_list(list) { m_list.push_back(key); }
    ~CLoadingEntry() { m_list.pop_back(); }
    CLoadingEntry(CLoadingEntry const&) = delete;
    CLoadingEntry& operator=(CLoadingEntry const&) = delete;

private:
    std::vector<std::string>& m_list;
};

} // namespace

// ------------------------------------------------------------ builder object

PT<IGUIBuilder> createGUIBuilder() {
    return PT<IGUIBuilder>(newObj<CGUIBuilder>());
}

CGUIBuilder::CGUIBuilder()
    : m_sizeLinks(newObj<CValueList>(false)),
      m_widthLinks(newObj<CValueList>(false)),
      m_heightLinks(newObj<CValueList>(false)),
      m_selectGroups(newObj<CValueList>(false)) {}

CGUIBuilder::~CGUIBuilder() {
    clear();
}

void CGUIBuilder::setBaseFolder(TConstOptArg<IURI> folder) {
    if (folder.get()) {
        // A clone, so that later changes to the caller's URI do not move the base folder.
        m_baseFolder = folder.get()->clone();
    } else {
        m_baseFolder = nullptr;
    }
}

PT<IURI> CGUIBuilder::getBaseFolder() const {
    return PT<IURI>(m_baseFolder.get());
}

// Trees read from files belong to m_cache and those handed over belong to m_owned, so each is
// deleted once. m_documents and m_handedOver only point to them and are just emptied. Element
// pointers obtained earlier are invalid afterwards.
void CGUIBuilder::clear() {
    TSimpleHashTable<String, TiXmlDocument*>::Walk walk(m_cache);
    while (walk.next()) delete walk.getValue();
    m_cache.removeAll();
    for (TiXmlDocument* document : m_owned) delete document;
    m_owned.clear();
    m_handedOver.clear();
    m_documents.clear();
}

PT<IURI> CGUIBuilder::makeAbsoluteURI(IURI const& uri) const {
    P<IURI> copy = uri.clone();
    // Without a base folder the copy is returned as it was given.
    if (m_baseFolder) copy->makeAbsolute(*m_baseFolder);
    return PT<IURI>(copy.get());
}

// Reads a file into a normalised tree and caches it under the URI text, so later calls with the
// same text share one tree. The cache owns the result; callers must not delete it.
TiXmlDocument* CGUIBuilder::getDocument(IURI const& uri) {
    String const key = uri.toASCIIString();
    if (TiXmlDocument** cached = m_cache.find(key)) return *cached;
    P<IURI> absolute = makeAbsoluteURI(uri);
    // Stays listed until this call ends, including the normalize call below. That call follows the
    // includes and comes back here for each new file, so m_loading holds the whole chain of files
    // being read, and handleInclude can find a cycle in it.
    CLoadingEntry loading(m_loading, utf8(absolute->toASCIIString()));

    std::vector<char> buffer;
    {
        P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(*absolute, IStreamFactory::InShareRead);
        long long const length = stream->getLength();
        // The upper bound also keeps the length within an int for the read below, and the lower
        // one keeps a negative length from turning into a huge buffer size.
        if (length < 0 || length > MaxDocumentBytes) throw CFileCorruptedError(absolute.get());
        buffer.resize(static_cast<size_t>(length) + 1);
        if (length > 0) stream->read(buffer.data(), static_cast<int>(length));
        stream->close();
        buffer[static_cast<size_t>(length)] = 0;
    }
    // A description nested too deeply never reaches TinyXML.
    CTinyXmlText const xml(buffer.data(), buffer.size(), XmlReader::TinyXmlUnknown);
    // Releases the raw bytes before the tree is built, which clear() would not do, as it keeps the
    // capacity. Only xml is used from here on.
    buffer = std::vector<char>();
    if (!xml.isReadable()) throw xmlParseError(uri.getFilename(), 0);
    // Named by its key, because handleInclude resolves the relative includes of this document
    // against that name and error texts quote it.
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument(utf8(key).c_str()));
    document->Parse(xml.getText(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document->Error() || !document->RootElement()) {
        throw xmlParseError(uri.getFilename(), document->Error() ? document->ErrorRow() : 0);
    }
    // Done before caching: if an include fails, the exception deletes this tree and no
    // half-prepared one stays in the cache. Included files that were read completely remain
    // cached.
    normalize(document->RootElement());
    TiXmlDocument* const kept = document.release();
    m_cache.set(key, kept);
    return kept;
}

// Changes names only, not values. Later lookups then need just one spelling: "BackColor" in a file
// is found as "backcolor".
void CGUIBuilder::convertAttributeNamesToLowerCase(TiXmlElement* element) {
    for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        std::string const name = attribute->Name();
        std::string const lower = utf8(fromUTF8(name.c_str())->toLower());
        if (lower != name) attribute->SetName(lower.c_str());
    }
}

// Goes down through the iterator, so the elements of included files are covered too. Running it
// again over such elements changes nothing, as their names are already in lower case.
void CGUIBuilder::normalize(TiXmlElement* element) {
    convertAttributeNamesToLowerCase(element);
    CXMLIterator children(this, element->FirstChildElement());
    while (TiXmlElement* child = children.next()) normalize(child);
}

// Keeps no result: walking is what resolves the includes, at every depth, so one that fails throws
// here, before the caller lists the document for buildComponent.
void CGUIBuilder::touchAllElements(TiXmlElement* first) {
    CXMLIterator walk(this, first);
    while (TiXmlElement* element = walk.next()) touchAllElements(element->FirstChildElement());
}

void CGUIBuilder::parseXMLFile(IURI const& uri) {
    P<IURI> absolute = makeAbsoluteURI(uri);
    TiXmlDocument* document = getDocument(*absolute);
    touchAllElements(document->RootElement());
    m_documents.push_back(document);
}

// Takes ownership of the document, even when it is then rejected with an exception. Null is
// ignored.
void CGUIBuilder::parseXMLDocument(TiXmlDocument* document) {
    if (!document) return;
    String name = documentName(document);
    addHandedOver(document, CURI(name).getFilename());
}

void CGUIBuilder::parseXMLString(String const& text) {
    // Frees the document if the text is unreadable or does not parse; otherwise addHandedOver
    // takes it over.
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument());
    std::string const bytes = utf8(text);
    CTinyXmlText const xml(bytes.data(), bytes.size(), XmlReader::TinyXmlUtf8);
    if (!xml.isReadable()) throw xmlParseError(String(""), 0);
    {
        std::lock_guard<std::recursive_mutex> lock(getXmlParseLock());
        // This TinyXML setting is static and so applies to the whole process, which is why it is
        // set and used under the lock. With false, runs of blanks in texts are kept.
        TiXmlBase::SetCondenseWhiteSpace(false);
        document->Parse(xml.getText(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (document->Error()) throw xmlParseError(String(""), document->ErrorRow());
    // The document stays unnamed, so its relative includes are resolved against the base folder
    // alone.
    addHandedOver(document.release(), String(""));
}

// Common end of parseXMLDocument and parseXMLString. The same document may be handed over again:
// it is then normalised and listed once more, but not owned a second time, so clear deletes it
// once.
void CGUIBuilder::addHandedOver(TiXmlDocument* document, String const& fileName) {
    bool const listed = m_handedOver.count(document) != 0;
    // Owns a new document until it reaches m_owned, so any exception before that deletes it. One
    // already listed has its owner and must survive a failure here.
    std::unique_ptr<TiXmlDocument> owner(listed ? nullptr : document);
    if (!document->RootElement()) throw xmlParseError(fileName, 0);
    // Must come before normalize, whose walk resolves includes: checkConfinedURI applies only to
    // documents found in this set.
    m_handedOver.insert(document);
    try {
        normalize(document->RootElement());
        touchAllElements(document->RootElement());
    } catch (...) {
        // The document is about to be deleted, and a later one could get the same address and be
        // taken for it.
        if (!listed) m_handedOver.erase(document);
        throw;
    }
    if (!listed) m_owned.push_back(owner.release());
    m_documents.push_back(document);
}

bool CGUIBuilder::isHandedOver(TiXmlDocument const* document) const {
    return document && m_handedOver.count(document) != 0;
}

// Applies to documents handed over as a tree or a string; for those read by getDocument it returns
// without looking at the URI. The test works on the text alone and opens no file.
void CGUIBuilder::checkConfinedURI(TiXmlElement* element, String const& uri) const {
    if (!isHandedOver(element->GetDocument())) return;
    if (!leavesFolder(utf8(uri))) return;
    CParseError const error =
        guiFileError(element, "zuvo.gui.CGUIBuilder.uriOutsideBase",
                     "Error parsing GUI file (file '%FILE%', line %LINE%). The URI '%URI%' leaves the layout folder.",
                     "%URI%", uri);
    // Thrown as a type of its own, so that a caller can tell it from other parse errors while a
    // handler for CParseError still catches it.
    throw CURIOutsideBaseError(error.getText());
}

CURIOutsideBaseError::CURIOutsideBaseError(String const& text) : CParseError(text) {}

// Copies with the derived type; a clone made as the base class would no longer be caught as
// CURIOutsideBaseError.
PT<CException> CURIOutsideBaseError::cloneException() const {
    return newObj<CURIOutsideBaseError>(*this);
}

// ------------------------------------------------------------ element iterator

CGUIBuilder::CXMLIterator::CXMLIterator(CGUIBuilder* builder, TiXmlElement* first)
    : m_builder(builder), m_atStart(true), m_current(first) {}

// The first call yields the starting element itself and later ones its siblings. Each step passes
// through handleInclude, so callers never see an include element, only what it stands for. After
// the end it keeps returning null.
TiXmlElement* CGUIBuilder::CXMLIterator::next() {
    if (!m_current) return nullptr;
    if (m_atStart) {
        m_atStart = false;
    } else {
        m_current = m_current->NextSiblingElement();
    }
    handleInclude();
    return m_current;
}

TiXmlElement* CGUIBuilder::CXMLIterator::next(char const* name) {
    for (;;) {
        TiXmlElement* element = next();
        if (!element || std::strcmp(element->Value(), name) == 0) return element;
    }
}

// Replaces an include by the children of the included root; the root itself is skipped. For A, an
// include of a file with B and C, then D, the iterator yields A, B, C, D. Included files may
// include others, and m_resume remembers where to go on in each.
void CGUIBuilder::CXMLIterator::handleInclude() {
    for (;;) {
        while (m_current && std::strcmp(m_current->Value(), "include") == 0) {
            TiXmlElement* const include = m_current;
            char const* value = include->Attribute("uri");
            if (!value || !*value) {
                throw guiFileError(include, "zuvo.gui.CGUIBuilder.MissingAttribute",
                                   "Error parsing GUI file (file '%FILE%', line %LINE%). No attribute '%NAME%' was found.",
                                   "%NAME%", String("uri"));
            }
            String const path = fromUTF8(value);
            // Checks the text as written: once resolved, the URI would no longer show what the
            // document asked for.
            m_builder->checkConfinedURI(include, path);
            CURI reference(nil, path);
            String const holder = documentName(include->GetDocument());
            // A relative path counts from the document holding the include, not from the one where
            // the walk began. The base folder applies only to what is still relative after that.
            if (!holder->isEmpty()) reference.makeAbsolute(CURI(holder));
            P<IURI> resolved = m_builder->makeAbsoluteURI(reference);
            std::string const key = utf8(resolved->toASCIIString());
            std::vector<std::string> const& loading = m_builder->m_loading;
            // The keys in m_loading are absolute URIs, so two spellings that resolve to the same
            // text are recognised as one file.
            if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
                throw guiFileError(include, "zuvo.gui.CGUIBuilder.includeCycle",
                                   "Error parsing GUI file (file '%FILE%', line %LINE%). The file includes itself.");
            }
            TiXmlDocument* included = m_builder->getDocument(reference);
            // Pushed even when null: an include at the end of its list leads back to an end, which
            // the code below then pops past.
            m_resume.push_back(include->NextSiblingElement());
            TiXmlElement* root = included->RootElement();
            m_current = root ? root->FirstChildElement() : nullptr;
        }
        if (!m_current && !m_resume.empty()) {
            m_current = m_resume.back();
            m_resume.pop_back();
            // The element returned to may itself be an include, or null with outer files still
            // waiting, so both tests run again.
            continue;
        }
        return;
    }
}

// ------------------------------------------------------------ attribute values

String CGUIBuilder::getTextAttrib(TiXmlElement* element, char const* textName, char const* idName) {
    String text = fromUTF8(element->Attribute(textName));
    char const* id = element->Attribute(idName);
    // With an id, the text attribute serves only as the default for the localised string.
    if (id) text = IStringLocalizer::getGlobalInstance()->getLocalString(fromUTF8(id), text);
    if (!text->isNull()) text = text.cloneReplace(String("\r\n"), String("\n"));
    return text;
}

// Parses with CDouble instead of TinyXML's own reader, but answers with TinyXML's codes so that it
// can be used like the other queries. The value is written only on success.
int CGUIBuilder::QueryDoubleAttribute(TiXmlElement* element, char const* name, double* value) const {
    char const* text = element->Attribute(name);
    if (!text) return TIXML_NO_ATTRIBUTE;
    try {
        *value = CDouble::parse(fromUTF8(text));
    } catch (CException const&) {
        return TIXML_WRONG_TYPE;
    }
    return TIXML_SUCCESS;
}

bool CGUIBuilder::getIntAttribute(TiXmlElement* element, char const* name, int& value) const {
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS;
}

// "TRUE" and "true" both count. Any other word, such as "1" or "yes", is treated like a missing
// attribute: the result is false and value keeps the caller's default.
bool CGUIBuilder::getBoolAttribute(TiXmlElement* element, char const* name, bool& value) const {
    char const* text = element->Attribute(name);
    if (!text) return false;
    String const word = fromUTF8(text);
    if (word->equalsNoCase("true", 0, -1)) {
        value = true;
        return true;
    }
    if (word->equalsNoCase("false", 0, -1)) {
        value = false;
        return true;
    }
    return false;
}

bool CGUIBuilder::getColorAttribute(TiXmlElement* element, char const* name, CColor& value) const {
    char const* text = element->Attribute(name);
    if (!text) return false;
    try {
        value = CColor::parseHTMLString(fromUTF8(text));
    } catch (CException const&) {
        // A malformed colour is treated like a missing one and leaves value as it was.
        return false;
    }
    return true;
}

PT<ILayout> CGUIBuilder::createLayout(String const& type) {
    // No type means no layout and is not an error; an unknown type throws.
    if (type->isNull()) return nullptr;
    if (type->equals("growhorz", 0, -1)) return PT<ILayout>(newObj<CGrowLayout>(CGrowLayout::Horizontal));
    if (type->equals("growvert", 0, -1)) return PT<ILayout>(newObj<CGrowLayout>(CGrowLayout::Vertical));
    if (type->equals("layer", 0, -1)) return PT<ILayout>(newObj<CLayerLayout>());
    String text = local("zuvo.gui.CGUIBuilder.unknownLayout", "Unknown layout type: '%TYPE%'.");
    throw CError(text.cloneReplace(String("%TYPE%"), type), nil);
}

PT<IWindowSystem> CGUIBuilder::getWindowSystem(String const& id) {
    if (id->isEmpty()) return nullptr;
    P<CWindowSystemRegistry> registry = CWindowSystemRegistry::getGlobalInstance();
    if (P<IWindowSystem>* found = registry->windowSystems.find(id)) {
        // An id registered with a null window system ends in the same error as an unknown id.
        if (*found) return PT<IWindowSystem>(found->get());
    }
    String text = local("zuvo.gui.CGUIBuilder.invalidWindowSystem", "Invalid window system id: '%ID%'.");
    throw CError(text.cloneReplace(String("%ID%"), id), nil);
}

// ------------------------------------------------------------ build by id

void CGUIBuilder::addToGroup(CValueList* groups, String const& name, IBase* item) {
    // The array for a name is made with its first member, so a group in the list is never empty.
    P<IBase> value = groups->getValue(name);
    if (!value) {
        value = newObj<CArray>();
        groups->setValue(name, value);
    }
    cast<IArray>(value.get())->add(item);
}

// Looks through the documents in the order they were parsed and builds the first element with the
// id, so an earlier document wins over a later one with the same id. Only children of the root are
// compared, with includes resolved; elements nested deeper are not found. Links between members of
// a group are set after the build.
PT<IWindow> CGUIBuilder::buildComponent(String const& id, IWindow* parent, TConstOptArg<IValueList> options) {
    TiXmlElement* found = nullptr;
    std::string const wanted = utf8(id);
    for (TiXmlDocument* document : m_documents) {
        TiXmlElement* root = document->RootElement();
        if (!root) continue;
        CXMLIterator walk(this, root->FirstChildElement());
        while (TiXmlElement* element = walk.next()) {
            char const* elementID = element->Attribute("id");
            if (elementID && wanted == elementID) {
                found = element;
                break;
            }
        }
        if (found) break;
    }
    if (!found) {
        String text = local("zuvo.gui.CGUIBuilder.componentNotFound",
                            "Cannot build component with the ID '%ID%': component not found.");
        throw CError(text.cloneReplace(String("%ID%"), id), nil);
    }

    // Emptied before the build and not after it, so that members left by an earlier build, even
    // one that threw, are not linked to the new windows.
    m_sizeLinks->removeAllValues();
    m_widthLinks->removeAllValues();
    m_heightLinks->removeAllValues();
    m_selectGroups->removeAllValues();

    P<IWindow> window = buildComponent(found, parent, nullptr, options);

    struct SLinks {
        CValueList* groups;
        int fields;
    } const links[] = {{m_sizeLinks.get(), 3}, {m_widthLinks.get(), 1}, {m_heightLinks.get(), 2}};
    // Runs once the whole window is built, because the members of a group are complete only then.
    // The three kinds of group differ just in the fields number passed on.
    for (SLinks const& link : links) {
        P<IConstEnum> names = link.groups->getValueNameEnum();
        while (names->hasMore()) {
            String const name(cast<IString>(names->nextConst().get()));
            P<IBase> value = link.groups->getValue(name);
            IArray* members = cast<IArray>(value.get());
            // A group with a single member has nothing to be linked with.
            if (members->getSize() >= 2) CGrowLayout::createItemSizeLinks(WArray<ILayoutItem>(members), link.fields, 3);
        }
    }
    P<IConstEnum> names = m_selectGroups->getValueNameEnum();
    while (names->hasMore()) {
        String const name(cast<IString>(names->nextConst().get()));
        P<IBase> value = m_selectGroups->getValue(name);
        IArray* members = cast<IArray>(value.get());
        if (members->getSize() < 2) continue;
        // All members of a group share this one sequence, which follows the order in which they
        // were added. A field alone in its group gets none.
        P<CCycleWindowSequence> sequence = newObj<CCycleWindowSequence>();
        {
            P<IEnum> elements = members->getElementEnum();
            sequence->addAllWindows(*elements);
        }
        for (int i = 0; i < members->getSize(); ++i) {
            cast<ISelectField>((*members)[i])->setSelectSequence(sequence);
        }
    }
    return PT<IWindow>(window.get());
}

} // namespace gui
} // namespace zuvo
