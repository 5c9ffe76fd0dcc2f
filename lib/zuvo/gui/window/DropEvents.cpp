#include "zuvo/gui/window/DropEvents.h"

#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/URI.h"

namespace zuvo {
namespace gui {

// ---------------------------------------------------------------- drag and drop

CDragDropTargetEvent::CDragDropTargetEvent(IBase* source, IMultiFormatData* data, CPoint const& position,
                                           int selectedAction)
    : m_source(source), m_data(data), m_position(position), m_selectedAction(selectedAction) {}

CDragDropTargetEvent::CDragDropTargetEvent(IDragDropTargetEvent const& other)
    : m_source(other.getSource()),
      m_data(other.getData()),
      m_position(other.getPosition()),
      m_selectedAction(other.getSelectedAction()) {}

// The data goes before the source.
CDragDropTargetEvent::~CDragDropTargetEvent() {}

void CDragDropTargetEvent::setPosition(CPoint const& position) {
    m_position = position;
}

void CDragDropTargetEvent::setSelectedAction(int action) {
    m_selectedAction = action;
}

PT<IBase> CDragDropTargetEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

PT<IMultiFormatData> CDragDropTargetEvent::getData() const {
    return PT<IMultiFormatData>(m_data.get());
}

CPoint CDragDropTargetEvent::getPosition() const {
    return m_position;
}

int CDragDropTargetEvent::getSelectedAction() const {
    return m_selectedAction;
}

// ---------------------------------------------------------------- file drop

CFileDropEvent::CFileDropEvent(IBase* source, CPoint const& position, TOptArg<IConstEnum> files)
    : m_source(source), m_position(position), m_files(newObj<CConstArray>()) {
    if (!files.isNone() && files.get()) m_files->addAll(*files.get());
}

CFileDropEvent::CFileDropEvent(IFileDropEvent const& other)
    : m_source(other.getSource()), m_position(other.getPosition()), m_files(newObj<CConstArray>()) {
    P<IConstEnum> elements = other.getFileEnum();
    if (elements) m_files->addAll(*elements);
}

CFileDropEvent::CFileDropEvent(CFileDropEvent const& other)
    : IBase(),
      IEvent(),
      IFileDropEvent(),
      CObject(other),
      m_source(other.getSource()),
      m_position(other.getPosition()),
      m_files(newObj<CConstArray>()) {
    P<IConstEnum> elements = other.getFileEnum();
    if (elements) m_files->addAll(*elements);
}

// The file list goes before the source.
CFileDropEvent::~CFileDropEvent() {}

void CFileDropEvent::addFile(IURI const& uri) {
    P<IURI> copy = uri.clone();
    m_files->add(copy.get());
}

PT<IBase> CFileDropEvent::getSource() const {
    return PT<IBase>(m_source.get());
}

CPoint CFileDropEvent::getPosition() const {
    return m_position;
}

PT<IConstEnum> CFileDropEvent::getFileEnum() const {
    return m_files->getConstElementEnum();
}

} // namespace gui
} // namespace zuvo
