#include "rar_izoz/gui/HTMLView.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <string>

#include "minihtml/HTMLImage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Files.h"
#include "zuvo/Exception.h"
#include "zuvo/Global.h"
#include "zuvo/gui/Image.h"
#include "zuvo/gui/ImageManager.h"
#include "zuvo/MemoryBlock.h"
#include "zuvo/MemoryStream.h"
#include "zuvo/Signal.h"
#include "zuvo/System.h"
#include "zuvo/URI.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;
namespace gui = zuvo::gui;

namespace {

std::string utf8Of(String const& text) {
    if (text->isNull()) return std::string();
    String const bytes = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()));
}

// The real path of a native path, or "" when it does not exist.
std::string realPathOf(std::string const& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string result(resolved);
    std::free(resolved);
    return result;
}

String joined(char const* head, String const& tail) {
    return zuvo::toStringObjectFromUTF8((std::string(head) + utf8Of(tail)).c_str(), -1);
}

void traceLoadError(char const* what) {
    CApp::_trace(String("CHTMLView"), zuvo::toStringObjectFromUTF8((std::string("Error loading ") + what).c_str(), -1));
}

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
    if (scheme->equalsNoCase("http", 0, -1)) return true;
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
      m_loadNesting(0) {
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
            throw zuvo::CError(joined("The source is neither an http address nor inside the skin folder: ",
                                      uri.toString()),
                               String());
        }
        P<zuvo::IMemoryBlock> data = downloadFile(uri, m_stopSignal.get(), nullptr, ImageByteLimit);
        if (!data) return nullptr;
        P<zuvo::CMemoryIOStream> stream = zuvo::newObj<zuvo::CMemoryIOStream>(data.get(), &uri);
        return gui::IImageManager::getGlobalInstance()->loadImage(*stream);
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

String CHTMLView::navigateURL(String const& url) {
    try {
        zuvo::CURI const uri(url);
        if (!isAllowedViewSource(uri)) {
            throw zuvo::CError(joined("The page is neither an http address nor inside the skin folder: ", url),
                               String());
        }
        P<zuvo::IMemoryBlock> data = downloadFile(uri, nullptr, nullptr, PageByteLimit);
        if (!data) return String("");
        std::string bytes(static_cast<char const*>(data->getData()), static_cast<size_t>(data->getSize()));
        // The page is read as text, which ends at its first zero byte.
        size_t const zero = bytes.find('\0');
        if (zero != std::string::npos) {
            std::string const head =
                "The page holds a zero byte at offset " + std::to_string(zero) + "; what follows it is not shown: ";
            CApp::_trace(String("CHTMLView"), joined(head.c_str(), url));
        }
        return zuvo::toStringObject(bytes.c_str(), -1);
    } catch (std::exception const& error) {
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
