// The notebook wizard shown in a top-level frame of its own: keeps the
// frame's title in step with the project's name and modified state, installs
// the accelerators of the wizard and the current page on the frame and routes
// the frame's events to the current page. The derived window creates the
// frame.
#ifndef SLV_WIZARD_FRAMEWIZARD_H
#define SLV_WIZARD_FRAMEWIZARD_H

#include "slv/wizard/WindowWizard.h"

namespace slv {

class CEditorFrame;

class CFrameWizard : public CWindowWizard {
public:
    // At most this many accelerator entries reach the frame; the first ones
    // are kept.
    enum { MaxAccelerators = 100 };

    explicit CFrameWizard(WizardMode mode);
    ~CFrameWizard() override;

    CEditorFrame* GetFrame() const { return m_frame; }
    // Page 0 becomes current unless a page is current already (a print
    // request at start-up may have chosen one); then the frame is shown.
    virtual bool DoModal();
    // "<app name> [<file or unnamed><changed sign>]" as the frame's title.
    void UpdateFrameLabel() override;
    void SetPageForProcessEvents(CWizardPage* page) override;
    void UpdateAccelerators() override;
    void SetBackColor(wxColour const& colour) override;
    // The entries last installed on the frame.
    std::vector<wxAcceleratorEntry> const& GetAccelerators() const { return m_accelerators; }

protected:
    CEditorFrame* m_frame;

private:
    std::vector<wxAcceleratorEntry> m_accelerators;
};

} // namespace slv

#endif
