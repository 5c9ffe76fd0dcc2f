// The CD label sheet of ../shared/bench/cd-label-sheet.glabels as a project
// of the program: a US-Letter sheet of two disc labels (outer diameter
// 333 pt, hole 117 pt, the first 139.5 pt from the left and 49.5 pt from the
// top, the second 360 pt below), both with the same design: a 333 x 333 pt
// photo, the bold red 18 pt Sans title "My Mix Disc 2026" at (40, 60) pt, a
// yellow box two thirds opaque with a black 2 pt outline at (20, 200) pt of
// 290 x 60 pt, and a blue 3 pt circle of 133 pt at (100, 100) pt.
#ifndef TESTS_SLV_PRINT_LABELSHEET_H
#define TESTS_SLV_PRINT_LABELSHEET_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/paper.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/GraphicText.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"

namespace printtest {

struct SLabelSheet {
    static constexpr double MMPerPoint = 25.4 / 72;
    static constexpr double Diameter = 333 * MMPerPoint;
    static constexpr double Hole = 117 * MMPerPoint;
    static constexpr double Left = 139.5 * MMPerPoint;
    static double Top(int label) { return (49.5 + 360 * label) * MMPerPoint; }
    // The title's box on the page, in mm.
    static graphics::SRect TitleBox(int label) {
        return graphics::SRect(Left + 40 * MMPerPoint, Top(label) + 60 * MMPerPoint, 250 * MMPerPoint,
                               30 * MMPerPoint);
    }
    // The yellow box on the page, in mm.
    static graphics::SRect YellowBox(int label) {
        return graphics::SRect(Left + 20 * MMPerPoint, Top(label) + 200 * MMPerPoint, 290 * MMPerPoint,
                               60 * MMPerPoint);
    }

    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
    // Empty: only the sheet's geometry, no design.
    bool Build(wxImage const& photo, bool designed = true) {
        format->SetId("test.cd-labels");
        format->SetMediaType(slv::MediaTypeLabel);
        format->SetSheetCount(1);
        zuvo::P<slv::CSheetFormat> sheetFormat = format->GetSheet(0);
        sheetFormat->SetWidth(215.9);
        sheetFormat->SetHeight(279.4);
        sheetFormat->SetOrientation(1);
        sheetFormat->SetPaperFormat(wxPAPER_LETTER);
        for (int i = 0; i < 2; ++i) {
            zuvo::P<slv::CSheetItemFormat> place = slv::CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
            place->SetLeftDistance(Left);
            place->SetTopDistance(Top(i));
            place->SetWidth(Diameter);
            place->SetHeight(Diameter);
            place->SetBackgroundOverlap(0);
            place->SetInnerDiameter(Hole);
            sheetFormat->Add(place.get());
        }
        sheet->SetFormat(sheetFormat.get());
        sheet->SetDocumentFormat(format.get());

        zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeDisc);
        document->SetDesign(true);
        document->SetFormat(format.get());
        zuvo::P<slv::CItem> item;
        for (int i = 0; i < document->GetItemCount() && !item; ++i)
            if (document->GetItem(i)->GetType() == slv::ItemTypeDisc) item = document->GetItem(i);
        if (!item) return false;
        for (int i = 0; i < 2; ++i) sheet->GetItem(i)->SetItem(item.get());
        if (!designed) return true;
        if (!photo.IsOk()) return false;

        zuvo::P<graphics::CGraphicDocument> design = item->GetGraphicDocument();
        graphics::SRect const box = item->GetFormat()->GetBoundingRect();
        auto const at = [&](double x, double y, double w, double h) {
            return graphics::SRect(box.x + x * MMPerPoint, box.y + y * MMPerPoint, w * MMPerPoint, h * MMPerPoint);
        };
        design->Add(zuvo::newObj<graphics::CGraphicImage>(at(0, 0, 333, 333), wxBitmap(photo)).get());

        zuvo::P<graphics::CGraphicText> title = zuvo::newObj<graphics::CGraphicText>();
        wxString const text = "My Mix Disc 2026";
        title->SetRawText(text, false);
        wxRichTextAttr style;
        style.SetFontFaceName("Sans");
        style.SetFontSize(18);
        style.SetFontWeight(wxFONTWEIGHT_BOLD);
        style.SetTextColour(*wxRED);
        wxRichTextBuffer* buffer = title->GetRichTextBuffer();
        buffer->SetStyle(wxRichTextRange(0, static_cast<long>(text.length())), style);
        title->SetRichTextBuffer(*buffer);
        graphics::SRect const titleBox = at(40, 60, 250, 30);
        title->SetSize(graphics::SSize(titleBox.width, titleBox.height));
        title->SetCenter(graphics::SPoint(titleBox.x + titleBox.width / 2, titleBox.y + titleBox.height / 2));
        design->Add(title.get());

        zuvo::P<graphics::CGraphicShape> yellow = zuvo::newObj<graphics::CGraphicShape>(
            at(20, 200, 290, 60), wxPen(*wxBLACK, 1), wxBrush(wxColour(255, 255, 0, 0xaa)));
        yellow->SetPenWidthMM(2 * MMPerPoint);
        design->Add(yellow.get());

        zuvo::P<graphics::CGraphicShape> circle =
            zuvo::newObj<graphics::CGraphicShape>(at(100, 100, 133, 133), wxPen(*wxBLUE, 1), *wxTRANSPARENT_BRUSH);
        circle->SetShape(graphics::CGraphicShape::ShapeTypeEllipse);
        circle->SetPenWidthMM(3 * MMPerPoint);
        design->Add(circle.get());
        return true;
    }
};

} // namespace printtest

#endif
