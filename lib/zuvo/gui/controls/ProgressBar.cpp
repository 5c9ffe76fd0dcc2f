#include "zuvo/gui/controls/ProgressBar.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreProgressBarFactory::SysType(L"zuvo.gui.CoreProgressBarFactory");

CProgressBar::CProgressBar(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                           TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                           TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_progress(0.0), m_maxProgress(1.0), m_barHeightFactor(1.0) {
    init(String(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CProgressBar::CProgressBar(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CWindow(options, windowSystem), m_progress(0.0), m_maxProgress(1.0), m_barHeightFactor(1.0) {}

CProgressBar::~CProgressBar() {
    try {
        destruct();
    } catch (...) {
    }
}

void CProgressBar::setBarHeightFactor(double factor) {
    if (m_coreProgressBar) m_coreProgressBar->setBarHeightFactor(factor);
    m_barHeightFactor = factor;
}

double CProgressBar::getBarHeightFactor() const {
    return m_barHeightFactor;
}

void CProgressBar::setProgress(double progress) {
    if (m_coreProgressBar) m_coreProgressBar->setProgress(progress);
    m_progress = progress;
}

double CProgressBar::getProgress() const {
    return m_progress;
}

void CProgressBar::setMaxProgress(double maxProgress) {
    if (m_coreProgressBar) m_coreProgressBar->setMaxProgress(maxProgress);
    m_maxProgress = maxProgress;
}

double CProgressBar::getMaxProgress() const {
    return m_maxProgress;
}

void CProgressBar::createCoreWindow() {
    P<ICoreProgressBarFactory> factory = getCoreFactory<ICoreProgressBarFactory>(*getCurrentWindowSystem());
    m_coreProgressBar = factory->createCoreProgressBar(this, getCreationOptions());
    setCoreWindow(m_coreProgressBar.get());
}

void CProgressBar::destroyCoreWindow() {
    CWindow::destroyCoreWindow();
    m_coreProgressBar = nullptr;
}

} // namespace gui
} // namespace zuvo
