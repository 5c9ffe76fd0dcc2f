#include "rsf/LangPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>

#include "chf/ZuvoFileStream.h"
#include "zuvo/text/CStringUtil.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"

namespace rsf {

namespace {

// Holds the caller's reference on a chunk object. release() hands it back and
// lets a failure to write a chunk header through; the destructor, reached only
// on the way out of an earlier failure, swallows it.
template <class T> class TChunkRef {
public:
    explicit TChunkRef(T* object) : m_object(object) {}
    ~TChunkRef() {
        try {
            if (m_object) m_object->release();
        } catch (...) {
        }
    }
    TChunkRef(TChunkRef const&) = delete;
    TChunkRef& operator=(TChunkRef const&) = delete;

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    void release() {
        T* object = m_object;
        m_object = nullptr;
        if (object) object->release();
    }

private:
    T* m_object;
};

// Appends a chunk of the id at the iterator's position and writes the data of
// `chunk` into it.
template <class C> void storeChunk(C const& chunk, chf::CChunkIterator* it, uint32_t id) {
    TChunkRef<chf::CChunkIterator> data(it->insertChunk(id, 0));
    chunk.storeData(data.get());
    data.release();
}

// Reads the data of the current chunk into `chunk`.
template <class C> void loadChunk(C& chunk, chf::CChunkIterator* it) {
    TChunkRef<chf::CChunkStream> data(it->openChunkStream());
    chunk.loadData(data.get());
    data.release();
}

// Steps on to the next chunk of `id`, passing over chunks of `skip` (or of any
// id when `skipAll`); false at the end or at a chunk of another id.
bool findChunk(chf::CChunkIterator* it, uint32_t id, uint32_t skip, bool skipAll) {
    while (it->nextChunk()) {
        uint32_t const found = it->getChunkID();
        if (found == id) return true;
        if (!skipAll && found != skip) return false;
    }
    return false;
}

// A present string matches a non-null text that compareStringsNoCase finds
// equal; an absent one matches only null.
bool stringMatches(CChunkString const& mine, wchar_t const* text) {
    if (mine.isNull() || !text) return mine.isNull() && !text;
    return zuvo::compareStringsNoCase(mine.getText(), text) == 0;
}

// The native bytes of a path, as the file services see it.
std::string nativeBytes(std::wstring const& path) {
    zuvo::String bytes = zuvo::toCPZ(zuvo::toStringObject(path.c_str(), static_cast<int>(path.size())));
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

zuvo::PT<zuvo::IURI> uriOfPath(std::wstring const& path) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(
        zuvo::toStringObject(path.c_str(), static_cast<int>(path.size())));
}

zuvo::String errorText(char const* text, int error) {
    std::string message = std::string(text) + std::strerror(error);
    return zuvo::toStringObjectFromUTF8(message.data(), static_cast<int>(message.size()));
}

// A new empty file beside the target, under a name of its own; removed again
// unless it has been renamed over the target.
class CTempFileBeside {
public:
    explicit CTempFileBeside(std::wstring const& target) : m_target(target), m_committed(false) {
        size_t const slash = target.rfind(L'/');
        std::wstring const folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
        std::wstring const name = slash == std::wstring::npos ? target : target.substr(slash + 1);
        std::random_device seed;
        std::mt19937 numbers(seed());
        int error = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            wchar_t digits[16];
            std::swprintf(digits, 16, L"%08x", static_cast<unsigned int>(numbers()));
            std::wstring const path = folder + L"." + name + L"." + digits + L".tmp";
            std::string const bytes = nativeBytes(path);
            int const fd = ::open(bytes.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                m_path = path;
                m_bytes = bytes;
                keepModeOfTarget();
                return;
            }
            error = errno;
            if (error != EEXIST) break;
        }
        zuvo::P<zuvo::IURI> uri = uriOfPath(target);
        if (error == ENOENT || error == ENOTDIR) throw zuvo::CFileNotFoundError(*uri);
        throw zuvo::CFileError(errorText("Error creating a temporary file beside '%URI%': ", error), uri.get());
    }

    ~CTempFileBeside() {
        if (!m_committed) ::unlink(m_bytes.c_str());
    }
    CTempFileBeside(CTempFileBeside const&) = delete;
    CTempFileBeside& operator=(CTempFileBeside const&) = delete;

    wchar_t const* getPath() const { return m_path.c_str(); }

    // Puts the file in the target's place.
    void commit() {
        std::string const target = nativeBytes(m_target);
        if (::rename(m_bytes.c_str(), target.c_str()) != 0) {
            int const error = errno;
            zuvo::P<zuvo::IURI> uri = uriOfPath(m_target);
            throw zuvo::CFileError(errorText("Error replacing the file '%URI%': ", error), uri.get());
        }
        m_committed = true;
    }

private:
    // A file that is replaced keeps its permissions.
    void keepModeOfTarget() {
        struct stat info;
        if (::stat(nativeBytes(m_target).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::chmod(m_bytes.c_str(), info.st_mode & 07777);
        }
    }

    std::wstring m_target;
    std::wstring m_path;
    std::string m_bytes;
    bool m_committed;
};

} // namespace

// ---------------------------------------------------------------- CAppIDChunk

CAppIDChunk::CAppIDChunk(wchar_t const* id, wchar_t const* version) : m_id(id), m_version(version) {}

void CAppIDChunk::storeData(chf::IStream* stream) const {
    m_id.store(stream);
    m_version.store(stream);
}

void CAppIDChunk::loadData(chf::IStream* stream) {
    CChunkString id;
    CChunkString version;
    id.load(stream);
    version.load(stream);
    m_id = id;
    m_version = version;
}

void CAppIDChunk::store(chf::CChunkIterator* it) const {
    storeChunk(*this, it, ChunkID);
}

bool CAppIDChunk::loadNext(chf::CChunkIterator* it) {
    if (!findChunk(it, ChunkID, 0, true)) return false;
    loadChunk(*this, it);
    return true;
}

bool CAppIDChunk::matches(wchar_t const* id, wchar_t const* version) const {
    return stringMatches(m_id, id) && stringMatches(m_version, version);
}

// ---------------------------------------------------------------- CCommentChunk

CCommentChunk::CCommentChunk(wchar_t const* comment) : m_comment(comment) {}

void CCommentChunk::storeData(chf::IStream* stream) const {
    m_comment.store(stream);
}

void CCommentChunk::loadData(chf::IStream* stream) {
    m_comment.load(stream);
}

void CCommentChunk::store(chf::CChunkIterator* it) const {
    storeChunk(*this, it, ChunkID);
}

bool CCommentChunk::loadNext(chf::CChunkIterator* it) {
    if (!findChunk(it, ChunkID, 0, true)) return false;
    loadChunk(*this, it);
    return true;
}

// ---------------------------------------------------------------- CResourceIDChunk

CResourceIDChunk::CResourceIDChunk(wchar_t const* id) : m_id(id) {}

void CResourceIDChunk::storeData(chf::IStream* stream) const {
    m_id.store(stream);
}

void CResourceIDChunk::loadData(chf::IStream* stream) {
    m_id.load(stream);
}

void CResourceIDChunk::store(chf::CChunkIterator* it) const {
    storeChunk(*this, it, ChunkID);
}

bool CResourceIDChunk::loadNext(chf::CChunkIterator* it) {
    if (!findChunk(it, ChunkID, CLanguageChunk::ChunkID, false)) return false;
    loadChunk(*this, it);
    return true;
}

bool CResourceIDChunk::matches(wchar_t const* id) const {
    return stringMatches(m_id, id);
}

// ---------------------------------------------------------------- CLanguageChunk

CLanguageChunk::CLanguageChunk() : m_id(L"") {}

CLanguageChunk::CLanguageChunk(wchar_t const* id, wchar_t const* name, wchar_t const* subName)
    : m_id(id ? id : L""), m_idText(id), m_name(name), m_subName(subName) {}

void CLanguageChunk::storeData(chf::IStream* stream) const {
    m_idText.store(stream);
    m_name.store(stream);
    m_subName.store(stream);
}

void CLanguageChunk::loadData(chf::IStream* stream) {
    CChunkString idText;
    CChunkString name;
    CChunkString subName;
    idText.load(stream);
    name.load(stream);
    subName.load(stream);
    langid::CLanguageID id(idText.getTextOrEmpty());
    m_idText = idText;
    m_name = name;
    m_subName = subName;
    m_id = id;
}

void CLanguageChunk::store(chf::CChunkIterator* it) const {
    storeChunk(*this, it, ChunkID);
}

bool CLanguageChunk::loadNext(chf::CChunkIterator* it) {
    if (!findChunk(it, ChunkID, CResourceIDChunk::ChunkID, false)) return false;
    loadChunk(*this, it);
    return true;
}

bool CLanguageChunk::matches(wchar_t const* language, int mode) const {
    return m_id.matches(langid::CLanguageID(language ? language : L""), mode);
}

void CLanguageChunk::setLangID(langid::CLanguageID const& id) {
    CChunkString text(id.getFullID());
    langid::CLanguageID parsed(text.getTextOrEmpty());
    m_idText = text;
    m_id = parsed;
}

// ---------------------------------------------------------------- CResourceFinder

CResourceFinder::CResourceFinder(chf::CChunkIterator* it) : m_it(it) {
    if (!m_it) {
        throw zuvo::CInvalidArgError(zuvo::String("it"), zuvo::String("CResourceFinder"), nullptr,
                                     &typeid(CResourceFinder));
    }
    m_it->addRef();
}

CResourceFinder::~CResourceFinder() {
    try {
        m_it->release();
    } catch (...) {
    }
}

bool CResourceFinder::findFirst(unsigned long chunkID, wchar_t const* resourceID, wchar_t const* language,
                                int mode) {
    m_it->reset();
    return findNext(chunkID, resourceID, language, mode);
}

bool CResourceFinder::findNext(unsigned long chunkID, wchar_t const* resourceID, wchar_t const* language,
                               int mode) {
    uint32_t const wanted = static_cast<uint32_t>(chunkID);
    while (m_it->nextChunk()) {
        if (m_it->getChunkID() != wanted) continue;
        if (!resourceID && !language) return true;
        TChunkRef<chf::CChunkIterator> sub(m_it->openChunkIterator());
        bool applies = false;
        {
            CResourceFinder subFinder(sub.get());
            applies = subFinder.languageApplies(language, mode) && subFinder.resourceIDApplies(resourceID);
        }
        sub.release();
        if (applies) return true;
    }
    return false;
}

chf::CChunkStream* CResourceFinder::openStream() {
    return m_it->openChunkStream();
}

chf::CChunkIterator* CResourceFinder::openIterator() {
    return m_it->openChunkIterator();
}

CResourceFinder* CResourceFinder::openFinder() {
    TChunkRef<chf::CChunkIterator> sub(m_it->openChunkIterator());
    return new CResourceFinder(sub.get());
}

bool CResourceFinder::languageApplies(wchar_t const* language, int mode) {
    if (!language) return true;
    m_it->reset();
    CLanguageChunk chunk;
    bool found = false;
    while (chunk.loadNext(m_it)) {
        found = true;
        if (chunk.matches(language, mode)) return true;
    }
    return !found;
}

bool CResourceFinder::resourceIDApplies(wchar_t const* resourceID) {
    if (!resourceID) return true;
    m_it->reset();
    CResourceIDChunk chunk;
    while (chunk.loadNext(m_it)) {
        if (chunk.matches(resourceID)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- CLangPack

char const* const CLangPack::FileID = "URESFILE";

CLangPack::CLangPack() {}

chf::CChunkFile* CLangPack::openChunkFile(wchar_t const* path) {
    TChunkRef<chf::CZuvoFileStream> stream(new chf::CZuvoFileStream(path, zuvo::IStreamFactory::InShareRead));
    chf::CChunkFile* file = chf::CChunkFile::openFile(stream.get());
    // The chunk file holds the only reference now.
    stream.release();
    return file;
}

void CLangPack::loadHeaderOnly(chf::CChunkFile* file) {
    m_lang = CLanguageChunk();
    m_lang.loadNext(file);
    file->reset();
    m_app = CAppIDChunk();
    m_app.loadNext(file);
    file->reset();
    m_comment = CCommentChunk();
    m_comment.loadNext(file);
    file->reset();
}

namespace {

// Opens the pack file and checks its id: all eight characters and the terminator.
chf::CChunkFile* openPackFile(wchar_t const* path) {
    chf::CChunkFile* file = CLangPack::openChunkFile(path);
    if (std::memcmp(file->getFileID(), CLangPack::FileID, 9) != 0) {
        file->release();
        throw std::exception();
    }
    return file;
}

} // namespace

void CLangPack::loadHeaderOnly(wchar_t const* path) {
    TChunkRef<chf::CChunkFile> file(openPackFile(path));
    loadHeaderOnly(file.get());
    file.release();
}

void CLangPack::load(wchar_t const* path) {
    TChunkRef<chf::CChunkFile> file(openPackFile(path));
    loadHeaderOnly(file.get());
    {
        CResourceFinder finder(file.get());
        while (finder.findNext(StringMapChunkID, nullptr, nullptr, 0)) {
            std::unique_ptr<CResourceFinder> sub(finder.openFinder());
            if (sub->findFirst(DataChunkID, nullptr, nullptr, 0)) {
                TChunkRef<chf::CChunkStream> data(sub->openStream());
                m_texts.load(data.get());
                data.release();
            }
        }
    }
    file.release();
}

void CLangPack::storeChunks(chf::CChunkFile* file) const {
    if (!m_lang.getIDText().isNull()) m_lang.store(file);
    if (!m_app.getAppID().isNull()) m_app.store(file);
    if (!m_comment.getComment().isNull()) m_comment.store(file);
    TChunkRef<chf::CChunkIterator> resource(file->insertChunk(StringMapChunkID, 0));
    TChunkRef<chf::CChunkIterator> data(resource->insertChunk(DataChunkID, 0));
    m_texts.store(data.get());
    data.release();
    resource.release();
}

void CLangPack::store(wchar_t const* path) const {
    if (!path) throw zuvo::CInvalidArgError(zuvo::String("path"), zuvo::String("store"), nullptr, &typeid(CLangPack));
    CTempFileBeside temp(path);
    TChunkRef<chf::CZuvoFileStream> stream(new chf::CZuvoFileStream(
        temp.getPath(), zuvo::IStreamFactory::OutShareNone, zuvo::IStreamFactory::OpenTypeCreate));
    TChunkRef<chf::CChunkFile> file(chf::CChunkFile::createFile(stream.get(), FileID));
    storeChunks(file.get());
    file.release();
    stream->close();
    stream.release();
    temp.commit();
}

} // namespace rsf
