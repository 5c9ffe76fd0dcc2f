// What the tests of the further controls share: a linked frame over a window
// system with all fake control cores, a listener of the further controls'
// events, and small images.
#ifndef TESTS_ZUVO_GUI_CONTROLS2_MORECONTROLTESTS_H
#define TESTS_ZUVO_GUI_CONTROLS2_MORECONTROLTESTS_H

#include <string>

#include "zuvo/gui/imaging/PixelFormat.h"
#include "zuvo/gui/imaging/RGBAImage.h"

#include "zuvo/gui/controls/ControlTests.h"
#include "zuvo/gui/support/FakeMoreControlCores.h"

namespace gui_test {

// A linked frame "F" over the cores of every control; the log starts empty.
struct SMoreControlFrame : SControlFrame {
    SMoreControlFrame() : more(ui) {}

    SFakeMoreControls more;
};

// Writes "<name>@<ID>=<text>" for a text change, "<name>@<ID>=<selected
// index>" for a drop-list selection and "<name>@<ID>" for a date-time change.
// Its holds read as those of the named listeners.
class CFieldListener : public CNamedListener,
                       public virtual IEditFieldTextChangeListener,
                       public virtual IDropListSelectionListener,
                       public virtual IDateTimePickerDateTimeChangeListener {
public:
    CFieldListener(char const* name, Log* log) : CNamedListener(name, log), m_heard(log) {}

    void onEditFieldTextChanged(IEditField* field) override {
        m_heard->push_back(name + "@" + str(field->getID()) + "=" + str(field->getText()));
        if (action) action();
    }
    void onDropListSelectionChanged(IDropList* list) override {
        m_heard->push_back(name + "@" + str(list->getID()) + "=" + std::to_string(list->getSelectedItemIndex()));
        if (action) action();
    }
    void onDateTimeChanged(IDateTimePicker* picker) override {
        m_heard->push_back(name + "@" + str(picker->getID()));
        if (action) action();
    }

private:
    Log* m_heard;
};

// The reference count of an object known by an interface.
inline int refCount(IBase const* object) {
    return dynamic_cast<CReferencable const&>(*object).getRefCount();
}

// An opaque image of the size; the logs name it "<width>x<height>".
inline P<IImage> testImage(int width, int height = 1) {
    CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return P<IImage>(newObj<CRGBAImage>(CSize(width, height), format, 0));
}

} // namespace gui_test

#endif
