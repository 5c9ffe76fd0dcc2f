// Image loaders and the image manager, the registry of loaders that is itself
// a loader.
#ifndef ZUVO_GUI_IMAGEMANAGER_H
#define ZUVO_GUI_IMAGEMANAGER_H

#include "zuvo/core/Global.h"
#include "zuvo/gui/imaging/Image.h"

namespace zuvo {

class IArray;
class IInStream;
class IURI;
class IValueList;

namespace gui {

// Reads images of one or more file formats. The options are a value list from
// which each loader reads its own keys.
class ZUVO_API IImageLoader : public virtual IBase {
public:
    // Null when the loader does not take this input.
    virtual P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) = 0;
    // Read from the stream's current position; null when the loader does not
    // take this input.
    virtual P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) = 0;
    // Never null: throws when the image cannot be loaded.
    virtual P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) = 0;
    virtual P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) = 0;
};

// A registry of loaders that is a loader: the loader registered last is asked
// first. No lock: loaders are registered while the system starts.
class ZUVO_API IImageManager : public virtual IImageLoader {
public:
    // The loader must not be null (CInvalidArgError).
    virtual void addImageLoader(IImageLoader* loader) = 0;
    // Removes the first registration of this very loader, if any.
    virtual void removeImageLoader(IImageLoader* loader) = 0;

    // The process-wide manager, made holding the TGA loader.
    ZUVO_DECLARE_GLOBAL_INSTANCE(IImageManager)
};

// Makes a CImageManager with a CTGAImageLoader registered (addTGAImageLoader).
ZUVO_API PT<IImageManager> createGlobalImageManager();

class ZUVO_API CImageManager : public CObject, public virtual IImageManager {
public:
    CImageManager();
    ~CImageManager() override;
    CImageManager(CImageManager const&) = delete;
    CImageManager& operator=(CImageManager const&) = delete;

    void addImageLoader(IImageLoader* loader) override;
    void removeImageLoader(IImageLoader* loader) override;

    // The first image any loader returns, asking from the newest to the oldest.
    P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    // Each loader starts where the first one started: a resetable stream goes
    // back to a marker of its own; any other stream is wrapped in a
    // CResetableInStreamEmulator when more than one loader is registered.
    // After a complete failure the stream stays where the oldest loader left it.
    P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;
    // Null from tryLoadImage throws CFileFormatNotSupportedError for the URI.
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options = nil) override;
    // Null from tryLoadImage throws CFileFormatNotSupportedError for the
    // stream's URI, or without one.
    P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList> options = nil) override;

private:
    P<IArray> m_loaders;
};

} // namespace gui
} // namespace zuvo

#endif
