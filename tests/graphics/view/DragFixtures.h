// Builders of the drag controller tests: modifier keys held for a scope,
// selected rectangles and their drag infos, a page of two pixels a
// millimetre, the undo contract every drag keeps, and a rotate scene.
#ifndef TESTS_GRAPHICS_VIEW_DRAGFIXTURES_H
#define TESTS_GRAPHICS_VIEW_DRAGFIXTURES_H

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/render/SkinManager.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/DragRotateController.h"
#include "graphics/view/GraphicHandle.h"
#include "graphics/view/ViewFakes.h"

namespace dragtest {

using namespace graphics;
using namespace graphics::components;

enum Keys { NoKey = 0, Shift = 1, Alt = 2, Ctrl = 4 };

// Holds the modifier keys for one scope.
class CKeys {
public:
    explicit CKeys(int keys) { SetKeyStateOverride(keys); }
    ~CKeys() { SetKeyStateOverride(-1); }
    void Set(int keys) { SetKeyStateOverride(keys); }
};

inline zuvo::P<CGraphicElement> Rect(CGraphicDocument* document, SRect const& rect, bool selected = false) {
    zuvo::P<CGraphicElement> element = zuvo::newObj<CGraphicRectangle>(rect, *wxBLACK_PEN, *wxWHITE_BRUSH);
    element->SetSelected(selected);
    document->Add(element);
    return element;
}

// Drag infos of the selected elements, in document order.
inline zuvo::P<CDragInfos> InfosOf(CGraphicDocument* document, CGraphicControls* areas = nullptr) {
    zuvo::P<CDragInfos> infos = zuvo::newObj<CDragInfos>();
    infos->SetGraphicDocument(document);
    infos->SetGraphicAreas(areas);
    for (int i = 0; i < document->GetItemCount(); ++i)
        if (document->GetItem(i)->GetSelected()) infos->AddElement(document->GetItem(i));
    return infos;
}

// Device = 2 × mm + 10: 4 pixels are 2 mm.
inline CMatrix TwoPixelsPerMm() {
    CMatrixStack stack;
    stack.Push(Translate(10, 10));
    stack.Push(Scale(2, 2));
    return stack;
}

inline int Dx(double mm) {
    return static_cast<int>(std::lround(10 + 2 * mm));
}

template <class T> inline zuvo::P<T> Adopt(CDragController* raw) {
    zuvo::P<CDragController> held(zuvo::PT<CDragController>(raw, zuvo::CAdoptRef()));
    return zuvo::P<T>(dynamic_cast<T*>(held.get()));
}

inline std::string Xml(CGraphicDocument* document) {
    wxXmlDocument xml;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "page");
    xml.SetRoot(root);
    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    document->SaveToXML(root, *store);
    wxStringOutputStream out;
    xml.Save(out);
    return std::string(out.GetString().utf8_str());
}

inline std::string Geometry(CGraphicDocument* document) {
    std::string text;
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> e = document->GetItem(i);
        text += wxString::Format("[%.4f %.4f %.4f %.4f %.4f]", e->GetCenter().x, e->GetCenter().y, e->GetSize().width,
                                 e->GetSize().height, e->GetRotation())
                    .utf8_str();
    }
    return text;
}

// The undo contract: Finish restores the start; the operation performed
// through a history gives the live end state; undo gives the page back byte
// for byte.
inline void ExpectUndoContract(CGraphicDocument* document, CDragController* controller,
                        std::function<void()> const& steps) {
    std::string before = Xml(document);
    controller->Start();
    steps();
    std::string live = Geometry(document);
    controller->Finish();
    EXPECT_EQ(before, Xml(document)) << "Finish puts the elements back";
    zuvo::P<COperation> operation = controller->GetOperation();
    ASSERT_FALSE(operation.isNull());
    zuvo::P<COperationHistory> history = zuvo::newObj<COperationHistory>();
    ASSERT_TRUE(history->Do(operation));
    EXPECT_EQ(live, Geometry(document)) << "the operation gives the end state";
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(before, Xml(document)) << "undo gives the start state back exactly";
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(live, Geometry(document));
}

inline wxString Cap(wxString const& name) {
    return CSkinManager::getGlobalInstance()->GetBitmapEffectText(name);
}

inline bool Red(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

// A 20 × 10 mm element centred on (100, 100); one pixel a millimetre; the
// mouse is placed around the selection's centre.
struct SRotateScene {
    explicit SRotateScene(double rotation = 0) {
        document = zuvo::newObj<CGraphicDocument>();
        selected = Rect(document, SRect(90, 95, 20, 10), true);
        selected->SetRotation(rotation);
        infos = InfosOf(document);
        handle = zuvo::newObj<CGraphicHandleRotate>();
        controller = Adopt<CDragRotateController>(handle->GetDragController(infos, 200, 100, CMatrix::Identity()));
    }
    // The mouse 1000 pixels from the centre in the direction.
    bool UpdateAt(double degrees) {
        double a = DegreeToRadian(degrees);
        SPoint c = infos->GetBoundingRect().GetCenter();
        return controller->Update(static_cast<int>(std::lround(c.x + 1000 * std::cos(a))),
                                  static_cast<int>(std::lround(c.y + 1000 * std::sin(a))), CMatrix::Identity());
    }
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicElement> selected;
    zuvo::P<CDragInfos> infos;
    zuvo::P<CGraphicHandleRotate> handle;
    zuvo::P<CDragRotateController> controller;
};

} // namespace dragtest

#endif
