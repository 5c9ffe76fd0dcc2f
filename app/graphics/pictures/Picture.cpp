#include "graphics/pictures/Picture.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include <wx/filename.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/rawbmp.h>
#include <wx/zipstrm.h>
#include <openssl/evp.h>
#include <zlib.h>

#include "graphics/pictures/PictureCover.h"
#include "graphics/pictures/PictureLevels.h"
#include "wxutil/PictureInput.h"
#include "wxutil/PictureOutput.h"

namespace graphics {

namespace {

// The smallest side a level is made down to.
int const minLevelSide = 16;

// Parts of a level are decoded and kept in whole blocks of this side.
int const partBlock = 256;

uint64_t NextPictureId() {
    static uint64_t next = 0;
    return ++next;
}

uint32_t Crc(void const* bytes, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < size;) {
        uInt const piece = static_cast<uInt>(std::min<size_t>(size - at, 1u << 30));
        crc = crc32(crc, static_cast<Bytef const*>(bytes) + at, piece);
        at += piece;
    }
    return static_cast<uint32_t>(crc);
}

// The pictures alive by what they were made of: the bytes (their size and
// digest inflated, and the type asked for), or the pixels.
typedef std::tuple<unsigned long long, std::string, int> BytesKey;
std::multimap<BytesKey, std::weak_ptr<CPicture>>& ByBytes() {
    static auto* const pictures = new std::multimap<BytesKey, std::weak_ptr<CPicture>>();
    return *pictures;
}

std::map<wxObjectRefData const*, std::weak_ptr<CPicture>>& ByPixels() {
    static auto* const pictures = new std::map<wxObjectRefData const*, std::weak_ptr<CPicture>>();
    return *pictures;
}

size_t& LiveCount() {
    static size_t count = 0;
    return count;
}

// Pictures no one holds leave the maps, once they have grown to twice what
// they held after the last sweep: the work stays a step a picture made.
void Sweep() {
    static size_t swept = 0;
    auto& bytes = ByBytes();
    auto& pixels = ByPixels();
    if (bytes.size() + pixels.size() < 2 * swept + 64) return;
    for (auto at = bytes.begin(); at != bytes.end();) at = at->second.expired() ? bytes.erase(at) : std::next(at);
    for (auto at = pixels.begin(); at != pixels.end();) at = at->second.expired() ? pixels.erase(at) : std::next(at);
    swept = bytes.size() + pixels.size();
}

std::atomic<unsigned long long>& Inflations() {
    static std::atomic<unsigned long long> count{0};
    return count;
}

bool Inflate(SZippedBytes const& zipped, std::vector<char>& bytes) {
    bytes.clear();
    ++Inflations();
    wxLogNull quiet;
    wxMemoryInputStream memory(zipped.zip.data(), zipped.zip.size());
    wxZipInputStream zip(memory);
    std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
    if (!entry || zipped.size > static_cast<unsigned long long>(SIZE_MAX / 2)) return false;
    bytes.resize(static_cast<size_t>(zipped.size));
    zip.Read(bytes.data(), bytes.size());
    if (zip.LastRead() != bytes.size()) return false;
    // The checksum is checked at the end of the entry's bytes.
    char more = 0;
    zip.Read(&more, 1);
    return zip.LastRead() == 0 && zip.GetLastError() == wxSTREAM_EOF &&
           Crc(bytes.data(), bytes.size()) == zipped.crc;
}

// The type that a picture of bytes asked for as `asked` takes, by the type
// their first bytes show: bytes asked for as any type are the same picture
// as those asked for as the type they are.
int KeyType(int asked, int shown) {
    return asked == wxBITMAP_TYPE_ANY && shown != wxBITMAP_TYPE_INVALID ? shown : asked;
}


// Pixels read from a bitmap where they lie, a row at a time.
template <typename Data>
void BitmapRows(Data& data, int channels, wxutil::picture::CLevelRows& rows) {
    typename Data::Iterator row(data);
    int const width = data.GetWidth();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * channels);
    for (int y = 0; y < data.GetHeight(); ++y, row.OffsetY(data, 1)) {
        typename Data::Iterator at = row;
        unsigned char* out = pixels.data();
        for (int x = 0; x < width; ++x, ++at, out += channels) {
            out[0] = at.Red();
            out[1] = at.Green();
            out[2] = at.Blue();
            if (channels == 4) out[3] = at.Alpha();
        }
        rows.Row(y, pixels.data(), channels);
    }
}

// The bitmap reduced 2^shift times (or the part of it), its pixels read where
// they lie: no copy of its full size is made. Invalid when they cannot be
// read so (a mask).
wxImage ReducedBitmap(wxBitmap const& bitmap, int shift, wxRect const& part) {
    if (bitmap.GetMask() != nullptr) return wxImage();
    wxBitmap& pixels = const_cast<wxBitmap&>(bitmap);
    wxutil::picture::CLevelRows rows(bitmap.GetWidth(), bitmap.GetHeight(), shift, part, nullptr);
    if (bitmap.HasAlpha()) {
        wxAlphaPixelData data(pixels);
        if (!data) return wxImage();
        BitmapRows(data, 4, rows);
    } else {
        wxNativePixelData data(pixels);
        if (!data) return wxImage();
        BitmapRows(data, 3, rows);
    }
    wxImage reduced = rows.Finish();
    if (bitmap.HasAlpha() && reduced.IsOk() && !reduced.HasAlpha()) reduced.InitAlpha();
    return reduced;
}

CCopyCache::Key LevelKey(uint64_t picture, int level) {
    return CCopyCache::Key(picture, nullptr, false, level, 0, 0, 0, CachedLevel);
}

CCopyCache::Key PartKey(uint64_t picture, int level, wxRect const& part) {
    return CCopyCache::Key(picture, nullptr, true, part.width, part.height, part.x, part.y, CachedPart + 8 * level);
}

} // namespace

CPicture::CPicture()
    : m_id(NextPictureId()), m_decodes(false), m_type(0), m_mayHaveAlpha(true), m_plainChecked(false),
      m_decodes_made(0), m_failed(false) {
    ++LiveCount();
}

CPicture::~CPicture() {
    --LiveCount();
    Copies().DropPicture(m_id);
}

size_t CPicture::GetLiveCount() {
    return LiveCount();
}

std::string PictureDigest(char const* bytes, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
    return std::string(reinterpret_cast<char const*>(digest), length);
}

unsigned long long CPicture::GetInflations() {
    return Inflations();
}

std::shared_ptr<CPicture> CPicture::OfBytes(std::shared_ptr<std::vector<char> const> bytes, int type) {
    if (!bytes) return nullptr;
    std::string digest = PictureDigest(bytes->data(), bytes->size());
    BytesKey const key(bytes->size(), digest, KeyType(type, wxutil::PictureTypeOf(bytes->data(), bytes->size())));
    auto& known = ByBytes();
    // The same content, also kept deflated, is the same picture.
    for (auto range = known.equal_range(key); range.first != range.second; ++range.first)
        if (std::shared_ptr<CPicture> same = range.first->second.lock()) return same;
    Sweep();
    std::shared_ptr<CPicture> picture(new CPicture());
    picture->m_bytes = bytes;
    picture->m_digest = std::move(digest);
    wxutil::SPictureLook const look =
        wxutil::LookAtPicture(bytes->data(), bytes->size(), static_cast<wxBitmapType>(type));
    // The type asked for: bytes of another one are written back as that.
    int const shown = look.type == wxBITMAP_TYPE_INVALID ? 0 : look.type;
    picture->m_type = type == wxBITMAP_TYPE_ANY || type == wxBITMAP_TYPE_INVALID ? shown : type;
    picture->m_decodes = look.why.empty();
    picture->m_refusal = look.why;
    picture->m_mayHaveAlpha = look.mayHaveAlpha;
    picture->m_readWhole = look.readWhole;
    picture->SetSizes(picture->m_decodes ? look.size : wxSize());
    known.emplace(key, picture);
    return picture;
}

std::shared_ptr<CPicture> CPicture::OfZipped(std::shared_ptr<SZippedBytes const> zipped,
                                             wxutil::SPictureLook const& look, int type) {
    if (!zipped) return nullptr;
    std::string digest = zipped->digest;
    if (digest.empty()) {
        // Bytes that do not inflate are a content of their own.
        std::vector<char> inflated;
        digest = Inflate(*zipped, inflated) ? PictureDigest(inflated.data(), inflated.size())
                                            : "zip " + PictureDigest(zipped->zip.data(), zipped->zip.size());
    }
    BytesKey const key(zipped->size, digest, KeyType(type, look.type));
    auto& known = ByBytes();
    // The same content, as it is or deflated otherwise (by another zip
    // tool), is the same picture.
    for (auto range = known.equal_range(key); range.first != range.second; ++range.first)
        if (std::shared_ptr<CPicture> same = range.first->second.lock()) return same;
    Sweep();
    std::shared_ptr<CPicture> picture(new CPicture());
    picture->m_zipped = zipped;
    picture->m_digest = std::move(digest);
    int const shown = look.type == wxBITMAP_TYPE_INVALID ? 0 : look.type;
    picture->m_type = type == wxBITMAP_TYPE_ANY || type == wxBITMAP_TYPE_INVALID ? shown : type;
    picture->m_decodes = look.why.empty() && look.size.x > 0 && look.size.y > 0;
    picture->m_refusal = look.why;
    picture->m_mayHaveAlpha = look.mayHaveAlpha;
    picture->m_readWhole = look.readWhole;
    picture->SetSizes(picture->m_decodes ? look.size : wxSize());
    known.emplace(key, picture);
    return picture;
}

std::shared_ptr<CPicture> CPicture::OfBitmap(wxBitmap const& bitmap, int sourceType) {
    if (!bitmap.IsOk()) return nullptr;
    auto& known = ByPixels();
    wxObjectRefData const* const pixels = bitmap.GetRefData();
    auto const found = known.find(pixels);
    if (found != known.end()) {
        std::shared_ptr<CPicture> same = found->second.lock();
        if (same && same->m_type == sourceType) return same;
    }
    Sweep();
    std::shared_ptr<CPicture> picture(new CPicture());
    picture->m_pixels = bitmap;
    picture->m_type = sourceType;
    picture->m_decodes = true;
    picture->m_mayHaveAlpha = bitmap.HasAlpha() || bitmap.GetMask() != nullptr;
    picture->SetSizes(bitmap.GetSize());
    known[pixels] = picture;
    return picture;
}

std::shared_ptr<CPicture> CPicture::OfMadeImage(wxImage const& image, int sourceType) {
    if (!image.IsOk()) return nullptr;
    bool const lossless = sourceType != 0 && sourceType != wxBITMAP_TYPE_INVALID && sourceType != wxBITMAP_TYPE_JPEG;
    bool const png = lossless || image.HasAlpha() || image.HasMask();
    wxMemoryOutputStream stream;
    {
        wxLogNull quiet;
        if (!wxutil::SavePicture(image, stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG)) return nullptr;
    }
    auto bytes = std::make_shared<std::vector<char>>(static_cast<size_t>(stream.GetLength()));
    if (bytes->empty()) return nullptr;
    stream.CopyTo(bytes->data(), bytes->size());
    std::shared_ptr<CPicture> picture = OfBytes(bytes, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
    return picture && picture->Decodes() ? picture : nullptr;
}

void CPicture::SetSizes(wxSize size) {
    m_size = size;
    m_levelSizes.clear();
    if (size.x < 1 || size.y < 1) return;
    m_levelSizes.push_back(size);
    for (int shift = 1; m_levelSizes.back().x >= 2 * minLevelSide && m_levelSizes.back().y >= 2 * minLevelSide;
         ++shift)
        m_levelSizes.push_back(wxutil::picture::ReducedSize(size, shift));
}

bool CPicture::MayHaveAlpha() const {
    if (m_scan && m_scan->done) return m_scan->alpha;
    return m_mayHaveAlpha;
}

bool CPicture::ReadBytes(std::vector<char>& bytes) const {
    if (m_bytes) {
        bytes = *m_bytes;
        return true;
    }
    if (m_zipped) return Inflate(*m_zipped, bytes);
    bytes.clear();
    return false;
}

unsigned long long CPicture::GetKeptBytes() const {
    if (m_bytes) return m_bytes->size();
    if (m_zipped) return m_zipped->zip.size();
    return static_cast<unsigned long long>(m_size.x) * static_cast<unsigned long long>(m_size.y) * 4;
}

void CPicture::KeepZipped(std::shared_ptr<SZippedBytes const> const& zipped) {
    m_plainChecked = true;
    if (!zipped || !m_bytes || zipped->zip.size() >= m_bytes->size()) return;
    m_zipped = zipped;
    m_bytes.reset();
}

CPicture::SEncoded const* CPicture::GetEncoded(int type) const {
    auto const found = m_encoded.find(type);
    return found == m_encoded.end() ? nullptr : &found->second;
}

void CPicture::SetEncoded(int type, SEncoded const& encoded) const {
    m_encoded[type] = encoded;
}

wxSize CPicture::GetLevelSize(int level) const {
    if (m_levelSizes.empty()) return wxSize();
    return m_levelSizes[static_cast<size_t>(std::max(0, std::min(level, GetLevelCount() - 1)))];
}

int CPicture::LevelCovering(int width, int height) const {
    int level = 0;
    while (level + 1 < GetLevelCount() && m_levelSizes[level + 1].x >= width && m_levelSizes[level + 1].y >= height)
        ++level;
    return level;
}

wxImage CPicture::Decode(int level, wxRect const& part) const {
    if (!m_decodes || !HasBytes() || m_failed) return wxImage();
    std::vector<char> inflated;
    char const* data = nullptr;
    size_t size = 0;
    if (m_bytes) {
        data = m_bytes->data();
        size = m_bytes->size();
    } else {
        if (!Inflate(*m_zipped, inflated)) {
            MarkDamaged();
            return wxImage();
        }
        data = inflated.data();
        size = inflated.size();
    }
    // The first pass over all of it looks at every pixel as well.
    std::unique_ptr<wxutil::picture::SPictureScan> scan;
    if (!m_scan && part.IsEmpty()) scan.reset(new wxutil::picture::SPictureScan());
    ++m_decodes_made;
    wxutil::SPicture decoded =
        wxutil::DecodeReduced(data, size, static_cast<wxBitmapType>(m_type == 0 ? wxBITMAP_TYPE_ANY : m_type), level,
                              part, scan.get());
    if (scan && scan->done && decoded.image.IsOk()) m_scan = std::move(scan);
    if (!decoded.image.IsOk()) MarkDamaged();
    return decoded.image;
}

void CPicture::MarkDamaged() const {
    // Shown nowhere from now on: not from a level or part kept before the
    // damage was found either.
    m_failed = true;
    Copies().DropPicture(m_id);
}

wxImage CPicture::GetLevel(int level) const {
    // What was decoded aside first, rather than decoding again.
    TakeAside();
    if (!m_decodes || m_levelSizes.empty() || m_failed) return wxImage();
    level = std::max(0, std::min(level, GetLevelCount() - 1));
    if (level == 0 && m_pixels.IsOk()) return m_pixels.ConvertToImage();
    CCopyCache& cache = Copies();
    if (SCachedPicture const* kept = cache.Take(LevelKey(m_id, level))) return kept->image;
    wxImage image;
    int const finer = cache.FinerLevelOf(m_id, level);
    if (finer >= 0) {
        image = cache.Take(LevelKey(m_id, finer))->image;
        for (int at = finer; at < level && image.IsOk(); ++at) image = Halved(image);
    } else if (m_pixels.IsOk()) {
        image = ReducedBitmap(m_pixels, level, wxRect());
        if (!image.IsOk()) {
            image = m_pixels.ConvertToImage();
            for (int at = 0; at < level && image.IsOk(); ++at) image = Halved(image);
        }
    } else {
        int const finest = DecodedLevelFor(level);
        return KeepDecoded(finest, level, Decode(finest, wxRect()));
    }
    return KeepDecoded(level, level, image);
}

int CPicture::DecodedLevelFor(int level) const {
    // Decoding a finer level costs about as much (a PNG or BMP is read
    // whole, libjpeg scales a JPEG by up to 8): the finest level of at most
    // DecodedLevelPixels is decoded and kept, and the one asked for halved
    // from it, so that a zoom step or a print finds it.
    int finest = level;
    int const cheapest = m_type == wxBITMAP_TYPE_JPEG ? std::min(level, 3) : 0;
    while (finest > cheapest && static_cast<long long>(m_levelSizes[finest - 1].x) * m_levelSizes[finest - 1].y <=
                                    DecodedLevelPixels)
        --finest;
    return finest;
}

wxImage CPicture::KeepDecoded(int finest, int level, wxImage image) const {
    CCopyCache& cache = Copies();
    if (finest < level && image.IsOk()) {
        long long const pixels = static_cast<long long>(image.GetWidth()) * image.GetHeight();
        SCachedPicture kept;
        kept.image = image;
        // Kept while the levels the paints draw leave room.
        if (pixels <= MaxKeptLevelPixels) cache.PutSpare(LevelKey(m_id, finest), kept, pixels);
        for (int at = finest; at < level && image.IsOk(); ++at) image = Halved(image);
    }
    if (!image.IsOk()) return image;
    long long const pixels = static_cast<long long>(image.GetWidth()) * image.GetHeight();
    if (pixels <= MaxKeptLevelPixels) {
        SCachedPicture kept;
        kept.image = image;
        cache.Put(LevelKey(m_id, level), kept, pixels);
    }
    return image;
}

// What a decoding aside reads and gives: set on the GUI thread before it is
// queued, given by the worker once `ended` is set (written under the
// decoder's lock). The GUI thread takes what it gives out of it before it
// lets it go, so that whichever thread lets it go last touches no image
// the other holds (an image's count of references is not atomic).
struct SAsideDecode {
    std::shared_ptr<std::vector<char> const> bytes;
    std::shared_ptr<SZippedBytes const> zipped;
    int type = 0;
    int level = 0;
    int finest = 0;
    bool scanned = false;
    wxImage image;
    std::unique_ptr<wxutil::picture::SPictureScan> scan;
    std::atomic<bool> ended{false};
};

namespace {

std::atomic<int> asideEnded{0};

// One worker thread decoding pictures aside, in the order asked, started
// with the first; it lives as long as the process. In a child forked
// meanwhile (which has no worker) the next job starts one again, and the
// job the worker had is queued again first.
class CAsideDecoder {
public:
    static CAsideDecoder& Get() {
        // Never destroyed: the worker may still decode while statics go.
        static CAsideDecoder* const decoder = new CAsideDecoder();
        return *decoder;
    }

    void Queue(std::shared_ptr<SAsideDecode> const& job) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(job);
        if (!m_started) {
            std::thread([this] { Run(); }).detach();
            m_started = true;
        }
        m_wake->notify_one();
    }

private:
    CAsideDecoder() {
        pthread_atfork([] { Get().m_mutex.lock(); }, [] { Get().m_mutex.unlock(); },
                       [] {
                           // The worker is not in the child: what it waited on
                           // may count it still.
                           CAsideDecoder& decoder = Get();
                           decoder.m_wake = new std::condition_variable();
                           decoder.m_started = false;
                           if (decoder.m_current) decoder.m_jobs.push_front(std::move(decoder.m_current));
                           bool const waiting = !decoder.m_jobs.empty();
                           if (waiting) {
                               std::thread([&decoder] { decoder.Run(); }).detach();
                               decoder.m_started = true;
                           }
                           decoder.m_mutex.unlock();
                       });
    }

    void Run() {
        for (;;) {
            std::shared_ptr<SAsideDecode> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake->wait(lock, [this] { return !m_jobs.empty(); });
                job = m_jobs.front();
                m_current = job;
                m_jobs.pop_front();
            }
            SDecoded decoded;
            // Not wanted any more: the picture went (the queue and this
            // thread hold it alone).
            if (job.use_count() > 2) decoded = Decode(*job);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_current != job) continue;
                m_current.reset();
                // Handed over whole: this thread keeps no reference to it.
                job->image = decoded.image;
                decoded.image = wxImage();
                job->scan = std::move(decoded.scan);
                job->ended = true;
            }
            ++asideEnded;
            wxWakeUpIdle();
        }
    }

    struct SDecoded {
        wxImage image;
        std::unique_ptr<wxutil::picture::SPictureScan> scan;
    };

    // Reads only what the job was given before it was queued.
    static SDecoded Decode(SAsideDecode const& job) {
        SDecoded result;
        std::vector<char> inflated;
        char const* data = nullptr;
        size_t size = 0;
        if (job.bytes) {
            data = job.bytes->data();
            size = job.bytes->size();
        } else {
            if (!job.zipped || !Inflate(*job.zipped, inflated)) return result;
            data = inflated.data();
            size = inflated.size();
        }
        std::unique_ptr<wxutil::picture::SPictureScan> scan;
        if (job.scanned) scan.reset(new wxutil::picture::SPictureScan());
        wxutil::SPicture decoded =
            wxutil::DecodeReduced(data, size, static_cast<wxBitmapType>(job.type == 0 ? wxBITMAP_TYPE_ANY : job.type),
                                  job.finest, wxRect(), scan.get());
        result.image = decoded.image;
        decoded.image = wxImage();
        if (scan && scan->done && result.image.IsOk()) result.scan = std::move(scan);
        return result;
    }

    std::mutex m_mutex;
    // Made anew in a forked child, the one before left to it.
    std::condition_variable* m_wake = new std::condition_variable();
    std::deque<std::shared_ptr<SAsideDecode>> m_jobs;
    // The job the worker decodes.
    std::shared_ptr<SAsideDecode> m_current;
    bool m_started = false;
};

} // namespace

bool CPicture::DecodeAside(int level) const {
    if (!m_decodes || m_failed || m_levelSizes.empty() || m_pixels.IsOk() || !HasBytes()) return false;
    level = std::max(0, std::min(level, GetLevelCount() - 1));
    if (m_aside) {
        // Another level under way: this one is asked for once that ends,
        // rather than decoded here while the worker decodes the same bytes.
        if (!m_aside->ended) return true;
        int const taken = TakeAside();
        if (taken < 0 || taken == level) return false;
    }
    if (GetDecodeCost(level) == 0) return false;
    auto job = std::make_shared<SAsideDecode>();
    job->bytes = m_bytes;
    job->zipped = m_zipped;
    job->type = m_type;
    job->level = level;
    job->finest = DecodedLevelFor(level);
    job->scanned = !m_scan;
    m_aside = job;
    CAsideDecoder::Get().Queue(job);
    return true;
}

int CPicture::TakeAside() const {
    if (!m_aside || !m_aside->ended) return -1;
    // Taken: kept as GetLevel keeps what it decodes.
    std::shared_ptr<SAsideDecode> const done = std::move(m_aside);
    ++m_decodes_made;
    if (done->scan && !m_scan) m_scan = std::move(done->scan);
    wxImage image = done->image;
    done->image = wxImage();
    if (!image.IsOk()) {
        // Found damaged, as a decode here finds it.
        MarkDamaged();
        return -1;
    }
    KeepDecoded(done->finest, done->level, image);
    return done->level;
}

bool CPicture::IsDecodingAside() const {
    return m_aside && !m_aside->ended;
}

int CPicture::GetAsideEnded() {
    return asideEnded.load();
}

long long CPicture::GetDecodeCost(int level) const {
    if (!m_decodes || m_failed || m_levelSizes.empty() || m_pixels.IsOk() || !HasBytes()) return 0;
    level = std::max(0, std::min(level, GetLevelCount() - 1));
    CCopyCache const& cache = Copies();
    if (cache.Peek(LevelKey(m_id, level)) != nullptr || cache.FinerLevelOf(m_id, level) >= 0) return 0;
    // libjpeg scales by up to 8 as it reads, but for the blocks of a
    // progressive picture, which it keeps whole; the others are read whole.
    int const read = m_type == wxBITMAP_TYPE_JPEG && !m_readWhole ? std::min(level, 3) : 0;
    return static_cast<long long>(m_levelSizes[static_cast<size_t>(read)].x) *
           m_levelSizes[static_cast<size_t>(read)].y;
}

wxImage CPicture::GetLevelPart(int level, wxRect& part) const {
    TakeAside();
    if (!m_decodes || m_levelSizes.empty() || m_failed) return wxImage();
    level = std::max(0, std::min(level, GetLevelCount() - 1));
    wxSize const size = GetLevelSize(level);
    wxRect const whole(wxPoint(0, 0), size);
    // Grown to whole blocks: a part moved a little is found again.
    int const left = part.x / partBlock * partBlock;
    int const top = part.y / partBlock * partBlock;
    int const right = (part.x + part.width + partBlock - 1) / partBlock * partBlock;
    int const bottom = (part.y + part.height + partBlock - 1) / partBlock * partBlock;
    part = wxRect(left, top, right - left, bottom - top).Intersect(whole);
    if (part.IsEmpty()) return wxImage();
    CCopyCache& cache = Copies();
    if (SCachedPicture const* level0 = cache.Take(LevelKey(m_id, level))) return level0->image.GetSubImage(part);
    CCopyCache::Key const key = PartKey(m_id, level, part);
    if (SCachedPicture const* kept = cache.Take(key)) return kept->image;
    wxImage image;
    if (m_pixels.IsOk()) {
        if (level == 0) image = m_pixels.GetSubBitmap(part).ConvertToImage();
        else image = ReducedBitmap(m_pixels, level, part);
    } else {
        image = Decode(level, part);
    }
    if (!image.IsOk()) return image;
    long long const pixels = static_cast<long long>(image.GetWidth()) * image.GetHeight();
    if (pixels <= MaxKeptLevelPixels) {
        SCachedPicture kept;
        kept.image = image;
        cache.Put(key, kept, pixels);
    }
    return image;
}

wxImage CPicture::GetWhole() const {
    if (!m_decodes || m_failed) return wxImage();
    if (m_pixels.IsOk()) return m_pixels.ConvertToImage();
    if (SCachedPicture const* kept = Copies().Take(LevelKey(m_id, 0))) return kept->image;
    return Decode(0, wxRect());
}

wxBitmap CPicture::GetBitmap() const {
    if (m_pixels.IsOk()) return m_pixels;
    wxImage whole = GetWhole();
    if (!whole.IsOk()) return wxBitmap();
    return wxutil::BitmapOfPicture(std::move(whole));
}

CPictureCover& CPicture::GetCover(int level) const {
    if (m_cover) return *m_cover;
    if (m_pixels.IsOk()) {
        m_cover.reset(new CPictureCover(const_cast<wxBitmap&>(m_pixels)));
        return *m_cover;
    }
    if (!m_scan && !m_mayHaveAlpha) {
        // Opaque by its header: nothing to look at.
        auto scan = std::make_unique<wxutil::picture::SPictureScan>();
        scan->side = wxutil::picture::CoverCellSide(std::max(1, m_size.x), std::max(1, m_size.y));
        scan->columns = (std::max(1, m_size.x) + scan->side - 1) / scan->side;
        scan->rows = (std::max(1, m_size.y) + scan->side - 1) / scan->side;
        scan->least.assign(static_cast<size_t>(scan->columns) * scan->rows, 255);
        scan->uniform = false;
        scan->done = true;
        m_scan = std::move(scan);
    }
    if (!m_scan && m_decodes) {
        // The level the paint needs, decoded with the pass that looks; no
        // finer than one kept.
        int at = level < 0 ? GetLevelCount() - 1 : std::max(0, std::min(level, GetLevelCount() - 1));
        while (at + 1 < GetLevelCount() &&
               static_cast<long long>(m_levelSizes[at].x) * m_levelSizes[at].y > MaxKeptLevelPixels)
            ++at;
        wxImage const image = Decode(at, wxRect());
        long long const pixels = image.IsOk() ? static_cast<long long>(image.GetWidth()) * image.GetHeight() : 0;
        if (image.IsOk() && pixels <= MaxKeptLevelPixels) {
            SCachedPicture kept;
            kept.image = image;
            Copies().Put(LevelKey(m_id, at), kept, pixels);
        }
    }
    static wxutil::picture::SPictureScan const none;
    m_cover.reset(new CPictureCover(m_size, m_scan ? *m_scan : none));
    return *m_cover;
}

} // namespace graphics

namespace graphics {

int PictureTypeOfFileName(wxFileName const& file) {
    wxString const ext = file.GetExt().Lower();
    if (ext.empty()) return 0;
    if (ext == "jpg" || ext == "jpeg") return wxBITMAP_TYPE_JPEG;
    if (ext == "png") return wxBITMAP_TYPE_PNG;
    if (ext == "bmp") return wxBITMAP_TYPE_BMP;
    if (ext == "gif") return wxBITMAP_TYPE_GIF;
    if (ext == "tif" || ext == "tiff") return wxBITMAP_TYPE_TIFF;
    return 0;
}

} // namespace graphics
