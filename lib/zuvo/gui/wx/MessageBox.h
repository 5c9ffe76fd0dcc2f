// Message boxes of the wxWidgets back-end: a wxMessageDialog per showing. For
// the back-end and its window system.
#ifndef ZUVO_GUI_WX_MESSAGEBOX_H
#define ZUVO_GUI_WX_MESSAGEBOX_H

#include "zuvo/gui/controls/MessageBox.h"

namespace zuvo {
namespace gui {
namespace wx {

// Used on the GUI thread only; no lock.
class ZUVO_API CMessageBox : public CObject, public virtual IMessageBox {
public:
    CMessageBox(String const& caption, String const& text, BoxType type, int buttonSet);
    ~CMessageBox() override;
    CMessageBox(CMessageBox const&) = delete;
    CMessageBox& operator=(CMessageBox const&) = delete;

    void setOwnerWindowWeak(IWindow* window) override;
    void setOwnerWindowStrong(IWindow* window) override;
    PT<IWindow> getOwnerWindow() const override;
    void setText(String const& text) override;
    String getText() const override;
    void setCaption(String const& caption) override;
    String getCaption() const override;
    void setType(BoxType type) override;
    BoxType getType() const override;
    void setButtonSet(int buttonSet) override;
    int getButtonSet() const override;
    // The dialog's parent is the owner's wx core window, when the owner has
    // one. Button sets 4 and 5 are not offered: CMethodNotImplementedError,
    // before any dialog, and the result stays.
    int doModal() override;
    int getResult() const override;

    // The wxWidgets style bits of a box type and of a button set (4 and 5
    // give none).
    static long iconStyle(BoxType type);
    static long buttonStyle(int buttonSet);
    // The box's answer for a dialog's return code.
    static int resultFromDialogAnswer(int answer);

private:
    void dropOwner();

    IWindow* m_owner;
    bool m_ownerStrong;
    String m_text;
    String m_caption;
    BoxType m_type;
    int m_buttonSet;
    int m_result;
};

// Stateless.
class ZUVO_API CMessageBoxFactory : public CObject, public virtual IMessageBoxFactory {
public:
    CMessageBoxFactory();
    ~CMessageBoxFactory() override;

    PT<IMessageBox> createMessageBox(String const& caption, String const& text, IMessageBox::BoxType type,
                                     int buttonSet) override;
    int doMessageBox(TOptArg<IWindow> owner, String const& caption, String const& text, IMessageBox::BoxType type,
                     int buttonSet) override;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
