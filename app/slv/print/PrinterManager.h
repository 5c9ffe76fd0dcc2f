// Printer calibration: per printer, paper size and orientation, the offset in
// millimetres that every printed sheet is moved by, and whether the printer
// adjustment dialog comes before each print. Kept in "printers.xml" in the
// user's data folder; the program's data folder may hold a copy that seeds it.
//
// GUI thread only.
#ifndef SLV_PRINT_PRINTERMANAGER_H
#define SLV_PRINT_PRINTERMANAGER_H

#include <vector>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "zuvo/core/Object.h"

class wxXmlNode;

namespace slv {

class CPrinterInfo : public zuvo::CObject {
public:
    CPrinterInfo();
    ~CPrinterInfo() override;

    wxString GetName() const { return m_name; }
    void SetName(wxString const& name) { m_name = name; }
    // 1 portrait, 2 landscape; 0 in a record never set or read.
    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation) { m_orientation = orientation; }
    wxPaperSize GetPaperID() const { return m_paperId; }
    void SetPaperID(wxPaperSize const& paper) { m_paperId = paper; }
    // Positive moves the printout right on the paper, mm.
    double GetCorrectionX() const { return m_correctionX; }
    void SetCorrectionX(double mm) { m_correctionX = mm; }
    // Positive moves the printout down on the paper, mm.
    double GetCorrectionY() const { return m_correctionY; }
    void SetCorrectionY(double mm) { m_correctionY = mm; }
    bool GetShowCorrectionDialogBeforePrint() const { return m_showDialog; }
    void SetShowCorrectionDialogBeforePrint(bool show) { m_showDialog = show; }

    // "name", "wx-format", "orientation", "correction-y", "correction-x" and,
    // only when set, "show-correction-dialog-before-print".
    void SaveToXml(wxXmlNode* node) const;
    // A missing attribute keeps its field, but the orientation then becomes
    // landscape.
    void LoadFromXml(wxXmlNode* node);

private:
    wxString m_name;
    int m_orientation;
    wxPaperSize m_paperId;
    double m_correctionX;
    double m_correctionY;
    bool m_showDialog;
};

class CPrinterManager : public zuvo::CObject {
public:
    CPrinterManager();
    ~CPrinterManager() override;

    // The one store, made empty on first use.
    static CPrinterManager* Get();

    // Reads "printers.xml" of the user's folder, or else the program's copy
    // in the data folder; saves go to the user's folder from then on.
    void Init(wxFileName const& dataFolder, wxFileName const& userFolder);
    // Appends the records of the file; false (and nothing added) when it
    // cannot be read or parsed.
    bool LoadFromFile(wxFileName const& file);
    // One record per element child of the root, whatever its name.
    void LoadFromXml(wxXmlNode* root);
    void SaveToXml(wxXmlNode* root) const;
    // Writes the whole file through a new file renamed over it; false when
    // that fails (the old file then stays), with the errno of the cause in
    // *error when given (0 when the content could not be made).
    bool SaveToFile(wxFileName const& file, int* error = nullptr) const;
    // To the file Init chose; false before Init.
    bool SaveToFile(int* error = nullptr) const;
    // What the user is told of a SaveToFile() that failed with the error.
    wxString SaveFailureText(int error) const;

    // The user's file that SaveToFile() writes; empty before Init.
    wxFileName GetFile() const { return m_file; }

    void AddInfo(CPrinterInfo* info);
    int GetCount() const { return static_cast<int>(m_infos.size()); }
    // Null outside the range.
    zuvo::P<CPrinterInfo> GetInfo(int index) const;
    // The first record of the printer (any case), paper and orientation;
    // null when there is none.
    zuvo::P<CPrinterInfo> FindPrinterInfo(wxString const& name, wxPaperSize paper, int orientation) const;

private:
    std::vector<zuvo::P<CPrinterInfo>> m_infos;
    wxFileName m_file;
};

} // namespace slv

#endif
