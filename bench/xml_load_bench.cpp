// Reading XML with one long attribute value or one long text (3.2 and 6.4
// million characters) into a wxXmlDocument through wxutil::LoadXml, beside
// expat given the whole text at once and gathering the value (the peer), in
// the same run. Meant: 3.2 million characters within 1 s. The _WxLoad rows
// are wxXmlDocument::Load on the same texts (run once each: it takes time
// quadratic in the value's length). Measure it in a Release build.
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "check.h"
#include "wxutil/XmlInput.h"

namespace {

// Keeps one value and builds it again when another length is asked for, so a reference from an
// earlier call then shows the new text.
std::string const& Value(size_t length) {
    static std::string value;
    if (value.size() != length) {
        value.clear();
        value.reserve(length);
        // Repeats a to z: a length of 28 ends in "ab". Letters need no escaping in XML, so the
        // value read must equal the value written.
        for (size_t i = 0; value.size() < length; ++i) value += static_cast<char>('a' + i % 26);
    }
    return value;
}

std::string AttributeText(size_t length) {
    // No white space stands between the tags inside the root, so `content` is the root's first
    // child, as Loaded expects.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"3\"><content title=\"" + Value(length) +
           "\"/></project>\n";
}

std::string TextText(size_t length) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"3\"><content>" + Value(length) +
           "</content></project>\n";
}

// The value as the document holds it.
wxString Loaded(wxXmlDocument const& document, bool attribute) {
    wxXmlNode const* root = document.GetRoot();
    wxXmlNode const* content = root != nullptr ? root->GetChildren() : nullptr;
    // An empty result differs from the expected value, so a document without the element fails the
    // caller's check.
    if (content == nullptr) return wxString();
    return attribute ? content->GetAttribute("title") : content->GetNodeContent();
}

// expat over the whole text, gathering the attribute's value or the text.
struct SPeer {
    std::string value;

    // Static because expat calls plain functions; the object comes back through `user`, which
    // Parse sets.
    static void Start(void* user, XML_Char const* name, XML_Char const** attributes) {
        if (std::string(name) != "content") return;
        // The list alternates names and values and ends with a null pointer, hence the step of
        // two.
        for (XML_Char const** a = attributes; *a; a += 2) {
            // Copied at once, since expat's strings are valid just during the callback.
            if (std::string(a[0]) == "title") static_cast<SPeer*>(user)->value = a[1];
        }
    }
    static void Text(void* user, XML_Char const* text, int length) {
        // expat may hand over one text in several pieces, without terminators, so they are joined
        // by length. AttributeText has no text inside its root, so nothing is added to the
        // attribute's value there.
        static_cast<SPeer*>(user)->value.append(text, static_cast<size_t>(length));
    }

    bool Parse(std::string const& text) {
        value.clear();
        // A parser reads one document, so each call creates a new one; without a given encoding
        // the one in the XML declaration applies.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetStartElementHandler(parser, Start);
        XML_SetCharacterDataHandler(parser, Text);
        // The last argument marks this as the final piece, so a text that breaks off counts as an
        // error.
        bool const ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
        XML_ParserFree(parser);
        return ok;
    }
};

void LoadXmlRow(benchmark::State& state, bool attribute, char const* row) {
    size_t const length = static_cast<size_t>(state.range(0));
    std::string const text = attribute ? AttributeText(length) : TextText(length);
    {
        // The inner scope frees the checked document before timing starts.
        wxXmlDocument document;
        benchCheck(wxutil::LoadXml(document, text.data(), text.size()) == wxutil::XmlLoad::Loaded, row, "not loaded");
        benchCheck(Loaded(document, attribute).utf8_string() == Value(length), row, "another value");
    }
    for (auto _ : state) {
        // A new document per iteration; freeing its tree is timed too.
        wxXmlDocument document;
        wxutil::LoadXml(document, text.data(), text.size());
        benchmark::DoNotOptimize(document.GetRoot());
    }
}

void ExpatRow(benchmark::State& state, bool attribute, char const* row) {
    size_t const length = static_cast<size_t>(state.range(0));
    std::string const text = attribute ? AttributeText(length) : TextText(length);
    // One object serves the check and the loop, so the timed runs reuse the string's allocation.
    SPeer peer;
    benchCheck(peer.Parse(text), row, "not parsed");
    benchCheck(peer.value == Value(length), row, "another value");
    for (auto _ : state) {
        peer.Parse(text);
        benchmark::DoNotOptimize(peer.value.data());
    }
}

void WxLoadRow(benchmark::State& state, bool attribute, char const* row) {
    size_t const length = static_cast<size_t>(state.range(0));
    std::string const text = attribute ? AttributeText(length) : TextText(length);
    bool checked = false;
    for (auto _ : state) {
        wxXmlDocument document;
        wxMemoryInputStream input(text.data(), text.size());
        document.Load(input);
        // Checked inside the loop, since a separate load beforehand would repeat the slow work of
        // a row that runs once.
        if (!checked) {
            benchCheck(Loaded(document, attribute).utf8_string() == Value(length), row, "another value");
            checked = true;
        }
    }
}

void BM_XmlLongAttribute_LoadXml(benchmark::State& state) {
    LoadXmlRow(state, true, "XmlLongAttribute_LoadXml");
}
// The second length is twice the first: time proportional to the length doubles between them,
// quadratic time grows fourfold.
BENCHMARK(BM_XmlLongAttribute_LoadXml)->Arg(3200000)->Arg(6400000)->Unit(benchmark::kMillisecond);

void BM_XmlLongAttribute_Expat(benchmark::State& state) {
    ExpatRow(state, true, "XmlLongAttribute_Expat");
}
BENCHMARK(BM_XmlLongAttribute_Expat)->Arg(3200000)->Arg(6400000)->Unit(benchmark::kMillisecond);

void BM_XmlLongAttribute_WxLoad(benchmark::State& state) {
    WxLoadRow(state, true, "XmlLongAttribute_WxLoad");
}
// Left at the shorter length and a single iteration because of its quadratic time.
BENCHMARK(BM_XmlLongAttribute_WxLoad)->Arg(3200000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_XmlLongText_LoadXml(benchmark::State& state) {
    LoadXmlRow(state, false, "XmlLongText_LoadXml");
}
BENCHMARK(BM_XmlLongText_LoadXml)->Arg(3200000)->Arg(6400000)->Unit(benchmark::kMillisecond);

void BM_XmlLongText_Expat(benchmark::State& state) {
    ExpatRow(state, false, "XmlLongText_Expat");
}
BENCHMARK(BM_XmlLongText_Expat)->Arg(3200000)->Arg(6400000)->Unit(benchmark::kMillisecond);

void BM_XmlLongText_WxLoad(benchmark::State& state) {
    WxLoadRow(state, false, "XmlLongText_WxLoad");
}
BENCHMARK(BM_XmlLongText_WxLoad)->Arg(3200000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // wxWidgets must be initialised before its classes are used; the object lives to the end of
    // main and so outlasts the rows.
    wxInitializer initializer;
    if (!initializer.IsOk()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
