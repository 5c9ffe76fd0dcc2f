#include "rar_izoz/gui/HTMLView.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include "minihtml/HTMLImage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/gui/ProgressWindow.h"
#include "rar_izoz/gui/WaitTurns.h"
#include "zuvo/core/Exception.h"
#include "zuvo/core/Global.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/core/Signal.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/net/http/HTTPInStream.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;
namespace gui = zuvo::gui;

namespace {

// The real path of a native path, or "" when it does not exist.
std::string realPathOf(std::string const& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string result(resolved);
    std::free(resolved);
    return result;
}

String joinedUtf8(char const* head, String const& tail) {
    return zuvo::toStringObjectFromUTF8((std::string(head) + utf8Of(tail)).c_str(), -1);
}

void traceLoadError(char const* what) {
    CApp::_trace(String("CHTMLView"), zuvo::toStringObjectFromUTF8((std::string("Error loading ") + what).c_str(), -1));
}

typedef std::chrono::steady_clock Clock;

// One page fetched for a link on a thread of its own: at most the byte limit,
// within the total and the idle time; its cancel signal stops it between two
// reads. The result and the error are written before the finished signal.
class CPageLoad : public zuvo::CObject {
public:
    CPageLoad(zuvo::CURI const& uri, int totalMillis)
        : m_uri(uri), m_totalMillis(totalMillis), m_received(0), m_length(-1), m_completed(false) {
        zuvo::ISignalFactory* signals = zuvo::ISignalFactory::getGlobalInstance().get();
        cancel = signals->createSignal();
        finished = signals->createSignal();
    }

    void run() {
        try {
            fetch();
        } catch (std::exception const& failure) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_error = failure.what();
        } catch (...) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_error = "Unknown error";
        }
        finished->set();
    }

    // Bytes so far, and the announced length (-1: none).
    void progress(long long& received, long long& length) {
        std::lock_guard<std::mutex> guard(m_lock);
        received = m_received;
        length = m_length;
    }
    // After the finished signal.
    bool completed() const { return m_completed; }
    std::string const& bytes() const { return m_bytes; }
    std::string const& error() const { return m_error; }

    zuvo::P<zuvo::ISignal> cancel;
    zuvo::P<zuvo::ISignal> finished;

private:
    void fetch() {
        Clock::time_point const started = Clock::now();
        Clock::time_point lastByte = started;
        P<zuvo::IInStream> in = createInStream(m_uri);
        if (auto* http = zuvo::tryCast<zuvo::net::CHTTPInStream>(in.get(), true)) {
            http->getClient()->setTimeLimit(CHTMLView::PageIdleLimit);
        }
        char buffer[CopyBufferSize];
        long long wait = 0;
        for (;;) {
            if (cancel->wait(wait)) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_error = "the load was cancelled";
                return;
            }
            if (in->isEndOfStream()) break;
            int const n = in->readAvailable(buffer, CopyBufferSize);
            Clock::time_point const now = Clock::now();
            if (n > 0) lastByte = now;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_bytes.append(buffer, static_cast<size_t>(n));
                m_received = static_cast<long long>(m_bytes.size());
                m_length = in->getLength();
            }
            if (m_bytes.size() > static_cast<size_t>(CHTMLView::PageByteLimit)) {
                throw zuvo::CStreamError(joinedUtf8("The page has more bytes than it may: ", m_uri.toString()), &m_uri);
            }
            if (m_totalMillis > 0 && now - started > std::chrono::milliseconds(m_totalMillis)) {
                throw zuvo::CStreamError(joinedUtf8("The page did not come in time: ", m_uri.toString()), &m_uri);
            }
            if (now - lastByte > std::chrono::milliseconds(CHTMLView::PageIdleLimit)) {
                throw zuvo::CStreamError(joinedUtf8("The page stopped coming: ", m_uri.toString()), &m_uri);
            }
            wait = n < CopyBufferSize ? 20 : 0;
        }
        m_completed = true;
    }

    zuvo::CURI const m_uri;
    int const m_totalMillis;
    std::mutex m_lock;
    long long m_received;
    long long m_length;
    std::string m_bytes;
    std::string m_error;
    bool m_completed;
};

} // namespace

// Holds the loader's reference to its view once the loader has ended, and
// gives it up on the GUI thread: when performed, or earlier when the view
// takes it back on stopping the loader; once either way. The view knows it by
// a plain pointer until then.
class CHTMLView::CLoaderRelease : public zuvo::CObject, public virtual zuvo::IAction {
public:
    // On the loader thread, before it is posted.
    explicit CLoaderRelease(CHTMLView* view) : m_view(view) { view->m_loaderRelease = this; }
    ~CLoaderRelease() override { giveUp(); }
    void performAction() override { giveUp(); }

    void giveUp() {
        if (!m_view) return;
        if (m_view->m_loaderRelease == this) m_view->m_loaderRelease = nullptr;
        // The view may end here.
        m_view = nullptr;
    }

private:
    P<CHTMLView> m_view;
};

bool isAllowedViewSource(zuvo::IURI const& uri) {
    String const scheme = uri.getScheme();
    if (scheme->isNull()) return false;
    if (scheme->equalsNoCase("http", 0, -1) || scheme->equalsNoCase("https", 0, -1)) return true;
    if (!scheme->equalsNoCase("file", 0, -1)) return false;
    std::string const folder = realPathOf(utf8Of(CApp::getGlobalInstance()->getSkinFolder()));
    if (folder.empty()) return false;
    std::string const path = realPathOf(utf8Of(zuvo::ISystem::getGlobalInstance()->uriToNativePath(uri, false)));
    return !path.empty() && path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// ---------------------------------------------------------------- request

CImageRequest::CImageRequest() : m_loaded(false), m_next(nullptr) {}

CImageRequest::~CImageRequest() {
    m_context = nullptr;
    m_element = nullptr;
    m_image = nullptr;
    m_uri = nullptr;
}

PT<CImageRequest> CImageRequest::getNext() const {
    return PT<CImageRequest>(m_next);
}

void CImageRequest::setURI(zuvo::IURI* uri) {
    m_uri = uri;
}

PT<zuvo::IURI> CImageRequest::getURI() const {
    return m_uri;
}

void CImageRequest::setImage(gui::IImage* image) {
    m_image = image;
}

PT<gui::IImage> CImageRequest::getImage() const {
    return m_image;
}

void CImageRequest::setElement(minihtml::CHTMLElement* element) {
    m_element = element;
}

PT<minihtml::CHTMLElement> CImageRequest::getElement() const {
    return m_element;
}

void CImageRequest::setContext(zuvo::IBase* context) {
    m_context = context;
}

PT<zuvo::IBase> CImageRequest::getContext() const {
    return m_context;
}

// ---------------------------------------------------------------- hand-over

CHTMLView::CImageLoadedAction::CImageLoadedAction(CHTMLView* view, CImageRequest* request)
    : m_view(view), m_request(request) {}

CHTMLView::CImageLoadedAction::~CImageLoadedAction() {
    m_request = nullptr;
    m_view = nullptr;
}

void CHTMLView::CImageLoadedAction::performAction() {
    m_view->onImageLoaded(m_request.get());
}

// ---------------------------------------------------------------- view

CHTMLView::CHTMLView(gui::IWindow* parent, gui::ILayoutGroup* layoutGroup, int borders)
    : CHTMLControl(parent, layoutGroup, borders),
      m_firstRequest(nullptr),
      m_loaderRelease(nullptr),
      m_threadRunning(false),
      m_loadNesting(0),
      m_imagePixelLimit(ImagePixelLimit),
      m_viewPixelLimit(ViewPixelLimit),
      m_decodedPixels(0),
      m_pageTimeLimit(PageTimeLimit),
      m_pageLoading(false) {
    zuvo::ISignalFactory* signals = zuvo::ISignalFactory::getGlobalInstance().get();
    m_stopSignal = signals->createSignal();
    m_stoppedSignal = signals->createSignal();
    zuvo::IMutexFactory* mutexes = zuvo::IMutexFactory::getGlobalInstance().get();
    m_deliveryMutex = mutexes->createMutex();
    m_requestMutex = mutexes->createMutex();
    setVertMargin(3);
    setHorzMargin(3);

    P<zuvo::IURI> skin = zuvo::ISystem::getGlobalInstance()->nativePathToURI(CApp::getGlobalInstance()->getSkinFolder());
    zuvo::CURI const images(*skin, zuvo::CURI(String("images/")));
    zuvo::CURI const placeholder(images, zuvo::CURI(String("ImageEmpty.png")));
    m_emptyImage = gui::IImageManager::getGlobalInstance()->tryLoadImage(placeholder);

    setImageManager(this);
    setNavigateHandler(this);
}

CHTMLView::~CHTMLView() {
    // The loader gave up its reference before this can run: it touches the
    // view no more and only has to end.
    stopLoader(false);
    m_requests.clear();
    m_firstRequest = nullptr;
    m_requestMutex = nullptr;
    m_deliveryMutex = nullptr;
    m_emptyImage = nullptr;
    m_stoppedSignal = nullptr;
    m_stopSignal = nullptr;
    m_loadThread = nullptr;
}

int CHTMLView::doContentLayout(int width, int height) {
    return CHTMLControl::doContentLayout(width, height);
}

void CHTMLView::paintBackground(gui::IDraw& draw) {
    CFlowControl::paintBackground(draw);
}

void CHTMLView::paintContent(gui::IDraw& draw) {
    CFlowControl::paintContent(draw);
}

void CHTMLView::beginLoad() {
    ++m_loadNesting;
}

void CHTMLView::endLoad() {
    --m_loadNesting;
    if (m_loadNesting > 0) return;
    m_loadNesting = 0;
    repaintContent(nullptr);
}

void CHTMLView::setPixelLimits(long long perImage, long long total) {
    m_imagePixelLimit = perImage;
    m_viewPixelLimit = total;
}

PT<gui::IImage> CHTMLView::getEmptyImage() const {
    return m_emptyImage;
}

bool CHTMLView::hasLoadThread() const {
    return m_loadThread != nullptr;
}

void CHTMLView::requestImage(minihtml::CHTMLControl* control, minihtml::CHTMLElement* element,
                             String const& source, zuvo::IBase* context) {
    zuvo::CMutexLock lock(m_requestMutex.get());
    if (minihtml::CHTMLImage* image = zuvo::tryCast<minihtml::CHTMLImage>(element)) {
        if (m_emptyImage) image->setEmptyImage(m_emptyImage.get());
    }
    zuvo::CURI const uri(source);
    String const text = uri.toString();
    for (CImageRequest* r = m_firstRequest; r; r = r->getNext().get()) {
        P<zuvo::IURI> known = r->getURI();
        P<gui::IImage> loaded = r->getImage();
        if (!loaded || !known || !(known->toString() == text)) continue;
        bool redraw = true;
        if (control) control->deliverImage(element, source, loaded.get(), context, redraw);
        return;
    }
    P<CImageRequest> request = zuvo::newObj<CImageRequest>();
    request->setURI(zuvo::newObj<zuvo::CURI>(uri).get());
    request->setSource(source);
    request->setElement(element);
    request->setContext(context);
    request->setLoaded(false);
    request->setNext(m_firstRequest);
    m_requests.push_back(request);
    m_firstRequest = request.get();

    beginLoad();
    if (!m_threadRunning) {
        // A loader that has left its loop may still be in its last steps.
        P<CHTMLView> keep(this);
        reapLoader();
        m_stopSignal->reset();
        m_stoppedSignal->reset();
        m_threadRunning = true;
        // The loader holds the view until its end, when a posted action gives
        // the reference up on the GUI thread.
        addRef();
        try {
            m_loadThread = zuvo::IThreadManager::getGlobalInstance()->createThread(
                zuvo::TDelegate0V(this, &CHTMLView::loadThreadHandler, false));
        } catch (...) {
            m_threadRunning = false;
            release();
            throw;
        }
    }
}

void CHTMLView::loadThreadHandler() {
    m_requestMutex->lock();
    m_stoppedSignal->reset();
    for (;;) {
        CImageRequest* request = m_firstRequest;
        while (request && request->isLoaded()) request = request->getNext().get();
        if (!request) break;
        P<CImageRequest> held(request);
        P<zuvo::IURI> address = request->getURI();
        zuvo::CURI const uri(*address);
        m_requestMutex->unlock();
        P<gui::IImage> image;
        try {
            image = loadImage(uri);
        } catch (...) {
            // loadImage traces what it can; anything else is a failed load.
            image = nullptr;
        }
        m_requestMutex->lock();
        if (m_stopSignal->isSet()) break;
        request->setLoaded(true);
        request->setImage(image.get());
        zuvo::ISystem::getGlobalInstance()->postAction(zuvo::newObj<CImageLoadedAction>(this, request).get());
    }
    m_threadRunning = false;
    m_requestMutex->unlock();
    // The release goes before the end is reported, so that whoever waits for
    // the end finds it; the thread touches nothing of the view after it.
    P<zuvo::ISignal> stopped = m_stoppedSignal;
    {
        P<zuvo::IAction> give = zuvo::newObj<CLoaderRelease>(this);
        release();
        zuvo::ISystem::getGlobalInstance()->postAction(give.get());
    }
    stopped->set();
}

PT<gui::IImage> CHTMLView::loadImage(zuvo::CURI const& uri) {
    try {
        if (!isAllowedViewSource(uri)) {
            throw zuvo::CError(
                joinedUtf8("The source is neither an http(s) address nor inside the skin folder: ", uri.toString()),
                String());
        }
        long long const perImage = m_imagePixelLimit;
        long long const left = m_viewPixelLimit - m_decodedPixels;
        long long const bound = left < perImage ? left : perImage;
        if (bound <= 0) {
            throw zuvo::CError(joinedUtf8("The page's images have taken all the pixels they may: ", uri.toString()),
                               String());
        }
        P<zuvo::IMemoryBlock> data = downloadFile(uri, m_stopSignal.get(), nullptr, ImageByteLimit);
        if (!data) return nullptr;
        P<zuvo::CMemoryIOStream> stream = zuvo::newObj<zuvo::CMemoryIOStream>(data.get(), &uri);
        P<gui::IImage> image;
        {
            // The loaders refuse a larger image before they make it, and give
            // up once the loader is stopped.
            gui::CDecodedPixelBound bounded(bound);
            gui::CDecodeStop stop(m_stopSignal.get());
            image = gui::IImageManager::getGlobalInstance()->loadImage(*stream);
        }
        if (image) {
            zuvo::CSize const size = image->getSize();
            m_decodedPixels += static_cast<long long>(size.width) * size.height;
        }
        return image;
    } catch (std::exception const& error) {
        traceLoadError(error.what());
        return nullptr;
    }
}

void CHTMLView::onImageLoaded(CImageRequest* request) {
    P<CImageRequest> held(request);
    {
        zuvo::CMutexLock lock(m_deliveryMutex.get());
        P<minihtml::CHTMLElement> element = request->getElement();
        P<gui::IImage> image = request->getImage();
        P<zuvo::IBase> context = request->getContext();
        bool redraw = true;
        deliverImage(element.get(), request->getSource(), image.get(), context.get(), redraw);
    }
    endLoad();
}

void CHTMLView::cancelImageRequests(minihtml::CHTMLControl*) {
    if (!m_loadThread) return;
    P<CHTMLView> keep(this);
    stopLoader(true);
}

void CHTMLView::stopLoader(bool runPostedActions) {
    if (!m_loadThread) return;
    m_stopSignal->set();
    // Asked for only when needed: a view may end while the process ends,
    // when the system is no longer to be had.
    P<zuvo::ISystem> system;
    if (runPostedActions) system = zuvo::ISystem::getGlobalInstance();
    // Bounded steps: posted actions go on while the loader comes to its stop
    // test.
    while (!m_stoppedSignal->isSet()) {
        if (runPostedActions) system->work();
        m_stoppedSignal->wait(50);
    }
    m_stopSignal->reset();
    reapLoader();
}

void CHTMLView::reapLoader() {
    if (!m_loadThread) return;
    // Only the last steps are left: the loop is over.
    while (!m_stoppedSignal->isSet()) m_stoppedSignal->wait(50);
    P<zuvo::IThread> thread = m_loadThread;
    m_loadThread = nullptr;
    thread->join();
    // Its reference goes now rather than at a later step, so that the view's
    // life ends with its owner's reference. Never set in the destructor.
    if (m_loaderRelease) m_loaderRelease->giveUp();
}

void CHTMLView::setPageTimeLimit(int milliseconds) {
    m_pageTimeLimit = milliseconds;
}

int CHTMLView::getPageTimeLimit() const {
    return m_pageTimeLimit;
}

PT<CProgressWindow> CHTMLView::getPageProgressWindow() const {
    return m_pageProgress;
}

String CHTMLView::navigateURL(String const& url) {
    P<CHTMLView> keep(this);
    // The wait runs events: a link followed meanwhile is not.
    if (m_pageLoading) {
        traceLoadError(utf8Of(joinedUtf8("a page is loading already: ", url)).c_str());
        return String("");
    }
    try {
        zuvo::CURI const uri(url);
        if (!isAllowedViewSource(uri)) {
            throw zuvo::CError(joinedUtf8("The page is neither an http(s) address nor inside the skin folder: ", url),
                               String());
        }
        struct SLoading {
            bool& flag;
            explicit SLoading(bool& loading) : flag(loading) { flag = true; }
            ~SLoading() { flag = false; }
        } loading(m_pageLoading);
        P<CPageLoad> load = zuvo::newObj<CPageLoad>(uri, m_pageTimeLimit);
        P<zuvo::IThread> thread = zuvo::IThreadManager::getGlobalInstance()->createThread(
            zuvo::TDelegate0V(load.get(), &CPageLoad::run, true));

        // The progress window over the view's frame; without the skin's layout
        // the wait goes on without one.
        P<gui::IWindow> top = getContentWindow();
        while (top) {
            P<gui::IWindow> up = top->getParentWindow();
            if (!up) break;
            top = up;
        }
        P<CLocale> locale = CApp::getGlobalInstance()->getLocale();
        String const title = locale ? locale->_(String("qinet.CHTMLView.loadingPage"), String("Loading page..."))
                                    : String("Loading page...");
        try {
            zuvo::TOptArg<gui::IWindow> owner = top ? zuvo::TOptArg<gui::IWindow>(top.get())
                                                     : zuvo::TOptArg<gui::IWindow>();
            m_pageProgress = zuvo::newObj<CProgressWindow>(owner, title, title, false);
            m_pageProgress->setCancelSignal(load->cancel);
            m_pageProgress->setVisible(true);
        } catch (zuvo::CException const&) {
            m_pageProgress = nullptr;
        }
        {
            CWaitTurns turns(m_pageProgress.get());
            P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
            P<gui::IProgressBar> bar = m_pageProgress ? m_pageProgress->getProgressBar() : PT<gui::IProgressBar>();
            while (!load->finished->isSet()) {
                system->work();
                turns.dispatch();
                if (bar) {
                    long long received = 0;
                    long long length = -1;
                    load->progress(received, length);
                    bar->setMaxProgress(static_cast<double>(length > 0 ? length : PageByteLimit));
                    bar->setProgress(static_cast<double>(received));
                }
                load->finished->wait(20);
            }
        }
        if (m_pageProgress) m_pageProgress->setVisible(false);
        m_pageProgress = nullptr;
        thread->join();
        if (!load->completed()) {
            throw zuvo::CError(joinedUtf8((load->error() + ": ").c_str(), url), String());
        }
        std::string const& bytes = load->bytes();
        // The page is read as text, which ends at its first zero byte.
        size_t const zero = bytes.find('\0');
        if (zero != std::string::npos) {
            std::string const head =
                "The page holds a zero byte at offset " + std::to_string(zero) + "; what follows it is not shown: ";
            CApp::_trace(String("CHTMLView"), joinedUtf8(head.c_str(), url));
        }
        return zuvo::toStringObject(bytes.c_str(), -1);
    } catch (std::exception const& error) {
        m_pageProgress = nullptr;
        traceLoadError(error.what());
        return String("");
    }
}

void CHTMLView::addImageForRequest(gui::IImage* image, String const& url) {
    P<CImageRequest> request = zuvo::newObj<CImageRequest>();
    request->setURI(zuvo::newObj<zuvo::CURI>(url).get());
    request->setSource(url);
    request->setImage(image);
    request->setLoaded(true);
    request->setNext(m_firstRequest);
    m_requests.push_back(request);
    m_firstRequest = request.get();
}

void CHTMLView::detach() {
    cancelImageRequests(nullptr);
    P<CHTMLView> keep(this);
    setImageManager(nullptr);
    setNavigateHandler(nullptr);
}

zuvo::CSize CHTMLViewGUISize::getSizeForWindow(gui::IWindow*) const {
    return zuvo::CSize(m_width, m_height);
}

} // namespace rar_izoz
