// The records of things dropped on a window: a drag with data passing over
// it, and files dropped on it. Positions are pixels from the top-left corner
// of the source window.
#ifndef ZUVO_GUI_DROPEVENTS_H
#define ZUVO_GUI_DROPEVENTS_H

#include "zuvo/core/Enum.h"
#include "zuvo/core/Event.h"
#include "zuvo/services/Math.h"
#include "zuvo/values/MultiFormatData.h"

namespace zuvo {

class IConstArray;
class IURI;

namespace gui {

class ZUVO_API IDragDropTargetEvent : public virtual IEvent {
public:
    // The dragged data, or null.
    virtual PT<IMultiFormatData> getData() const = 0;
    virtual CPoint getPosition() const = 0;
    // The action selected for this position; its coding is the back-end's.
    virtual int getSelectedAction() const = 0;
};

class ZUVO_API IFileDropEvent : public virtual IEvent {
public:
    virtual CPoint getPosition() const = 0;
    // A new enumeration of the dropped files (IURI), in the order they were added.
    virtual PT<IConstEnum> getFileEnum() const = 0;
};

class ZUVO_API CDragDropTargetEvent : public CObject, public virtual IDragDropTargetEvent {
public:
    // Source and data may be null.
    CDragDropTargetEvent(IBase* source, IMultiFormatData* data, CPoint const& position, int selectedAction);
    // Shares the other record's source and data.
    explicit CDragDropTargetEvent(IDragDropTargetEvent const& other);
    ~CDragDropTargetEvent() override;

    // For the maker of the record, before it hands the record on.
    void setPosition(CPoint const& position);
    void setSelectedAction(int action);

    PT<IBase> getSource() const override;
    PT<IMultiFormatData> getData() const override;
    CPoint getPosition() const override;
    int getSelectedAction() const override;

private:
    P<IBase> m_source;
    P<IMultiFormatData> m_data;
    CPoint m_position;
    int32_t m_selectedAction;
};

class ZUVO_API CFileDropEvent : public CObject, public virtual IFileDropEvent {
public:
    // Lists the remaining elements of the enumeration, when given, themselves
    // (not copies), and leaves the enumeration at its end.
    CFileDropEvent(IBase* source, CPoint const& position, TOptArg<IConstEnum> files = nil);
    // A list of its own, holding the other record's URI objects.
    explicit CFileDropEvent(IFileDropEvent const& other);
    CFileDropEvent(CFileDropEvent const& other);
    CFileDropEvent& operator=(CFileDropEvent const&) = delete;
    ~CFileDropEvent() override;

    // Appends a clone of the URI: later changes of the caller's URI do not show.
    void addFile(IURI const& uri);

    PT<IBase> getSource() const override;
    CPoint getPosition() const override;
    PT<IConstEnum> getFileEnum() const override;

private:
    P<IBase> m_source;
    CPoint m_position;
    P<IConstArray> m_files;
};

} // namespace gui
} // namespace zuvo

#endif
