// The skinned window system: a window system over another one that makes
// skin-drawn, window-less cores for seven widget kinds and hands every other
// request to the system it decorates.
#ifndef ZUVO_GUI_SKIN_WINDOWSYSTEM_H
#define ZUVO_GUI_SKIN_WINDOWSYSTEM_H

#include "zuvo/gui/window/WindowSystem.h"

namespace zuvo {
namespace gui {
namespace skin {

// Its own table holds the skinned factories of text fields, text areas,
// buttons, slider bars, tab views, check boxes and select fields, in that
// order; a lookup asks the own table first and the decorated system only
// when that holds nothing under the name. Registrations and workers stay
// here; the platform questions go to the decorated system unchanged.
class ZUVO_API CWindowSystem : public CWindowSystemBase {
public:
    // Without a system it decorates the process-wide one.
    explicit CWindowSystem(TOptArg<IWindowSystem> decorated = nil);
    ~CWindowSystem() override;
    CWindowSystem(CWindowSystem const&) = delete;
    CWindowSystem& operator=(CWindowSystem const&) = delete;

    PT<IBase> getSubSystem(String const& name) const override;
    PT<IBase> getSubSystemLax(String const& name) const override;
    // The own objects when there is one under the name, else the decorated
    // system's; never both.
    PT<IEnum> getSubSystemEnum(String const& name) const override;

    PT<IMouseCursor> getDefaultMouseCursor(int kind) override;
    PT<IFont> getDefaultFont() override;
    PT<IBase> createDragDropOperation(IMultiFormatData* data, int actions, int defaultAction) override;
    CSize getScreenSize() override;
    CPoint getMousePosition() override;
    CRect getDesktopArea() override;
    PT<IImageDraw> createImageDraw(CSize const& size) override;

    // The system under this one.
    IWindowSystem* getDecoratedWindowSystem() const { return m_decorated.get(); }

private:
    P<IWindowSystem> m_decorated;
};

// Registers one skinned window system over the process-wide one as "skin" in
// the window system registry; "default" stays as it is.
ZUVO_API void initSkinning();

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
