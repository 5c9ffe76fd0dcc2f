// What the image and animation managers share: asking their loaders, newest
// first, for the first that reads a source. Internal to the library.
#ifndef ZUVO_GUI_LOADERCHAIN_H
#define ZUVO_GUI_LOADERCHAIN_H

#include "zuvo/containers/Array.h"
#include "zuvo/services/ResetableInStreamEmulator.h"

namespace zuvo {
namespace gui {

// The first non-null answer of tryLoad(loader) over the loaders, newest first.
template <class Result, class Loader, class TryLoad>
P<Result> tryLoadersNewestFirst(IArray& loaders, TryLoad tryLoad) {
    for (int i = loaders.getSize() - 1; i >= 0; --i) {
        P<Loader> loader = cast<Loader>(loaders[i]);
        P<Result> result = tryLoad(*loader);
        if (result) return result;
    }
    return nullptr;
}

// The same over a stream: each loader after the first starts again where the
// stream stood; a stream that cannot go back is read through an emulator when
// more than one loader may read it.
template <class Result, class Loader, class TryLoad>
P<Result> tryLoadersOnStream(IArray& loaders, IInStream& stream, TryLoad tryLoad) {
    int const count = loaders.getSize();
    IInStream* source = &stream;
    IResetableInStream* resetable = tryCast<IResetableInStream>(&stream);
    // Declared before the marker, so that the marker goes first.
    P<CResetableInStreamEmulator> wrapper;
    if (!resetable && count > 1) {
        wrapper = newObj<CResetableInStreamEmulator>(&stream, TOptArg<IStreamManager>());
        resetable = wrapper;
        source = wrapper;
    }
    P<IStreamMarker> marker;
    for (int i = count - 1; i >= 0; --i) {
        if (i > 0 && marker.isNull()) marker = resetable->createMarker();
        P<Loader> loader = cast<Loader>(loaders[i]);
        P<Result> result = tryLoad(*loader, *source);
        if (result) return result;
        if (i > 0) resetable->resetToMarker(*marker);
    }
    return nullptr;
}

} // namespace gui
} // namespace zuvo

#endif
