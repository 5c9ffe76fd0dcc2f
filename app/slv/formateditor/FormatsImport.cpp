// Upkeep of the formats database: label-sheet layouts and disc-printer trays
// read in, disc-printer formats corrected, default and standard toggled.
#include <cmath>
#include <cstdint>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textfile.h>
#include <wx/xml/xml.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/text/XmlProperty.h"
#include "slv/App.h"
#include "slv/ValueTexts.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatsDialog.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

namespace slv {

namespace {

// The decimal integer at the start of the text; 0 without one.
int LeadingInt(wxString const& text) {
    // An optional sign is read first, then digits up to the first other character: "-12mm" gives
    // -12, while "mm" or a lone "-" gives 0. Leading blanks are not skipped.
    size_t i = 0;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    bool any = false;
    // The limit is tested before a digit is added, so the largest possible result is 999999999,
    // which fits an int. Further digits are ignored.
    while (i < text.length() && text[i] >= '0' && text[i] <= '9' && value < 100000000) {
        value = value * 10 + (text[i] - '0');
        any = true;
        ++i;
    }
    if (!any) return 0;
    return static_cast<int>(negative ? -value : value);
}

// Reads a numeric column. A missing, unreadable or non-finite value becomes 0, so the size
// comparisons and position sums of the import always work with finite numbers.
double Number(wxXmlNode* node, int column) {
    double value = 0;
    if (!graphics::GetXmlProperty(node, wxString::Format("col%d", column), &value)) value = 0;
    if (!std::isfinite(value)) value = 0;
    return value;
}

// A missing column yields an empty text. ReadZweckformLines omits columns after the end of a line,
// so short lines need no special handling.
wxString Column(wxXmlNode* node, int column) {
    return node->GetAttribute(wxString::Format("col%d", column), wxString());
}

// Ten-thousandths of a millimetre to millimetres with one decimal, rounded
// down.
double TrayValue(unsigned char const* block, int offset) {
    // The four bytes are stored with the lowest first. Each is widened to unsigned before
    // shifting, so the top byte is not shifted into the sign bit of an int; the sign is applied
    // afterwards.
    uint32_t const raw = static_cast<uint32_t>(block[offset]) | (static_cast<uint32_t>(block[offset + 1]) << 8) |
                         (static_cast<uint32_t>(block[offset + 2]) << 16) |
                         (static_cast<uint32_t>(block[offset + 3]) << 24);
    int32_t const value = static_cast<int32_t>(raw);
    // A raw value of 1234567 becomes 1234.567, is floored to 1234 and gives 123.4. Negative values
    // also round downwards: -1500 gives -0.2.
    return std::floor(static_cast<double>(value) / 1000.0) / 10.0;
}

wxString TrimEnd(wxString text) {
    return text.Trim(true);
}

} // namespace

void CFormatsDialog::ImportZweckform(wxFileName const& file) {
    wxXmlDocument document;
    // An unreadable file ends the import here, before formats or list are touched.
    if (!ReadZweckformLines(file, document)) return;
    ImportZweckformFromXml(document, document.GetRoot());
}

bool CFormatsDialog::ReadZweckformLines(wxFileName const& file, wxXmlDocument& document) {
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "import");
    // The document takes ownership of the root at once, so nothing leaks on the early return. The
    // caller is then left with an empty "import" element.
    document.SetRoot(root);
    wxTextFile text;
    if (!file.FileExists() || !text.Open(file.GetFullPath())) return false;
    wxXmlNode* last = nullptr;
    for (size_t n = 0; n < text.GetLineCount(); ++n) {
        wxString line = text.GetLine(n);
        // Commas between quotes become periods before the line is split. This keeps a quoted field
        // in one piece and turns a decimal comma into a point: "99,1" in quotes ends up as 99.1.
        // Commas in quoted names change in the same way. The quote state starts anew on each line.
        bool quoted = false;
        for (size_t i = 0; i < line.length(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == ',' && quoted)
                line[i] = '.';
        }
        wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, "Line");
        // Inserting after the last element keeps the order of the lines without walking through
        // all children again, as AddChild would.
        if (last == nullptr)
            root->AddChild(element);
        else
            root->InsertChildAfter(element, last);
        last = element;
        int column = 1;
        // Columns count from 1. An empty field between two commas still gets its column, but an
        // empty one after a trailing comma does not, because the loop ends once the rest of the
        // line is empty. A blank line gives an element without attributes.
        while (!line.empty()) {
            wxString field;
            int const comma = line.Find(',');
            if (comma == wxNOT_FOUND) {
                field = line;
                line.clear();
            } else {
                field = line.Left(static_cast<size_t>(comma));
                line = line.Mid(static_cast<size_t>(comma) + 1);
            }
            if (field.StartsWith("\"")) {
                field = field.Mid(1);
                if (field.EndsWith("\"")) field.RemoveLast();
            }
            element->AddAttribute(wxString::Format("col%d", column), field);
            ++column;
        }
    }
    return true;
}

// Turns each line into at most a few formats, one per item type recognised in its product text.
// Lines are dropped when they hold more than two labels, when the sheet is not A4, or when no type
// is recognised. The document parameter is unused; the root may be null, and then the message
// reports that nothing was imported.
void CFormatsDialog::ImportZweckformFromXml(wxXmlDocument&, wxXmlNode* root) {
    int count = 0;
    for (wxXmlNode* node = root != nullptr ? root->GetChildren() : nullptr; node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString const article = Column(node, 1);
        wxString const product = Column(node, 2);
        wxString const name2 = Column(node, 3);
        wxString const extra = Column(node, 6);
        int const perRow = LeadingInt(Column(node, 24));
        int const rows = LeadingInt(Column(node, 25));
        double const sheetWidth = Number(node, 22);
        double const sheetHeight = Number(node, 23);
        // This article shares the key of its sibling, so both layouts end up in one format; the
        // sheet choice below depends on it.
        wxString key = article.CmpNoCase("J8432") == 0 ? wxString("J8431") : article;
        // The product is formed in long long because two parsed counts of up to 999999999 would
        // overflow an int.
        if (static_cast<long long>(perRow) * rows > 2) continue;
        // Each side may differ by about 1 mm, so 209.5 by 297.3 still counts as upright A4.
        // Missing sizes read as 0 and match neither orientation.
        bool const upright = graphics::IsEqual(210, sheetWidth, 1.0) && graphics::IsEqual(297, sheetHeight, 1.0);
        bool const across = graphics::IsEqual(297, sheetWidth, 1.0) && graphics::IsEqual(210, sheetHeight, 1.0);
        if (!upright && !across) continue;
        double const labelWidth = Number(node, 26);
        double const labelHeight = Number(node, 27);
        double const left0 = Number(node, 30);
        double const top0 = Number(node, 31);
        double const pitchX = Number(node, 34);
        double const pitchY = Number(node, 35);

        std::vector<ItemType> types;
        // The text tests are case-sensitive. Equal width and height are required as well, since a
        // disc label is as wide as it is high.
        if ((product.Contains("CD") || product.Contains("DVD")) && product.Contains("Label") &&
            graphics::IsEqual(labelWidth, labelHeight, 0.0001))
            types.push_back(ItemTypeDisc);
        // This test is separate from the disc test, so one line can yield a disc and an insert
        // type together.
        if (product.Contains("CD") && product.Contains("Insert")) {
            if (product.Contains("Viraz")) {
                types.push_back(ItemTypeJewelCaseFront);
                if (extra.Contains("Slim")) types.push_back(ItemTypeSlimCase);
            } else {
                types.push_back(ItemTypeJewelCaseBack);
            }
        }
        for (size_t k = 0; k < types.size(); ++k) {
            ItemType const t = types[k];
            // The first type keeps the bare key and later ones append their type name. The key
            // keeps growing, so a third type carries both suffixes, and every type of a line gets
            // an id of its own.
            if (k >= 1) key << " " << ItemTypeToXml(t);
            wxString const id = wxString::Format("%s.%s", "zweckform", key);
            zuvo::P<CDocumentFormat> format = m_formats->FindFormat(id);
            if (!format) {
                format = zuvo::newObj<CDocumentFormat>();
                format->SetName(wxString::Format("%s %s", article, name2));
                format->SetId(id);
                format->SetVendor("Zweckform");
                format->SetMediaType(MediaTypeLabel);
                format->SetPrinterName(wxString());
                format->SetSheetCount(1);
                m_formats->AddFormat(format.get());
                // Only newly created formats are counted; a line that extends an existing format
                // does not raise the number in the final message.
                ++count;
            }
            zuvo::P<CSheetFormat> sheet = format->GetSheet(0);
            // For the first type the key differs from the article only when it was redirected
            // above, and the layout then goes on an additional sheet. The test on k is needed
            // because later types always differ through their suffix.
            if (key.CmpNoCase(article) != 0 && k == 0) {
                format->SetSheetCount(format->GetSheetCount() + 1);
                sheet = format->GetSheet(format->GetSheetCount() - 1);
            }
            // The measured size served only for recognition. The sheet gets the exact A4 size in
            // upright measures, and a sideways sheet is told by orientation 2 alone.
            sheet->SetPaperFormat(wxPAPER_A4);
            sheet->SetWidth(210);
            sheet->SetHeight(297);
            sheet->SetOrientation(upright ? 1 : 2);
            for (int row = 0; row < rows; ++row) {
                for (int col = 0; col < perRow; ++col) {
                    zuvo::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(t);
                    // Positions are the first label's offset plus whole pitches. With an offset of
                    // 17 and a pitch of 96, the label in column 1 starts at 113. Counts of zero or
                    // less add no items.
                    item->SetLeftDistance(left0 + col * pitchX);
                    item->SetTopDistance(top0 + row * pitchY);
                    item->SetWidth(labelWidth);
                    item->SetHeight(labelHeight);
                    if (t == ItemTypeDisc) item->SetInnerDiameter(extra.Contains("SuperSize") ? 17 : 41);
                    sheet->Add(item.get());
                }
            }
        }
    }
    FillFormatsListCtrl(nullptr);
    wxString const message =
        count == 0 ? wxString("No Formats imported") : wxString::Format("%d Formats imported", count);
    wxMessageBox(message, wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
}

// Loads the whole file first, so that each record can be checked against the total size. A file
// that is missing or cannot be opened leaves the buffer empty and the loop without a pass.
void CFormatsDialog::ImportCDPrinter(wxFileName const& file) {
    std::vector<unsigned char> bytes;
    if (FILE* in = file.FileExists() ? std::fopen(file.GetFullPath().fn_str(), "rb") : nullptr) {
        unsigned char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(in);
    }
    size_t const blockSize = 166;
    // Records start after 21 leading bytes. Each is a length byte, a name of that length and a
    // block of 166 bytes. With a length of 10, the first name covers bytes 22 to 31, its block 32
    // to 197, and the next record begins at 198.
    size_t pos = 21;
    while (pos < bytes.size()) {
        size_t const length = bytes[pos];
        // A record cut short by the end of the file is dropped.
        if (pos + 1 + length + blockSize > bytes.size()) break;
        std::string raw(reinterpret_cast<char const*>(&bytes[pos + 1]), length);
        // The name ends at its first zero byte, while the step to the next record uses the full
        // stored length.
        size_t const zero = raw.find('\0');
        if (zero != std::string::npos) raw.resize(zero);
        unsigned char const* block = &bytes[pos + 1 + length];
        // The position moves on before any of the continue statements below, so a skipped record
        // neither stalls the loop nor puts it out of step.
        pos += 1 + length + blockSize;
        wxString s = wxString::FromUTF8(raw);
        // FromUTF8 returns an empty text for invalid UTF-8; the bytes are then read as ISO 8859-1,
        // so the name is not lost.
        if (s.empty() && !raw.empty()) s = wxString(raw.c_str(), wxConvISO8859_1);
        if (block[8] != 0x7C) continue;
        double const diameter = TrayValue(block, 43);
        double const inner = TrayValue(block, 47);
        double const left = TrayValue(block, 63);
        double const top = TrayValue(block, 67);
        // The longer phrase goes first; the shorter one would otherwise match inside it and leave
        // "_2" behind.
        s.Replace("- Print Directly on CD_2", "");
        s.Replace("- Print Directly on CD", "");
        // The printer name is taken before the vendor is cut out of the text, so it still contains
        // the vendor.
        wxString printer = s;
        printer.Replace("Printer", "");
        printer.Replace("Tray Type", "");
        printer = TrimEnd(printer);
        wxString vendor;
        for (char const* candidate : {"HP", "Epson", "Canon"}) {
            // The trailing blank makes the mark match a name followed by more text, and removing
            // both leaves no leading blank. If several vendors occur, the last match is kept.
            wxString const mark = wxString(candidate) + " ";
            if (s.Contains(mark)) {
                s.Replace(mark, "");
                vendor = candidate;
            }
        }
        s = TrimEnd(s);
        wxString name = s;
        // Only the display name receives the percent placeholders; the id is built from the plain
        // text.
        name.Replace("Printer", "%Printer");
        name.Replace("Tray Type", "%Tray_Type");
        name = TrimEnd(name);
        if (vendor.empty()) continue;
        wxString const id = wxString::Format("%s.%s", vendor, s);
        // An existing id is skipped with a log entry, so importing the same file again neither
        // duplicates nor overwrites a tray.
        if (m_formats->FindFormat(id) != nullptr) {
            wxLogWarning("Disc printer tray \"%s\" skipped: the format id is in use already.", id);
            continue;
        }
        zuvo::P<CDocumentFormat> format = zuvo::newObj<CDocumentFormat>();
        format->SetName(name);
        format->SetId(id);
        format->SetVendor(vendor);
        format->SetSheetCount(1);
        format->SetMediaType(MediaTypeDisc);
        format->SetPrinterName(printer);
        m_formats->AddFormat(format.get());
        zuvo::P<CSheetFormat> sheet = format->GetSheet(0);
        sheet->SetPaperFormat(wxPAPER_A4);
        sheet->SetWidth(210);
        sheet->SetHeight(297);
        zuvo::P<CSheetItemFormat> disc = CSheetItemFormat::NewInstance(ItemTypeDisc);
        disc->SetLeftDistance(left);
        disc->SetTopDistance(top);
        disc->SetWidth(diameter);
        disc->SetHeight(diameter);
        disc->SetInnerDiameter(inner);
        sheet->Add(disc.get());
    }
    m_formats->Save();
}

// Shrinks discs 118.1 wide to 116 around their centre. With a left distance of 10 the centre lies
// at 69.05, and the new left distance is 11.05. A corrected disc no longer matches the old width,
// so a second run leaves it alone.
void CFormatsDialog::CorrCDPrinters() {
    for (int i = 0; i < m_formats->GetCount(); ++i) {
        zuvo::P<CDocumentFormat> format = m_formats->GetItem(i);
        if (format->GetMediaType() != MediaTypeDisc) continue;
        zuvo::P<CSheetItemFormat> disc = format->GetItemByType(ItemTypeDisc);
        if (!disc || !graphics::IsEqual(disc->GetWidth(), 118.1, 0.0001)) continue;
        // The centre has to be computed before width and height are overwritten.
        double const cx = disc->GetLeftDistance() + disc->GetWidth() / 2;
        double const cy = disc->GetTopDistance() + disc->GetHeight() / 2;
        disc->SetWidth(116);
        disc->SetHeight(116);
        disc->SetLeftDistance(cx - 58);
        disc->SetTopDistance(cy - 58);
    }
}

void CFormatsDialog::OnImportButtonClick(wxCommandEvent&) {
    CorrCDPrinters();
}

void CFormatsDialog::OnDefaultButtonClick(wxCommandEvent&) {
    zuvo::P<CDocumentFormat> f = SelectedFormat();
    if (!f) return;
    f->SetDefault(!f->IsDefault());
    // Default and standard exclude each other, so toggling one always clears the other; switching
    // a mark off leaves the format with neither.
    f->SetStandard(false);
    SaveFormats();
    FillFormatsListCtrl(f.get());
    if (m_list != nullptr) m_list->SetFocus();
}

void CFormatsDialog::OnStandardButtonClick(wxCommandEvent&) {
    zuvo::P<CDocumentFormat> f = SelectedFormat();
    if (!f) return;
    f->SetStandard(!f->IsStandard());
    f->SetDefault(false);
    SaveFormats();
    FillFormatsListCtrl(f.get());
    if (m_list != nullptr) m_list->SetFocus();
}

} // namespace slv
