// The first wizard page: which targets are designed, the paper format of each,
// how the disc is printed, and images acquired as backgrounds of the items.
// The controls are the truth between ReadFromProject and WriteToProject.
#ifndef SLV_PAGES_TARGETPANEL_H
#define SLV_PAGES_TARGETPANEL_H

#include <map>

#include <wx/bitmap.h>
#include <wx/clntdata.h>

#include "graphics/pictures/Picture.h"
#include "slv/Enumerations.h"
#include "slv/format/DocumentFormat.h"
#include "slv/wizard/WizardPage.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxMenu;
class wxRadioButton;
class wxStaticText;

namespace graphics::components {
class CButtonEventHub;
class CCheckboxEventHub;
} // namespace graphics::components

namespace slv {

class CDocument;
class CWizard;

class CTargetPanel : public CWizardPage {
public:
    // Menu ids: reject all images; edit a target's formats (+ TargetType);
    // acquire an image for an item (+ ItemType).
    enum {
        ID_ACQUIRE_CLEAR = 11000,
        ID_EDIT_FORMATS = 11001,
        ID_EDIT_FORMATS_LAST = 11021,
        ID_ACQUIRE_ITEM = 11022,
        ID_ACQUIRE_ITEM_LAST = 11042
    };
    // Any media: a list filtered by it is not filtered.
    static MediaType const AnyMedia = static_cast<MediaType>(4);
    static int const TargetCount = 6;

    // One entry of a formats combo; owned by the combo.
    class CDocumentFormatClientData : public wxClientData {
    public:
        explicit CDocumentFormatClientData(CDocumentFormat* format, bool current = false)
            : format(format), current(current) {}
        zuvo::P<CDocumentFormat> format;
        bool current;
    };

    // Loads "slv.TargetPanel" under the parent; throws wxutil::CWXError
    // naming a missing control.
    explicit CTargetPanel(wxWindow* parent);
    ~CTargetPanel() override;

    bool PageLeaveOk(CProject* project, int from, int to) override;
    void WriteToProject(CProject* project) override;
    void ReadFromProject(CProject* project) override;
    void UpdateControls() override;
    // Drops the held images.
    void EnterPage() override;
    void AddToMenuBar(wxMenuBar* menuBar) override;
    void AddToToolBar(wxToolBarBase* toolBar) override;
    wxWindow* GetHintLabel() override;
    wxString GetTopicId() override;

    // True unless the wizard's caps hide the target; true outside 0..5.
    bool IsTargetVisible(TargetType target);
    // The disc: 3 with the LightScribe button, 2 with the printer button,
    // else 4; every other target 4.
    MediaType GetCurrentMediaType(TargetType target);

    void FillFormats(TargetType target, wxComboBox* combo, CDocumentFormat* current, MediaType media);
    bool ChangeFormat(TargetType target, bool selectCurrent);
    void AcquireItem(ItemType type);
    // The pop-up of a target's acquire button; the caller deletes it.
    wxMenu* CreateAcquireMenu(TargetType target);

    // The held image of an item type; invalid when none. It is held as its
    // picture: the bytes it came with where the dialog kept them.
    wxBitmap GetAcquiredImage(ItemType type) const;
    bool HasAcquiredImage(ItemType type) const;
    // Null outside 0..5.
    wxCheckBox* GetCheckBox(TargetType target) const;
    wxComboBox* GetFormatsCombo(TargetType target) const;
    wxButton* GetAcquireButton(TargetType target) const;
    CDocumentFormat* GetCurrentFormat(TargetType target) const;

    void OnCheckBoxesClick(wxCommandEvent& event);
    void OnChangeFormatButtonClick(wxCommandEvent& event);
    void OnAcquireFormatButtonClick(wxCommandEvent& event);
    void OnEditFormatClick(wxCommandEvent& event);
    void OnFormatComboChanged(wxCommandEvent& event);
    void OnPrintTypeChanged(wxCommandEvent& event);
    void OnAcquireItemClick(wxCommandEvent& event);
    void OnAcquireClearButtonClick(wxCommandEvent& event);

protected:
    // Runs the image acquisition dialog for the page's wizard with the page as
    // parent; true with the image when one was acquired.
    virtual bool RunAcquireImageDialog(wxBitmap& image);

private:
    struct STarget {
        wxCheckBox* checkBox = nullptr;
        wxButton* formatButton = nullptr;
        wxButton* acquireButton = nullptr;
        wxStaticText* text = nullptr;
        wxComboBox* formatsCombo = nullptr;
        wxWindow* formatPanel = nullptr;
        zuvo::P<graphics::components::CButtonEventHub> formatHub;
        zuvo::P<graphics::components::CButtonEventHub> acquireHub;
        zuvo::P<graphics::components::CCheckboxEventHub> checkHub;
        zuvo::P<CDocumentFormat> currentFormat;
    };

    CWizard* GetWizard() const;
    // Ticked and shown.
    bool IsDesigned(TargetType target) const;
    // The format of the combo's selected entry; null without a selection.
    CDocumentFormat* SelectedFormat(wxComboBox* combo) const;
    void PlaceAcquiredImages(CDocument* document);

    STarget m_targets[TargetCount];
    std::map<ItemType, graphics::PictureRef> m_acquired;
    // The picture of the image the dialog gave in this acquiring (null: none).
    graphics::PictureRef m_dialogPicture;
    wxRadioButton* m_pPrintOthers;
    wxRadioButton* m_pPrintLightscribe;
    wxRadioButton* m_pPrintPrinter;
    wxWindow* m_pImages[TargetCount];

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
