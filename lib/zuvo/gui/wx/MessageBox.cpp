/*
 * Keeps the caption, text, type, button set and owner of a message box and shows them in a dialog
 * built anew for each doModal call. doModal turns the type and button set into style bits, finds
 * the parent through the owner's native window, and maps the dialog's return code to the box's own
 * answer, which getResult repeats later. The owner is a plain pointer with a flag that tells
 * whether the box holds a reference; the setters and the destructor go through dropOwner, so that
 * a held reference is released once.
 */
#include "zuvo/gui/wx/MessageBox.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "zuvo/core/Exception.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace wx {

// ---------------------------------------------------------------- CMessageBox

CMessageBox::CMessageBox(String const& caption, String const& text, BoxType type, int buttonSet)
    : m_owner(nullptr), m_ownerStrong(false), m_text(text), m_caption(caption), m_type(type),
      m_buttonSet(buttonSet), m_result(-1) {}

CMessageBox::~CMessageBox() {
    dropOwner();
}

// Releasing may destroy the window and run its code, so the fields are cleared first and a call
// that comes back here finds no owner.
void CMessageBox::dropOwner() {
    IWindow* old = m_owner;
    bool const strong = m_ownerStrong;
    m_owner = nullptr;
    m_ownerStrong = false;
    if (old && strong) old->release();
}

// Takes no reference: the window must stay alive until another owner is set or the box is gone.
void CMessageBox::setOwnerWindowWeak(IWindow* window) {
    dropOwner();
    m_owner = window;
}

void CMessageBox::setOwnerWindowStrong(IWindow* window) {
    // The new one first: it may be the one held now.
    if (window) window->addRef();
    // If the box already holds this window and its count is 1, the count goes 1, 2, 1. Releasing
    // first would take it to 0.
    dropOwner();
    m_owner = window;
    m_ownerStrong = window != nullptr;
}

PT<IWindow> CMessageBox::getOwnerWindow() const {
    return PT<IWindow>(m_owner);
}

void CMessageBox::setText(String const& text) {
    m_text = text;
}

String CMessageBox::getText() const {
    return m_text;
}

void CMessageBox::setCaption(String const& caption) {
    m_caption = caption;
}

String CMessageBox::getCaption() const {
    return m_caption;
}

void CMessageBox::setType(BoxType type) {
    m_type = type;
}

IMessageBox::BoxType CMessageBox::getType() const {
    return m_type;
}

void CMessageBox::setButtonSet(int buttonSet) {
    m_buttonSet = buttonSet;
}

int CMessageBox::getButtonSet() const {
    return m_buttonSet;
}

long CMessageBox::iconStyle(BoxType type) {
    // The switch works on an int, so a value outside the named types gets the information icon
    // too.
    switch (static_cast<int>(type)) {
    case BoxTypeQuestion: return wxICON_QUESTION;
    case BoxTypeWarning: return wxICON_EXCLAMATION;
    case BoxTypeError: return wxICON_HAND;
    default: return wxICON_INFORMATION;
    }
}

long CMessageBox::buttonStyle(int buttonSet) {
    switch (buttonSet) {
    case 1: return wxOK | wxCANCEL;
    case 2: return wxYES_NO;
    case 3: return wxYES_NO | wxCANCEL;
    case 4:
    case 5: return 0;
    default: return wxOK;
    }
}

// wxID_OK and codes not listed here give 0, so button set 3 can answer 2 for yes, 3 for no and 1
// for cancel.
int CMessageBox::resultFromDialogAnswer(int answer) {
    switch (answer) {
    case wxID_CANCEL: return 1;
    case wxID_YES: return 2;
    case wxID_NO: return 3;
    default: return 0;
    }
}

int CMessageBox::doModal() {
    long const icon = iconStyle(m_type);
    if (m_buttonSet == 4 || m_buttonSet == 5) {
        throw CMethodNotImplementedError(String(), nullptr, nullptr);
    }
    long const buttons = buttonStyle(m_buttonSet);

    // The owner's core stays held while the dialog is up.
    P<IWXCoreWindow> core;
    if (m_owner) {
        P<IBase> native = m_owner->getNativeWindow();
        core = tryCast<IWXCoreWindow>(native.get(), true);
    }
    wxWindow* parent = core ? core->getWxWindow() : nullptr;

    // Without an owner's window the dialog has no parent: wxWidgets would
    // otherwise give it the application's top window.
    long const parenting = parent ? 0 : wxDIALOG_NO_PARENT;
    int answer;
    {
        wxMessageDialog dialog(parent, wxStringFromString(m_text), wxStringFromString(m_caption),
                               icon | buttons | parenting, wxDefaultPosition);
        answer = dialog.ShowModal();
    }
    // The dialog is already destroyed here. If showing it throws, the earlier result stays.
    m_result = resultFromDialogAnswer(answer);
    return m_result;
}

// Answers -1 until a doModal call has completed.
int CMessageBox::getResult() const {
    return m_result;
}

// ---------------------------------------------------------------- CMessageBoxFactory

CMessageBoxFactory::CMessageBoxFactory() {}

CMessageBoxFactory::~CMessageBoxFactory() {}

PT<IMessageBox> CMessageBoxFactory::createMessageBox(String const& caption, String const& text,
                                                     IMessageBox::BoxType type, int buttonSet) {
    return newObj<CMessageBox>(caption, text, type, buttonSet);
}

int CMessageBoxFactory::doMessageBox(TOptArg<IWindow> owner, String const& caption, String const& text,
                                     IMessageBox::BoxType type, int buttonSet) {
    P<IMessageBox> box = createMessageBox(caption, text, type, buttonSet);
    // The box is held only by this call, so a borrowed owner is enough as long as the window lasts
    // through the call.
    if (owner.get()) box->setOwnerWindowWeak(owner.get());
    return box->doModal();
}

} // namespace wx
} // namespace gui
} // namespace zuvo
