/*
 * Puts a native wxButton behind a toolkit button, turns its clicks into notifications and measures
 * it for layout. The factory calls newInstance, which makes an empty native button in the parent's
 * content core and hands it to the constructor, where text and listeners are copied from the
 * facade. Afterwards a native click enters through ProcessEvent and a program's click through
 * onClicked. Both end in notifyButtonClicked and differ in what becomes of an exception: the first
 * path reports it, the second lets it pass to the caller.
 */
#include "zuvo/gui/wx/cores/CoreButton.h"

#include <algorithm>

#include <wx/button.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/Conversions.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// The least width the platform's button draws its label in (0: none known).
int nativeMinimumWidth(wxWindow const* native) {
#ifdef __WXGTK__
    GtkWidget* widget = native ? native->GetHandle() : nullptr;
    if (widget == nullptr || !GTK_IS_BUTTON(widget)) return 0;
    // The button's own measure: wxWidgets sets the button's current size as
    // its size request, which gtk_widget_get_preferred_width would give.
    GtkWidgetClass* type = GTK_WIDGET_GET_CLASS(widget);
    if (type == nullptr || type->get_preferred_width == nullptr) return 0;
    int minimum = 0;
    int natural = 0;
    type->get_preferred_width(widget, &minimum, &natural);
    return minimum;
#else
    (void)native;
    // With 0 the computed width stands in layoutGetDesiredSizeImpl, which takes the larger of the
    // two.
    return 0;
#endif
}

} // namespace

// ---------------------------------------------------------------- making

PT<CCoreButton> CCoreButton::newInstance(IButton* button, IWXWindowSystem* windowSystem,
                                         TConstOptArg<IValueList>) {
    // Held for the whole call, as the parent's native window and its next child ID are both read
    // from it. A failure here leaves nothing to clean up.
    P<IWXCoreWindow> parent = getParentContentCore(button);
    wxButton* native = new wxButton(parent->getWxWindow(), parent->newChildID(), wxEmptyString, wxPoint(0, 0),
                                    wxSize(0, 0), 0, wxDefaultValidator, wxButtonNameStr);
    native->SetAutoLayout(false);
    try {
        return newObj<CCoreButton>(button, windowSystem, native);
    } catch (...) {
        // When the constructor throws, ~CCoreButton does not run, so the native button is given up
        // here.
        releaseControlWindow(native);
        throw;
    }
}

CCoreButton::CCoreButton(IButton* button, IWXWindowSystem* windowSystem, wxButton* native)
    : CCoreWindow(button, windowSystem, native, true), m_button(button) {
    // The window core wrote the text with its own hook.
    setText(button->getText());
    // Each listener keeps the strong or weak hold it had in the facade. The copy is taken once;
    // later changes reach this list through the add and remove methods below.
    copyFacadeListeners(button->getFrailButtonListenerEnum(), m_buttonListeners);
}

CCoreButton::~CCoreButton() {
    releaseControlWindow(getWxWindow());
}

// ---------------------------------------------------------------- the click

bool CCoreButton::ProcessEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_BUTTON) return CCoreWindow::ProcessEvent(event);
    // A listener may let the button drop this core during the click.
    P<IBase> keep(static_cast<IBase*>(this));
    // The handler's own result is dropped: handleOwnEvent answers true after a normal run and
    // after a throw alike.
    return handleOwnEvent("button core click",
                          [&] { handleCommandButtonClickedEvent(static_cast<wxCommandEvent&>(event)); });
}

bool CCoreButton::handleCommandButtonClickedEvent(wxCommandEvent&) {
    notifyButtonClicked();
    return true;
}

void CCoreButton::onClicked() {
    notifyButtonClicked();
}

void CCoreButton::notifyButtonClicked() {
    // onClicked comes here without the hold that ProcessEvent takes, so the core is held again:
    // the walk reads m_buttonListeners after each call. The button is held too, because its
    // delegates run after the last listener, which may have released it. An exception from a
    // listener ends the walk, and the delegates are then not run.
    P<IBase> keepCore(static_cast<IBase*>(this));
    IButton* button = m_button;
    P<IButton> keepButton(button);
    notifyEachListener(m_buttonListeners, [button](IButtonListener* listener) { listener->onButtonClicked(button); });
    button->handlersClicked().call(button);
}

void CCoreButton::addButtonListenerStrong(IButtonListener* listener) {
    if (listener) m_buttonListeners.addStrong(listener);
}

void CCoreButton::addButtonListenerWeak(IButtonListener* listener) {
    if (listener) m_buttonListeners.addWeak(listener);
}

bool CCoreButton::removeButtonListener(IButtonListener* listener) {
    return m_buttonListeners.remove(listener);
}

// ---------------------------------------------------------------- text and size

void CCoreButton::setTextImpl(String const& text) {
    wxWindow* native = getWxWindow();
    if (!native) return;
    wxString label = wxStringFromString(text);
    // wxWidgets reads a single ampersand in a label as a mnemonic mark and a double one as the
    // character. "Save & Exit" is stored as "Save && Exit", and a text that already has two gets
    // four.
    label.Replace(wxT("&"), wxT("&&"), true);
    // The label as it stands: the window core's hook would escape it again.
    native->SetLabel(label);
}

String CCoreButton::getTextImpl() const {
    wxWindow* native = getWxWindow();
    if (!native) return String(nil);
    wxString label = native->GetLabel();
    // Pairs are replaced from left to right, so four ampersands come back as two and the toolkit
    // text is read as it was set.
    label.Replace(wxT("&&"), wxT("&"), true);
    return stringFromWxString(label);
}

CLayoutSize CCoreButton::layoutGetDesiredSizeImpl(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    CSize const content = calcWindowTextSize(getText(), true);
    CSize const full = calcFullSizeFromContentSize(content);
    // The stand-in edges are narrower than the theme's padding and border.
    int const width = std::max(full.width, nativeMinimumWidth(getWxWindow()));
    return CLayoutSize(width, full.height, true, true);
}

CSize CCoreButton::calcFullSizeFromContentSizeImpl(CSize const& size) const {
    wxWindow const* native = getWxWindow();
    // A text of 40 by 15 with edge metrics of 2 gives 40 + 4 + 8 = 52 by 15 + 4 + 3 = 22. With
    // unknown metrics it gives 64 by 26.
    return CSize(size.width + doubledEdgeMetric(true, native) + 8, size.height + doubledEdgeMetric(false, native) + 3);
}

// ---------------------------------------------------------------- factory

CCoreButtonFactory::CCoreButtonFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreButtonFactory::~CCoreButtonFactory() {}

PT<ICoreButton> CCoreButtonFactory::createCoreButton(IButton* facade, TConstOptArg<IValueList> options) {
    // The window system is passed on as a plain pointer, so it must still be alive whenever the
    // factory is asked for a core.
    P<CCoreButton> core = CCoreButton::newInstance(facade, m_windowSystem, options);
    return PT<ICoreButton>(core.get());
}

} // namespace wx
} // namespace gui
} // namespace zuvo
