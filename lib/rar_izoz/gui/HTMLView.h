// The HTML view of the services' message dialogs: an HTML control that loads
// its document's images on a thread of its own and downloads the pages that
// links open in it.
#ifndef RAR_IZOZ_HTMLVIEW_H
#define RAR_IZOZ_HTMLVIEW_H

#include <atomic>
#include <vector>

#include "minihtml/HTMLControl.h"
#include "zuvo/services/Action.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/layout/GUISize.h"

namespace zuvo {
class CURI;
class IMutex;
class ISignal;
class IThread;
class IURI;
} // namespace zuvo

namespace rar_izoz {

class CProgressWindow;

// One image asked for. The list through next is the view's: newest first,
// pointers not counted (the view's vector holds the references).
class ZUVO_API CImageRequest : public zuvo::CObject {
public:
    CImageRequest();
    ~CImageRequest() override;
    CImageRequest(CImageRequest const&) = delete;
    CImageRequest& operator=(CImageRequest const&) = delete;

    void setLoaded(bool loaded) { m_loaded = loaded; }
    bool isLoaded() const { return m_loaded; }
    void setNext(CImageRequest* next) { m_next = next; }
    zuvo::PT<CImageRequest> getNext() const;
    void setURI(zuvo::IURI* uri);
    zuvo::PT<zuvo::IURI> getURI() const;
    void setImage(zuvo::gui::IImage* image);
    zuvo::PT<zuvo::gui::IImage> getImage() const;
    void setElement(minihtml::CHTMLElement* element);
    zuvo::PT<minihtml::CHTMLElement> getElement() const;
    void setContext(zuvo::IBase* context);
    zuvo::PT<zuvo::IBase> getContext() const;
    // The text the request was made with, handed back unchanged.
    void setSource(zuvo::String const& source) { m_source = source; }
    zuvo::String getSource() const { return m_source; }

private:
    bool m_loaded;
    zuvo::P<zuvo::IURI> m_uri;
    zuvo::P<zuvo::gui::IImage> m_image;
    zuvo::P<minihtml::CHTMLElement> m_element;
    zuvo::P<zuvo::IBase> m_context;
    CImageRequest* m_next;
    zuvo::String m_source;
};

// The control is its own image manager and navigate handler. Images and pages
// come only from http and https addresses and from files inside the services' skin
// folder; any other source is a failed load. Images are loaded newest request
// first on one thread at a time and handed over on the GUI thread; a batch of
// loads (a document and the images queued while it loaded) ends with one full
// repaint. Margins are 3 on every side. GUI thread only, but the loader.
class ZUVO_API CHTMLView : public minihtml::CHTMLControl,
                           public virtual minihtml::CHTMLControl::IImageManager,
                           public virtual minihtml::CHTMLControl::INavigateHandler {
public:
    // The hand-over of one loaded request; holds the view.
    class ZUVO_API CImageLoadedAction : public zuvo::CObject, public virtual zuvo::IAction {
    public:
        CImageLoadedAction(CHTMLView* view, CImageRequest* request);
        ~CImageLoadedAction() override;
        void performAction() override;

    private:
        zuvo::P<CHTMLView> m_view;
        zuvo::P<CImageRequest> m_request;
    };

    // Byte limits of a downloaded image and page.
    static int const ImageByteLimit = 16 * 1024 * 1024;
    static int const PageByteLimit = 4 * 1024 * 1024;
    // Milliseconds a page may take, and may go without a byte.
    static constexpr int PageTimeLimit = 120000;
    static constexpr int PageIdleLimit = 60000;
    // Decoded pixels of one image, and of all the images a view decodes (its
    // page and the pages its links open in it); an image beyond either is not
    // decoded and keeps the placeholder.
    static constexpr long long ImagePixelLimit = 4096LL * 4096;
    static constexpr long long ViewPixelLimit = 32LL * 1024 * 1024;

    // Raises CFileNotFoundError when the skin has no "images/ImageEmpty.png";
    // without a loader for it the view has no placeholder.
    CHTMLView(zuvo::gui::IWindow* parent, zuvo::gui::ILayoutGroup* layoutGroup, int borders);
    ~CHTMLView() override;
    CHTMLView(CHTMLView const&) = delete;
    CHTMLView& operator=(CHTMLView const&) = delete;

    int doContentLayout(int width, int height) override;
    void paintBackground(zuvo::gui::IDraw& draw) override;
    void paintContent(zuvo::gui::IDraw& draw) override;
    void beginLoad() override;
    // At nesting 0 (never below) repaints the whole content.
    void endLoad() override;

    void requestImage(minihtml::CHTMLControl* control, minihtml::CHTMLElement* element, zuvo::String const& source,
                      zuvo::IBase* context) override;
    // Stops the loader and waits for it in bounded steps that run posted
    // actions (a picture being decoded is given up); the queued requests stay
    // for the next loader.
    void cancelImageRequests(minihtml::CHTMLControl* control) override;
    // The page's bytes up to the first zero byte, one character each; "" when
    // the download gives nothing, fails or is cancelled (traced), so the page
    // stays. The page loads on a thread of its own, at most PageByteLimit bytes
    // within the page time limit; meanwhile the GUI thread keeps its events and
    // posted actions going and shows the progress window, whose Cancel ends the
    // load at once.
    zuvo::String navigateURL(zuvo::String const& url) override;
    // Milliseconds a page may take (PageTimeLimit unless told).
    void setPageTimeLimit(int milliseconds);
    int getPageTimeLimit() const;
    // The progress window of the page load under way; null otherwise.
    zuvo::PT<CProgressWindow> getPageProgressWindow() const;

    // A loaded request for the address, answering later requests of the same
    // text.
    void addImageForRequest(zuvo::gui::IImage* image, zuvo::String const& url);
    // Cancels the loads and drops the view's registrations with itself as
    // image manager and navigate handler, so that its owner's release ends it.
    void detach();

    int getLoadNesting() const { return m_loadNesting; }
    // Other pixel limits for this view (tests).
    void setPixelLimits(long long perImage, long long total);
    // The pixels of the images decoded so far.
    long long getDecodedPixels() const { return m_decodedPixels; }
    zuvo::PT<zuvo::gui::IImage> getEmptyImage() const;
    bool hasLoadThread() const;

    // Loader side.
    void loadThreadHandler();
    zuvo::PT<zuvo::gui::IImage> loadImage(zuvo::CURI const& uri);
    void onImageLoaded(CImageRequest* request);

private:
    class CLoaderRelease;

    void stopLoader(bool runPostedActions);
    // Waits for an ended loader's last steps, joins it and takes its
    // reference back; GUI thread.
    void reapLoader();

    CImageRequest* m_firstRequest;
    // The ended loader's reference while its release is still to run.
    CLoaderRelease* m_loaderRelease;
    zuvo::P<zuvo::IThread> m_loadThread;
    zuvo::P<zuvo::ISignal> m_stopSignal;
    zuvo::P<zuvo::ISignal> m_stoppedSignal;
    zuvo::P<zuvo::gui::IImage> m_emptyImage;
    bool m_threadRunning;
    int m_loadNesting;
    zuvo::P<zuvo::IMutex> m_deliveryMutex;
    zuvo::P<zuvo::IMutex> m_requestMutex;
    std::vector<zuvo::P<CImageRequest>> m_requests;
    std::atomic<long long> m_imagePixelLimit;
    std::atomic<long long> m_viewPixelLimit;
    std::atomic<long long> m_decodedPixels;
    int m_pageTimeLimit;
    bool m_pageLoading;
    zuvo::P<CProgressWindow> m_pageProgress;
};

// A GUI size of fixed width and height, for any window.
class ZUVO_API CHTMLViewGUISize : public zuvo::CObject, public virtual zuvo::gui::IGUISize {
public:
    CHTMLViewGUISize(int width, int height) : m_width(width), m_height(height) {}
    zuvo::CSize getSizeForWindow(zuvo::gui::IWindow* window) const override;

private:
    int m_width;
    int m_height;
};

// Whether a source may be read by the services' views: an http or https address, or a
// file address inside the skin folder.
ZUVO_API bool isAllowedViewSource(zuvo::IURI const& uri);

} // namespace rar_izoz

#endif
