#include "rsf/LangFileFinder.h"

#include <string>
#include <typeinfo>

#include "chf/ZuvoFileStream.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/FileSystemManager.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

namespace rsf {

namespace {

std::wstring wideText(zuvo::String const& text) {
    if (text->isNull()) return std::wstring();
    zuvo::String wide = zuvo::toWCharZ(text);
    return std::wstring(reinterpret_cast<wchar_t const*>(wide->getData()), static_cast<size_t>(wide->getLength()));
}

zuvo::String stringOf(std::wstring const& text) {
    return zuvo::toStringObject(text.c_str(), static_cast<int>(text.size()));
}

} // namespace

CLanguageFileFinder::CLanguageFileFinder(wchar_t const* folder, wchar_t const* prefix, wchar_t const* extension,
                                         langid::CLanguageID const& language)
    : m_results(nullptr), m_current(nullptr), m_first(true) {
    if (!folder) {
        throw zuvo::CInvalidArgError(zuvo::String("folder"), zuvo::String("CLanguageFileFinder"), nullptr,
                                     &typeid(CLanguageFileFinder));
    }
    std::wstring const prefixText = prefix ? prefix : L"";
    std::wstring const extensionText = extension ? extension : L"";
    int const prefixLength = static_cast<int>(prefixText.size());
    int const extensionLength = static_cast<int>(extensionText.size());
    zuvo::String const extensionString = stringOf(extensionText);

    zuvo::String folderText = zuvo::toStringObject(folder, -1);
    if (!folderText->endsWith("\\") && !folderText->endsWith("/")) folderText = folderText->cloneAppend("/");

    std::wstring pattern = prefixText;
    pattern += language.getPrimarySubID();
    pattern += L'*';
    pattern += extensionText;

    try {
        zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
        zuvo::P<zuvo::IURI> uri = system->nativePathToURI(folderText);
        if (uri->isRelative()) {
            zuvo::P<zuvo::IURI> working = system->getCurrentWorkingFolder();
            uri->makeAbsolute(*working);
        }
        zuvo::P<zuvo::IFileObjectCursor> cursor =
            zuvo::IFileSystemManager::getGlobalInstance()->createFolderContentsCursor(*uri, stringOf(pattern));
        while (cursor->next()) {
            if (cursor->isFolder()) continue;
            zuvo::String const name = cursor->getName();
            int const length = name->getLength();
            zuvo::String const tail =
                length > extensionLength ? zuvo::String(name->slice(length - extensionLength, length)) : name;
            if (tail->compareNoCase(*extensionString, 0, -1) != 0) continue;
            // A name shorter than prefix and extension together holds no id.
            if (length - extensionLength < prefixLength) continue;
            std::wstring const idText = wideText(name->slice(prefixLength, length - extensionLength));
            langid::CLanguageID const id(idText.c_str());
            int const count = id.getMatchingSubIDCount(language);
            if (count == 0) continue;
            addResult(folderText, name, id, count);
        }
    } catch (...) {
        clear();
        throw;
    }
}

CLanguageFileFinder::~CLanguageFileFinder() {
    clear();
}

void CLanguageFileFinder::clear() {
    while (m_results) {
        SResult* next = m_results->next;
        delete m_results;
        m_results = next;
    }
    m_current = nullptr;
}

bool CLanguageFileFinder::findNext() {
    if (m_first) {
        m_first = false;
        m_current = m_results;
    } else if (m_current) {
        m_current = m_current->next;
    }
    return m_current != nullptr;
}

wchar_t const* CLanguageFileFinder::getFilePath() const {
    return m_current ? m_current->path.getTextOrEmpty() : L"";
}

wchar_t const* CLanguageFileFinder::getFilename() const {
    return m_current ? m_current->filename.getTextOrEmpty() : L"";
}

langid::CLanguageID const& CLanguageFileFinder::getFilenameLanguageID() const {
    static langid::CLanguageID const none;
    return m_current ? m_current->languageID : none;
}

chf::CChunkFile* CLanguageFileFinder::openAsChunkFile(bool writable) const {
    if (!m_current) return nullptr;
    wchar_t const* path = m_current->path.getTextOrEmpty();
    chf::CZuvoFileStream* stream =
        writable ? new chf::CZuvoFileStream(path, zuvo::IStreamFactory::IOShareRead,
                                            zuvo::IStreamFactory::OpenTypeOpenExisting)
                 : new chf::CZuvoFileStream(path, zuvo::IStreamFactory::InShareRead);
    chf::CChunkFile* file = nullptr;
    try {
        file = chf::CChunkFile::openFile(stream);
    } catch (...) {
        stream->release();
        throw;
    }
    // The chunk file holds the only reference now.
    stream->release();
    return file;
}

void CLanguageFileFinder::addResult(zuvo::String const& folder, zuvo::String const& name,
                                    langid::CLanguageID const& id, int matchCount) {
    std::wstring const nameText = wideText(name);
    std::wstring const pathText = wideText(folder) + nameText;
    SResult* result = new SResult{CChunkString(pathText.c_str()), CChunkString(nameText.c_str()), id, matchCount,
                                  nullptr};
    SResult** place = &m_results;
    while (*place && !precedes(*result, **place)) place = &(*place)->next;
    result->next = *place;
    *place = result;
}

bool CLanguageFileFinder::precedes(SResult const& a, SResult const& b) {
    if (a.matchCount != b.matchCount) return a.matchCount > b.matchCount;
    int const aCount = a.languageID.getSubIDCount();
    int const bCount = b.languageID.getSubIDCount();
    if (aCount != bCount) return aCount < bCount;
    zuvo::String const aName(a.filename.getTextOrEmpty());
    zuvo::String const bName(b.filename.getTextOrEmpty());
    return aName->compareNoCase(*bName, 0, -1) < 0;
}

} // namespace rsf
