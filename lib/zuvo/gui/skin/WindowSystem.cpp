#include "zuvo/gui/skin/WindowSystem.h"

#include "zuvo/core/Enum.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/skin/CoreButton.h"
#include "zuvo/gui/skin/CoreCheckFields.h"
#include "zuvo/gui/skin/CoreSliderBar.h"
#include "zuvo/gui/skin/CoreTabView.h"
#include "zuvo/gui/skin/CoreTextFields.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// Registers a new factory; the table keeps the only reference.
template <class F, class I>
void addFactory(CWindowSystemBase* system) {
    P<I> factory = newObj<F>();
    system->addSubSystem(I::SysType, factory.get());
}

} // namespace

CWindowSystem::CWindowSystem(TOptArg<IWindowSystem> decorated) {
    m_decorated = decorated.get();
    if (!m_decorated) m_decorated = IWindowSystem::getGlobalInstance();
    addFactory<CCoreTextFieldFactory, ICoreTextFieldFactory>(this);
    addFactory<CCoreTextAreaFactory, ICoreTextAreaFactory>(this);
    addFactory<CCoreButtonFactory, ICoreButtonFactory>(this);
    addFactory<CCoreSliderBarFactory, ICoreSliderBarFactory>(this);
    addFactory<CCoreTabViewFactory, ICoreTabViewFactory>(this);
    addFactory<CCoreCheckBoxFactory, ICoreCheckBoxFactory>(this);
    addFactory<CCoreSelectFieldFactory, ICoreSelectFieldFactory>(this);
}

CWindowSystem::~CWindowSystem() { m_decorated = nullptr; }

PT<IBase> CWindowSystem::getSubSystem(String const& name) const {
    P<IBase> own = CWindowSystemBase::getSubSystemLax(name);
    if (own) return PT<IBase>(own.get());
    return m_decorated->getSubSystem(name);
}

PT<IBase> CWindowSystem::getSubSystemLax(String const& name) const {
    P<IBase> own = CWindowSystemBase::getSubSystemLax(name);
    if (own) return PT<IBase>(own.get());
    return m_decorated->getSubSystemLax(name);
}

PT<IEnum> CWindowSystem::getSubSystemEnum(String const& name) const {
    P<IEnum> own = CWindowSystemBase::getSubSystemEnum(name);
    if (own->hasMore()) return PT<IEnum>(own.get());
    return m_decorated->getSubSystemEnum(name);
}

PT<IMouseCursor> CWindowSystem::getDefaultMouseCursor(int kind) { return m_decorated->getDefaultMouseCursor(kind); }

PT<IFont> CWindowSystem::getDefaultFont() { return m_decorated->getDefaultFont(); }

PT<IBase> CWindowSystem::createDragDropOperation(IMultiFormatData* data, int actions, int defaultAction) {
    return m_decorated->createDragDropOperation(data, actions, defaultAction);
}

CSize CWindowSystem::getScreenSize() { return m_decorated->getScreenSize(); }

CPoint CWindowSystem::getMousePosition() { return m_decorated->getMousePosition(); }

CRect CWindowSystem::getDesktopArea() { return m_decorated->getDesktopArea(); }

PT<IImageDraw> CWindowSystem::createImageDraw(CSize const& size) { return m_decorated->createImageDraw(size); }

void initSkinning() {
    P<IWindowSystem> base = IWindowSystem::getGlobalInstance();
    P<IWindowSystem> skinned = newObj<CWindowSystem>(base);
    CWindowSystemRegistry::getGlobalInstance()->windowSystems.set(String("skin"), skinned);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
