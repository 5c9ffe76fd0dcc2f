// Downloads of signed files: the jobs, and the handler that runs them on a
// thread of its own while the GUI thread shows their progress.
#ifndef RAR_IZOZ_DOWNLOADHANDLER_H
#define RAR_IZOZ_DOWNLOADHANDLER_H

#include <vector>

#include "zuvo/core/URI.h"

namespace zuvo {
class IMutex;
class ISignal;
class IThread;
namespace gui {
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CProgressWindow;

// The name of the update's download: the update handler makes it, the
// installation finds it by that name.
constexpr char const UpdateDownloadName[] = "zoz_update";

// One file to fetch: where from, where to, and the signed manifest
// (UpdateManifest.h) its bytes must match, with the product and the installed
// revision the manifest must suit.
class ZUVO_API CDownload : public zuvo::CObject {
public:
    // URIs, signature and product empty; installed revision not known.
    explicit CDownload(zuvo::String const& name);

    zuvo::CURI getSourceURI() const;
    void setSourceURI(zuvo::CURI const& uri);
    zuvo::CURI getTargetURI() const;
    void setTargetURI(zuvo::CURI const& uri);
    // The signed manifest's text.
    zuvo::String getSignature() const;
    void setSignature(zuvo::String const& signature);
    zuvo::String getName() const;
    // The product ID the manifest must name.
    zuvo::String getProduct() const;
    void setProduct(zuvo::String const& product);
    // The manifest's revision must lie above it; below 0 it is not known and
    // the job is refused.
    int getInstalledRevision() const;
    void setInstalledRevision(int revision);
    // The revision of the manifest that the fetched file matched; -1 until
    // the job is done.
    int getVerifiedRevision() const;
    // The revision of the manifest once it verified and named the product,
    // also when the job is refused afterwards; -1 before.
    int getOfferedRevision() const;

private:
    zuvo::CURI m_sourceURI;
    zuvo::CURI m_targetURI;
    zuvo::String m_signature;
    zuvo::String m_name;
    zuvo::String m_product;
    int m_installedRevision;
    int m_verifiedRevision;
    int m_offeredRevision;

    friend class CDownloadHandler;
};

// Runs its jobs one after another on a download thread. Before anything of a
// job is fetched, its source must be an http or https address and its signed
// manifest must verify with the built-in update key, name the job's product,
// a revision above the installed one (which must be known) and a size within
// the size limit; the file must then arrive with exactly the signed size and
// SHA-256, within the idle and the total time limits. Results: 0 done, 1
// cancelled, 2 HTTP error, 3 other error (a source that is no http or https
// address, a manifest's size above the limit, a time limit run out), 4
// refused: no key, no manifest, a manifest that does not verify or does not
// suit, no known installed revision, or bytes that do not match it. The
// result is only ever raised from 0, never reset. The first failure other
// than a cancel ends the run; the target files stay as written (a refused job
// makes none).
//
// GUI thread: everything but downloadThreadHandler. Jobs are added before
// execute, which is called once. Progress values are guarded by the progress
// mutex; result and error text are written before the finished signal.
class ZUVO_API CDownloadHandler : public zuvo::CObject {
public:
    enum Result : int { ResultDone = 0, ResultCancelled = 1, ResultHTTPError = 2, ResultError = 3, ResultCorrupt = 4 };

    // The error text of result 4 for bytes that do not match their manifest.
    static char const* const CorruptText;
    // The largest file a job takes unless told otherwise: 1 GiB.
    static constexpr long long DefaultSizeLimit = 1LL << 30;
    // Milliseconds a job may take unless told otherwise: two hours.
    static constexpr int DefaultTotalTimeLimit = 2 * 60 * 60 * 1000;

    explicit CDownloadHandler(bool showProgress);
    // Joins the download thread.
    ~CDownloadHandler() override;
    CDownloadHandler(CDownloadHandler const&) = delete;
    CDownloadHandler& operator=(CDownloadHandler const&) = delete;

    // The same job may be queued twice; nothing is checked.
    void addDownload(CDownload* download);
    int getDownloadCount() const;
    // The index must lie in 0 to count - 1.
    zuvo::P<CDownload> getDownload(int index) const;
    // The first job whose name equals exactly; null when none.
    zuvo::P<CDownload> findDownload(zuvo::String const& name) const;

    // Title and text of the progress window.
    void setTitle(zuvo::String const& title);
    zuvo::String getTitle() const;

    zuvo::String getErrorText() const;
    int getResult() const;

    // Milliseconds a job may go without receiving a byte (60000 unless told);
    // then it ends with result 3. 0 or less: no bound.
    void setTimeLimit(int milliseconds);
    int getTimeLimit() const;
    // Milliseconds a whole job may take; then it ends with result 3. 0 or
    // less: no bound.
    void setTotalTimeLimit(int milliseconds);
    int getTotalTimeLimit() const;
    // The largest size a manifest may name.
    void setSizeLimit(long long bytes);
    long long getSizeLimit() const;

    // Each takes the progress mutex.
    void setMaxProgress(double maxProgress);
    void setProgress(double progress);
    void setProgressItem(int item);
    double getMaxProgress() const;
    double getProgress() const;
    int getProgressItem() const;

    // The progress window of the last execute that showed one; null before.
    zuvo::PT<CProgressWindow> getProgressWindow() const;

    // Sets the cancel signal; any thread.
    void abort();

    // Runs all jobs and returns the result. Shows the progress window (when
    // asked) over the parent and keeps the GUI alive meanwhile: one worker
    // step of the system and the pending UI, input and timer events per pass,
    // the other top-level windows disabled. An error while the window is made
    // or the thread is started reaches the caller.
    int execute(zuvo::gui::IWindow* parent);

    // The body of the download thread; only execute starts it.
    void downloadThreadHandler();

    // Tests only: the key that handlers made from now on verify against,
    // instead of the built-in one (an empty text: no key).
    static void setPublicKeyForTests(zuvo::String const& key);

private:
    bool runJob(int index);
    // Result 4 with the text; false.
    bool refuse(zuvo::String const& text);
    void setResult(int result, zuvo::String const* errorText);

    zuvo::P<zuvo::IThread> m_thread;
    zuvo::P<zuvo::ISignal> m_cancelSignal;
    zuvo::P<zuvo::ISignal> m_finishedSignal;
    zuvo::P<zuvo::IMutex> m_progressMutex;
    zuvo::P<CProgressWindow> m_progressWindow;
    double m_maxProgress;
    double m_progress;
    bool m_showProgress;
    int m_progressItem;
    zuvo::String m_publicKey;
    int m_result;
    zuvo::String m_errorText;
    zuvo::String m_title;
    int m_timeLimit;
    int m_totalTimeLimit;
    long long m_sizeLimit;
    std::vector<zuvo::P<CDownload>> m_downloads;
};

} // namespace rar_izoz

#endif
