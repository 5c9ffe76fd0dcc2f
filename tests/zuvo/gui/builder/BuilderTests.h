// What the GUI builder tests share: documents served from memory by a counting
// stream factory ("mem:" URIs), images from a counting image loader, a
// localizer that records the keys it is asked, and readers of built windows.
#ifndef TESTS_ZUVO_GUI_BUILDER_BUILDERTESTS_H
#define TESTS_ZUVO_GUI_BUILDER_BUILDERTESTS_H

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/builder/GUIBuilder.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/PixelFormat.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/window/Window.h"

namespace gui_test {
class CCoreLog;
}

namespace builder_test {

using namespace zuvo;
using namespace zuvo::gui;

inline std::string str(String const& text) {
    if (text->isNull()) return "<null>";
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

inline String text(std::string const& bytes) {
    return toUTF8StringObject(reinterpret_cast<unsigned char const*>(bytes.c_str()), -1);
}

// Serves "mem:" URIs from a table of texts and counts the opens of each.
class CMemFactory : public CObject, public virtual IStreamFactory {
public:
    PT<ISeekableInStream> tryCreateSeekableInStream(IURI const& u, InShare) override {
        if (!u.hasScheme(String("mem"))) return nullptr;
        std::string const name = str(u.toASCIIString());
        ++opened[name];
        auto const file = files.find(name);
        if (file == files.end()) throw CFileNotFoundError(u);
        P<CMemoryIOStream> stream = newObj<CMemoryIOStream>();
        if (!file->second.empty()) stream->write(file->second.data(), static_cast<int>(file->second.size()));
        stream->seek(0);
        return PT<ISeekableInStream>(stream.get());
    }
    PT<ISeekableInStream> createSeekableInStream(IURI const& u, InShare s) override {
        P<ISeekableInStream> stream = tryCreateSeekableInStream(u, s);
        if (!stream) throw CFileNotFoundError(u);
        return PT<ISeekableInStream>(stream.get());
    }
    PT<IInStream> tryCreateInStream(IURI const& u, InShare s) override {
        return PT<IInStream>(P<ISeekableInStream>(tryCreateSeekableInStream(u, s)).get());
    }
    PT<IInStream> createInStream(IURI const& u, InShare s) override {
        return PT<IInStream>(P<ISeekableInStream>(createSeekableInStream(u, s)).get());
    }
    PT<IResetableInStream> tryCreateResetableInStream(IURI const& u, InShare s) override {
        return PT<IResetableInStream>(P<ISeekableInStream>(tryCreateSeekableInStream(u, s)).get());
    }
    PT<IResetableInStream> createResetableInStream(IURI const& u, InShare s) override {
        return PT<IResetableInStream>(P<ISeekableInStream>(createSeekableInStream(u, s)).get());
    }
    PT<IOutStream> tryCreateOutStream(IURI const&, OutShare, OpenType, bool) override { return nullptr; }
    PT<IOutStream> createOutStream(IURI const& u, OutShare, OpenType, bool) override { throw CFileNotFoundError(u); }
    PT<IResetableOutStream> tryCreateResetableOutStream(IURI const&, OutShare, OpenType, bool) override {
        return nullptr;
    }
    PT<IResetableOutStream> createResetableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<ISeekableOutStream> tryCreateSeekableOutStream(IURI const&, OutShare, OpenType, bool) override {
        return nullptr;
    }
    PT<ISeekableOutStream> createSeekableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<IIOStream> tryCreateIOStream(IURI const&, IOShare, OpenType, bool) override { return nullptr; }
    PT<IIOStream> createIOStream(IURI const& u, IOShare, OpenType, bool) override { throw CFileNotFoundError(u); }
    PT<IResetableIOStream> tryCreateResetableIOStream(IURI const&, IOShare, OpenType, bool) override {
        return nullptr;
    }
    PT<IResetableIOStream> createResetableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }
    PT<ISeekableIOStream> tryCreateSeekableIOStream(IURI const&, IOShare, OpenType, bool) override {
        return nullptr;
    }
    PT<ISeekableIOStream> createSeekableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        throw CFileNotFoundError(u);
    }

    std::map<std::string, std::string> files;
    std::map<std::string, int> opened;
};

// Gives an RGBA image of the listed size for each listed "mem:" URI and
// counts every URI it is asked for.
class CCountingImageLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadImage(IURI const& uri, TConstOptArg<IValueList>) override {
        std::string const name = str(uri.toASCIIString());
        ++asked[name];
        auto const found = sizes.find(name);
        if (found == sizes.end()) return nullptr;
        P<CRGBAImage> image = newObj<CRGBAImage>(found->second, CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24));
        unsigned char* data = static_cast<unsigned char*>(image->getRGBADataBlock());
        for (int i = 0; i < found->second.width * found->second.height * 4; ++i) data[i] = 0xFF;
        // Pixels in the first column get the listed alpha.
        auto const alpha = firstColumnAlpha.find(name);
        if (alpha != firstColumnAlpha.end()) {
            for (int y = 0; y < found->second.height; ++y) data[y * found->second.width * 4 + 3] = alpha->second;
        }
        return P<IImage>(image.get());
    }
    P<IImage> tryLoadImage(IInStream&, TConstOptArg<IValueList>) override { return nullptr; }
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList> options) override {
        P<IImage> image = tryLoadImage(uri, options);
        if (!image) throw CFileFormatNotSupportedError(&uri);
        return image;
    }
    P<IImage> loadImage(IInStream&, TConstOptArg<IValueList>) override { throw CFileFormatNotSupportedError(); }

    int total() const {
        int n = 0;
        for (auto const& entry : asked) n += entry.second;
        return n;
    }

    std::map<std::string, CSize> sizes;
    std::map<std::string, unsigned char> firstColumnAlpha;
    std::map<std::string, int> asked;
};

// The standard localizer that writes down every key it is asked.
class CRecordingLocalizer : public CStringLocalizer {
public:
    String getLocalString(String const& key, String const& defaultText) const override {
        asked.push_back(str(key));
        return CStringLocalizer::getLocalString(key, defaultText);
    }
    mutable std::vector<std::string> asked;
};

inline CRecordingLocalizer& localizer() {
    return dynamic_cast<CRecordingLocalizer&>(*IStringLocalizer::getGlobalInstance());
}

// A builder with the base folder "mem:/app/layout/", documents served from
// memory and the counting image loader installed.
class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TiXmlBase::SetCondenseWhiteSpace(false);
        factory = newObj<CMemFactory>();
        IStreamManager::getGlobalInstance()->addStreamFactory(factory);
        images = newObj<CCountingImageLoader>();
        IImageManager::getGlobalInstance()->addImageLoader(images);
        builder = newObj<CGUIBuilder>();
        builder->setBaseFolder(P<IURI>(newObj<CURI>(String("mem:/app/layout/"))).get());
        localizer().asked.clear();
    }
    void TearDown() override {
        builder = nullptr;
        IImageManager::getGlobalInstance()->removeImageLoader(images);
        IStreamManager::getGlobalInstance()->removeStreamFactory(factory);
        localizer().clear();
    }

    // Serves the text under the path inside "mem:".
    void file(std::string const& path, std::string const& content) { factory->files["mem:" + path] = content; }
    // A layout file in the base folder.
    void layout(std::string const& name, std::string const& content) { file("/app/layout/" + name, content); }
    int opens(std::string const& path) { return factory->opened["mem:" + path]; }

    void parseFile(std::string const& name) {
        P<CURI> uri = newObj<CURI>(text(name));
        builder->parseXMLFile(*uri);
    }
    void parseString(std::string const& xml) { builder->parseXMLString(text(xml)); }
    // Parses "<gui>...</gui>" from a string and builds the id.
    P<IWindow> build(std::string const& body, char const* id = "w", IWindow* parent = nullptr,
                     IValueList const* options = nullptr) {
        parseString("<gui>" + body + "</gui>");
        return P<IWindow>(builder->buildComponent(String(id), parent, options));
    }

    P<CMemFactory> factory;
    P<CCountingImageLoader> images;
    P<CGUIBuilder> builder;
};

// Puts a date-time picker core factory into the window system.
void addPickerFactory(gui_test::CCoreLog* log, zuvo::gui::IWindowSystem* system);
// The modes of the date-time pickers whose cores the process-wide window
// system made, in order.
std::vector<bool> pickerModes();

// The number of a window's children.
inline int childCount(IWindow* window) {
    int n = 0;
    P<IEnum> walk = window->getChildrenEnum();
    while (walk->hasMore()) {
        P<IBase> next = walk->next();
        ++n;
    }
    return n;
}

// Runs the call and returns "<type>|<text>" of the CException it throws, or
// "no error".
template <class F> std::string errorOf(F&& call) {
    try {
        call();
    } catch (CException const& e) {
        return str(e.getType()) + "|" + str(e.getText());
    }
    return "no error";
}

} // namespace builder_test

#endif
