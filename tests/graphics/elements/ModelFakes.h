// Stand-ins of the graphic model's tests: listeners that count, resource
// stores that remember, an application kind made by a test factory, and a
// kind whose see-through answer the test sets; and the text of an error.
#ifndef GRAPHICS_TESTS_MODEL_MODELFAKES_H
#define GRAPHICS_TESTS_MODEL_MODELFAKES_H

#include <vector>

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicElement.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphicstest {

// Counts the notifications it gets, optionally running an action on each.
class CCountingListener : public graphics::IGraphicListener {
public:
    void OnElementsChanged(graphics::CGraphicBase* object) override {
        ++count;
        last = object;
        if (onChange) onChange(object);
    }
    int count = 0;
    graphics::CGraphicBase* last = nullptr;
    void (*onChange)(graphics::CGraphicBase*) = nullptr;
};

// Remembers every store call and the node it was made on.
class COutputStore : public zuvo::CObject, public virtual graphics::IResourceOutputStore {
public:
    void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer*) override {
        calls.push_back(name);
        nodes.push_back(node);
    }
    void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap*, wxFileName const&) override {
        calls.push_back(name);
        nodes.push_back(node);
    }
    std::vector<wxString> calls;
    std::vector<wxXmlNode*> nodes;
};

class CInputStore : public zuvo::CObject, public virtual graphics::IResourceInputStore {
public:
    wxRichTextBuffer* GetRichTextEntry(wxXmlNode*, wxString const& name) override {
        calls.push_back(name);
        return nullptr;
    }
    wxBitmap* GetBitmapEntry(wxXmlNode*, wxString const& name, int, wxFileName&) override {
        calls.push_back(name);
        return nullptr;
    }
    wxBitmap* GetBitmapEntry(wxXmlNode*, wxString const& name, wxFileName&) override {
        calls.push_back(name);
        return nullptr;
    }
    void NoteKept(graphics::UnknownKind kind, wxString const& name) override {
        kept.push_back((kind == graphics::UnknownKind::Part ? "part " : "element ") + std::string(name.utf8_str()));
    }
    std::vector<wxString> calls;
    // What the readers told they kept without knowing it.
    std::vector<std::string> kept;
};

// The application's table kind as the test factory makes it: it reports the
// table kind with its type name and stores a resource through the store, so
// that tests see the store handed on.
class CTestTableContent : public graphics::CGraphicElement {
public:
    graphics::GraphicElementType GetType() const override { return graphics::GraphicTypeTable; }
    wxString GetTypeName() const override { return "table-content"; }
    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) override {
        CGraphicElement::SaveToXML(node, store);
        graphics::SetXmlProperty(node, "rows", rows);
        store.AddRichText(node, "attachment-richtextbuffer", nullptr);
    }
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) override {
        CGraphicElement::LoadFromXML(node, store);
        graphics::GetXmlProperty(node, "rows", &rows);
        store.GetRichTextEntry(node, "attachment-richtextbuffer");
    }
    int rows = 0;
};

class CTestFactory : public zuvo::CObject, public virtual graphics::IGraphicElementFactory {
public:
    zuvo::PT<graphics::CGraphicElement> NewInstance(wxString const& typeName) override {
        ++calls;
        if (typeName == "table-content") return zuvo::newObj<CTestTableContent>();
        return nullptr;
    }
    int calls = 0;
};

// Installs a factory for one test and takes it away again.
class CScopedFactory {
public:
    explicit CScopedFactory(graphics::IGraphicElementFactory* factory) {
        graphics::CGraphicElement::SetFactory(factory);
    }
    ~CScopedFactory() { graphics::CGraphicElement::SetFactory(nullptr); }
    CScopedFactory(CScopedFactory const&) = delete;
    CScopedFactory& operator=(CScopedFactory const&) = delete;
};

// A kind whose see-through answer the test decides; it remembers the points
// it was asked about.
class CSeeThroughKind : public graphics::CGraphicElement {
public:
    explicit CSeeThroughKind(graphics::SRect const& rect, bool transparent = false) : transparent(transparent) {
        m_center = rect.GetCenter();
        m_size = rect.GetSize();
    }
    graphics::GraphicElementType GetType() const override { return graphics::GraphicTypeImage; }
    wxString GetTypeName() const override { return wxString(); }
    bool IsTransparent(int x, int y, graphics::SViewContext const&) override {
        asked.push_back(wxPoint(x, y));
        return transparent;
    }
    bool transparent;
    std::vector<wxPoint> asked;
};

// The text an error of the model gives.
inline wxString ErrorText(wxutil::CWXError const& error) {
    return wxutil::toWXString(error.getText());
}

} // namespace graphicstest

#endif
