#include "rar_izoz/updates/DownloadHandler.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <openssl/evp.h>


#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/gui/ProgressWindow.h"
#include "rar_izoz/gui/WaitTurns.h"
#include "rar_izoz/updates/UpdateManifest.h"
#include "zuvo/core/Delegate.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/net/http/HTTPInStream.h"
#include "zuvo/core/Signal.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/text/Values.h"

#ifndef RAR_IZOZ_UPDATE_KEY
#define RAR_IZOZ_UPDATE_KEY ""
#endif

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;

char const* const CDownloadHandler::CorruptText = "File corrpted (Signature check not successfull)";

namespace {

char const* const TraceSource = "CDownloadHandler";

// The key of handlers made from now on, when a test has set one.
struct STestKey {
    std::mutex mutex;
    bool set = false;
    String key;
};

STestKey& testKey() {
    static STestKey* const key = new STestKey;
    return *key;
}

String initialPublicKey() {
    STestKey& test = testKey();
    std::lock_guard<std::mutex> lock(test.mutex);
    if (test.set) return test.key;
    return String(RAR_IZOZ_UPDATE_KEY);
}

String localText(char const* key, char const* defaultText) {
    return zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

String utf8Text(std::string const& bytes) {
    return zuvo::toStringObjectFromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}

[[noreturn]] void throwOverTime(zuvo::CURI const& source, int limit) {
    String text = localText("rar_izoz.CDownloadHandler.overTime",
                            "The download from '%URI%' did not end within %SECONDS% seconds.");
    text = text.cloneReplace(String("%URI%"), source.toString());
    text = text.cloneReplace(String("%SECONDS%"), zuvo::CDouble::toString(limit / 1000.0));
    throw zuvo::CStreamError(text, &source);
}

// The SHA-256 of the bytes fed so far.
class CDigest {
public:
    CDigest() : m_context(EVP_MD_CTX_new()) {
        if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
    }
    ~CDigest() { EVP_MD_CTX_free(m_context); }
    CDigest(CDigest const&) = delete;
    CDigest& operator=(CDigest const&) = delete;
    void add(void const* data, int length) {
        if (length > 0) EVP_DigestUpdate(m_context, data, static_cast<size_t>(length));
    }
    std::vector<unsigned char> result() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_context, digest, &length);
        return std::vector<unsigned char>(digest, digest + length);
    }

private:
    EVP_MD_CTX* m_context;
};

[[noreturn]] void throwStalled(zuvo::CURI const& source, int limit) {
    String text = zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(
        String("rar_izoz.CDownloadHandler.stalled"),
        String("No data arrived from '%URI%' for %SECONDS% seconds."));
    text = text.cloneReplace(String("%URI%"), source.toString());
    text = text.cloneReplace(String("%SECONDS%"), zuvo::CDouble::toString(limit / 1000.0));
    throw zuvo::CStreamError(text, &source);
}

} // namespace

// ---------------------------------------------------------------- job

CDownload::CDownload(String const& name)
    : m_name(name), m_installedRevision(-1), m_verifiedRevision(-1), m_offeredRevision(-1) {}

zuvo::CURI CDownload::getSourceURI() const {
    return m_sourceURI;
}

void CDownload::setSourceURI(zuvo::CURI const& uri) {
    m_sourceURI = uri;
}

zuvo::CURI CDownload::getTargetURI() const {
    return m_targetURI;
}

void CDownload::setTargetURI(zuvo::CURI const& uri) {
    m_targetURI = uri;
}

String CDownload::getSignature() const {
    return m_signature;
}

void CDownload::setSignature(String const& signature) {
    m_signature = signature;
}

String CDownload::getName() const {
    return m_name;
}

String CDownload::getProduct() const {
    return m_product;
}

void CDownload::setProduct(String const& product) {
    m_product = product;
}

int CDownload::getInstalledRevision() const {
    return m_installedRevision;
}

void CDownload::setInstalledRevision(int revision) {
    m_installedRevision = revision;
}

int CDownload::getVerifiedRevision() const {
    return m_verifiedRevision;
}

int CDownload::getOfferedRevision() const {
    return m_offeredRevision;
}

// ---------------------------------------------------------------- handler

CDownloadHandler::CDownloadHandler(bool showProgress)
    : m_maxProgress(0.0),
      m_progress(0.0),
      m_showProgress(showProgress),
      m_progressItem(0),
      m_result(ResultDone),
      m_timeLimit(zuvo::net::CHTTPClient::DefaultTimeLimit),
      m_totalTimeLimit(DefaultTotalTimeLimit),
      m_sizeLimit(DefaultSizeLimit) {
    P<zuvo::ISignalFactory> signals = zuvo::ISignalFactory::getGlobalInstance();
    m_cancelSignal = signals->createSignal();
    m_finishedSignal = signals->createSignal();
    m_publicKey = initialPublicKey();
    m_progressMutex = zuvo::IMutexFactory::getGlobalInstance()->createMutex();
}

CDownloadHandler::~CDownloadHandler() {
    // A thread left running by a failed execute is told to stop first.
    if (m_thread) {
        m_cancelSignal->set();
        m_thread->join();
    }
}

void CDownloadHandler::setPublicKeyForTests(String const& key) {
    STestKey& test = testKey();
    std::lock_guard<std::mutex> lock(test.mutex);
    test.set = true;
    test.key = key;
}

void CDownloadHandler::addDownload(CDownload* download) {
    m_downloads.push_back(P<CDownload>(download));
}

int CDownloadHandler::getDownloadCount() const {
    return static_cast<int>(m_downloads.size());
}

P<CDownload> CDownloadHandler::getDownload(int index) const {
    return m_downloads[static_cast<size_t>(index)];
}

P<CDownload> CDownloadHandler::findDownload(String const& name) const {
    for (P<CDownload> const& download : m_downloads) {
        if (download && download->getName()->compare(*name, 0, -1) == 0) return download;
    }
    return P<CDownload>();
}

void CDownloadHandler::setTitle(String const& title) {
    m_title = title;
}

String CDownloadHandler::getTitle() const {
    return m_title;
}

String CDownloadHandler::getErrorText() const {
    zuvo::CMutexLock lock(m_progressMutex);
    return m_errorText;
}

int CDownloadHandler::getResult() const {
    zuvo::CMutexLock lock(m_progressMutex);
    return m_result;
}

void CDownloadHandler::setTimeLimit(int milliseconds) {
    m_timeLimit = milliseconds;
}

int CDownloadHandler::getTimeLimit() const {
    return m_timeLimit;
}

void CDownloadHandler::setTotalTimeLimit(int milliseconds) {
    m_totalTimeLimit = milliseconds;
}

int CDownloadHandler::getTotalTimeLimit() const {
    return m_totalTimeLimit;
}

void CDownloadHandler::setSizeLimit(long long bytes) {
    m_sizeLimit = bytes;
}

long long CDownloadHandler::getSizeLimit() const {
    return m_sizeLimit;
}

void CDownloadHandler::setMaxProgress(double maxProgress) {
    zuvo::CMutexLock lock(m_progressMutex);
    m_maxProgress = maxProgress;
}

void CDownloadHandler::setProgress(double progress) {
    zuvo::CMutexLock lock(m_progressMutex);
    m_progress = progress;
}

void CDownloadHandler::setProgressItem(int item) {
    zuvo::CMutexLock lock(m_progressMutex);
    m_progressItem = item;
}

double CDownloadHandler::getMaxProgress() const {
    zuvo::CMutexLock lock(m_progressMutex);
    return m_maxProgress;
}

double CDownloadHandler::getProgress() const {
    zuvo::CMutexLock lock(m_progressMutex);
    return m_progress;
}

int CDownloadHandler::getProgressItem() const {
    zuvo::CMutexLock lock(m_progressMutex);
    return m_progressItem;
}

PT<CProgressWindow> CDownloadHandler::getProgressWindow() const {
    return PT<CProgressWindow>(m_progressWindow);
}

void CDownloadHandler::abort() {
    m_cancelSignal->set();
}

void CDownloadHandler::setResult(int result, String const* errorText) {
    zuvo::CMutexLock lock(m_progressMutex);
    m_result = result;
    if (errorText) m_errorText = *errorText;
}

int CDownloadHandler::execute(zuvo::gui::IWindow* parent) {
    int const count = getDownloadCount();
    if (m_showProgress) {
        zuvo::TOptArg<zuvo::gui::IWindow> owner =
            parent ? zuvo::TOptArg<zuvo::gui::IWindow>(parent) : zuvo::TOptArg<zuvo::gui::IWindow>();
        m_progressWindow = zuvo::newObj<CProgressWindow>(owner, m_title, m_title, count > 1);
        m_progressWindow->setCancelSignal(m_cancelSignal);
    }

    m_thread = zuvo::IThreadManager::getGlobalInstance()->createThread(
        zuvo::TDelegate0V(this, &CDownloadHandler::downloadThreadHandler, false));

    P<zuvo::gui::IProgressBar> itemBar;
    P<zuvo::gui::IProgressBar> overallBar;
    if (m_showProgress) {
        if (count > 1) {
            itemBar = m_progressWindow->getItemProgressBar();
            overallBar = m_progressWindow->getProgressBar();
            if (overallBar) overallBar->setMaxProgress(count);
        } else {
            itemBar = m_progressWindow->getProgressBar();
        }
        m_progressWindow->setVisible(true);
    }

    {
        CWaitTurns turns(m_progressWindow.get());
        P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
        int shownItem = -1;
        double shownMax = -1.0;
        double shownProgress = -1.0;
        while (!m_finishedSignal->isSet()) {
            system->work();
            turns.dispatch();
            if (m_showProgress) {
                int item;
                double maxProgress;
                double progress;
                {
                    zuvo::CMutexLock lock(m_progressMutex);
                    item = m_progressItem;
                    maxProgress = m_maxProgress;
                    progress = m_progress;
                }
                if (item != shownItem) {
                    if (overallBar) overallBar->setProgress(item);
                    shownItem = item;
                    shownMax = -1.0;
                    shownProgress = -1.0;
                }
                if (itemBar && maxProgress != shownMax) itemBar->setMaxProgress(maxProgress);
                if (itemBar && progress != shownProgress) itemBar->setProgress(progress);
                shownMax = maxProgress;
                shownProgress = progress;
            }
            m_finishedSignal->wait(50);
        }
    }

    if (m_showProgress) m_progressWindow->setVisible(false);
    return getResult();
}

void CDownloadHandler::downloadThreadHandler() {
    try {
        for (int index = 0; index < getDownloadCount(); ++index) {
            if (!runJob(index)) break;
        }
    } catch (zuvo::net::CHTTPError const& error) {
        String text = cat(String("HTTP Error "), zuvo::CInt::toString(error.getStatusCode()));
        text = cat(cat(text, " / "), error.getText());
        setResult(ResultHTTPError, &text);
    } catch (zuvo::CException const& error) {
        String const text = zuvo::toStringObject(error.what(), -1);
        setResult(ResultError, &text);
    } catch (std::exception const& error) {
        String const text = zuvo::toStringObject(error.what(), -1);
        setResult(ResultError, &text);
    } catch (...) {
        String const text("Unknown error");
        setResult(ResultError, &text);
    }
    m_finishedSignal->set();
    CApp::_traceEnd(String(TraceSource), String());
}

bool CDownloadHandler::refuse(String const& text) {
    setResult(ResultCorrupt, &text);
    return false;
}

// One job; false when a refusal ends the run. Other failures throw.
bool CDownloadHandler::runJob(int index) {
    setProgressItem(index);
    P<CDownload> download = getDownload(index);
    zuvo::CURI const source = download->getSourceURI();
    zuvo::CURI const target = download->getTargetURI();
    String const signature = download->getSignature();
    CApp::_traceBegin(String(TraceSource),
                      cat(cat(cat(String("Download from "), source.toString()), " to "), target.toString()));

    // Nothing is fetched unless the source is a web address and the signed
    // manifest suits this installation.
    if (!source.hasScheme(String("http")) && !source.hasScheme(String("https"))) {
        String const text = localText("rar_izoz.CDownloadHandler.notWeb",
                                      "Updates come only from http and https addresses, not from '%URI%'.");
        throw zuvo::CURIError(text.cloneReplace(String("%URI%"), source.toString()), &source);
    }
    if (m_publicKey->isEmpty()) return refuse(String("Update refused: there is no update key"));
    if (signature->isEmpty()) return refuse(String("Update refused: it is not signed"));
    CUpdateManifest manifest;
    std::string why;
    if (!manifest.read(signature, why)) return refuse(utf8Text("Update refused: " + why));
    if (!manifest.verify(m_publicKey)) return refuse(String("Update refused: its manifest does not verify"));
    std::string const product = utf8Bytes(download->getProduct());
    if (manifest.getProduct() != product) {
        return refuse(utf8Text("Update refused: it is for the product '" + manifest.getProduct() + "', not '" +
                               product + "'"));
    }
    download->m_offeredRevision = manifest.getRevision();
    if (download->getInstalledRevision() < 0) {
        return refuse(String("Update refused: the installed revision is not known"));
    }
    if (manifest.getRevision() <= download->getInstalledRevision()) {
        return refuse(utf8Text("Update refused: its revision " + std::to_string(manifest.getRevision()) +
                               " is not above the installed revision " +
                               std::to_string(download->getInstalledRevision())));
    }
    long long const expected = manifest.getSize();
    if (m_sizeLimit >= 0 && expected > m_sizeLimit) {
        String text = localText("rar_izoz.CDownloadHandler.tooLarge",
                                "The update from '%URI%' has %BYTES% bytes, more than the %LIMIT% a download may have.");
        text = text.cloneReplace(String("%URI%"), source.toString());
        text = text.cloneReplace(String("%BYTES%"), utf8Text(std::to_string(expected)));
        text = text.cloneReplace(String("%LIMIT%"), utf8Text(std::to_string(m_sizeLimit)));
        throw zuvo::CStreamError(text, &source);
    }

    P<zuvo::IInStream> in = createInStream(source);
    if (auto* http = zuvo::tryCast<zuvo::net::CHTTPInStream>(in.get(), true)) {
        if (m_timeLimit > 0) http->getClient()->setTimeLimit(m_timeLimit);
    }
    P<zuvo::IOutStream> out = zuvo::IStreamManager::getGlobalInstance()->createOutStream(
        target, zuvo::IStreamFactory::OutShareNone, zuvo::IStreamFactory::OpenTypeCreate, false);
    zuvo::CMemoryBlock buffer(CopyBufferSize, nullptr);
    void* data = buffer.getData();
    CDigest digest;

    bool firstLength = true;
    long long nextWait = 0;
    long long received = 0;
    auto const started = std::chrono::steady_clock::now();
    auto lastArrival = started;
    for (;;) {
        if (in->isEndOfStream()) break;
        if (m_cancelSignal->wait(nextWait)) {
            setResult(ResultCancelled, nullptr);
            return true;
        }
        long long const length = in->getLength();
        // A source that announces another size, or sends more than it, is not
        // the signed file; one byte more than is left shows the latter.
        if (length >= 0 && length != expected) return refuse(String(CorruptText));
        long long const left = expected - received + 1;
        int const n = in->readAvailable(data, left < CopyBufferSize ? static_cast<int>(left) : CopyBufferSize);
        received += n;
        if (received > expected) return refuse(String(CorruptText));
        digest.add(data, n);
        out->write(data, n);
        auto const now = std::chrono::steady_clock::now();
        if (n > 0) {
            lastArrival = now;
            if (length > 0) {
                zuvo::CMutexLock lock(m_progressMutex);
                if (firstLength) m_maxProgress = static_cast<double>(length);
                m_progress = static_cast<double>(in->getPosition());
                firstLength = false;
            }
        } else if (m_timeLimit > 0 && now - lastArrival > std::chrono::milliseconds(m_timeLimit)) {
            throwStalled(source, m_timeLimit);
        }
        if (m_totalTimeLimit > 0 && now - started > std::chrono::milliseconds(m_totalTimeLimit)) {
            throwOverTime(source, m_totalTimeLimit);
        }
        nextWait = n < CopyBufferSize ? 20 : 0;
    }

    if (received != expected || digest.result() != manifest.getDigest()) return refuse(String(CorruptText));
    download->m_verifiedRevision = manifest.getRevision();
    return true;
}

} // namespace rar_izoz
