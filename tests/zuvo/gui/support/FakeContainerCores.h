// Recording cores of the scroll panel, its top panel and the tab view, with
// one factory that makes all of them. Like the other fake cores they read
// their window's state when made, as the back-ends' cores do, and write to
// the log of the window cores ("<window ID>:<call>").
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKECONTAINERCORES_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKECONTAINERCORES_H

#include <string>
#include <typeinfo>
#include <vector>

#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/containers/TabView.h"

#include "zuvo/gui/support/FakeViewCores.h"

namespace gui_test {

inline std::string pointText(CPoint const& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

inline std::string sizeText(CSize const& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Reads the scroll type and the wheel flag when made, as the wxWidgets core
// does, and answers one view port size for every question.
class CFakeCoreScrollPanel : public CFakeCoreWindow, public virtual ICoreScrollPanel {
public:
    CFakeCoreScrollPanel(IScrollPanel* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName),
          facade(facade),
          scrollType(facade->getScrollType()),
          wheelAutoScroll(facade->getWheelAutoScrollEnabled()) {}

    void setScrollType(int value) override {
        note("setScrollType(" + std::to_string(value) + ")");
        scrollType = value;
    }
    // "setScrollPosition(x,y)/was x,y" with the facade's position at the call.
    void setScrollPosition(CPoint const& value) override {
        note("setScrollPosition(" + pointText(value) + ")/was " + pointText(facade->getScrollPosition()));
        position = value;
    }
    void setVertTickScrollFactor(double value) override {
        note("setVertTickScrollFactor(" + numberText(value) + ")");
        vertFactor = value;
    }
    void setHorzTickScrollFactor(double value) override {
        note("setHorzTickScrollFactor(" + numberText(value) + ")");
        horzFactor = value;
    }
    void setWheelAutoScrollEnabled(bool value) override {
        note(value ? "setWheelAutoScrollEnabled(1)" : "setWheelAutoScrollEnabled(0)");
        wheelAutoScroll = value;
    }
    CSize getViewPortSize() const override { return viewPort; }
    // Notes the size asked about.
    CSize calcViewPortSizeFromSize(CSize const& size) const override {
        asked.push_back(size);
        return viewPort;
    }
    void updateScrollRanges() override { note("updateScrollRanges"); }

    IScrollPanel* facade;
    int scrollType;
    bool wheelAutoScroll;
    CPoint position;
    double vertFactor = -1.0;
    double horzFactor = -1.0;
    CSize viewPort = CSize(300, 200);
    mutable std::vector<CSize> asked;
};

class CFakeCoreScrollTopPanel : public CFakeCoreWindow, public virtual ICoreScrollTopPanel {
public:
    CFakeCoreScrollTopPanel(IScrollTopPanel* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName) {}
};

// A page as the tab view core's log names it: its caption, "null" for none.
inline std::string pageName(ITabViewPage const* page) {
    return page ? str(page->getCaption()) : std::string("null");
}

// Learns the pages that exist when made, as the skinned core does, keeps one
// tab per page and writes every call with the page's caption and the index.
class CFakeCoreTabView : public CFakeCoreWindow, public virtual ICoreTabView {
public:
    CFakeCoreTabView(ITabView* facade, CCoreLog* log, std::string const& systemName)
        : CFakeCoreWindow(facade, log, systemName), facade(facade) {
        for (int i = 0; i < facade->getPageCount(); ++i) {
            P<ITabViewPage> page = facade->getPageAt(i);
            tabs.push_back(pageName(page));
        }
    }

    // A click on the tab at the index.
    void userPick(int index) {
        P<ITabView> keep(facade);
        facade->activatePageAt(index);
    }

    void insertingPageAt(int index, ITabViewPage* page) override {
        note("insertingPageAt(" + std::to_string(index) + "," + pageName(page) + ")");
    }
    void insertedPageAt(int index, ITabViewPage* page) override {
        note("insertedPageAt(" + std::to_string(index) + "," + pageName(page) + ")");
        if (index >= 0 && index <= static_cast<int>(tabs.size())) tabs.insert(tabs.begin() + index, pageName(page));
    }
    void removingPage(ITabViewPage* page, int index) override {
        note("removingPage(" + pageName(page) + "," + std::to_string(index) + ")");
    }
    void removedPage(ITabViewPage* page, int index) override {
        note("removedPage(" + pageName(page) + "," + std::to_string(index) + ")");
        if (index >= 0 && index < static_cast<int>(tabs.size())) tabs.erase(tabs.begin() + index);
    }
    void removingAllPages() override { note("removingAllPages"); }
    void removedAllPages() override {
        note("removedAllPages");
        tabs.clear();
    }
    void activatePage(ITabViewPage* page, int index) override {
        note("activatePage(" + pageName(page) + "," + std::to_string(index) + ")");
        activeTab = index;
    }
    void onPageCaptionChanged(ITabViewPage* page) override { note("onPageCaptionChanged(" + pageName(page) + ")"); }
    void onPageIDChanged(ITabViewPage* page) override {
        note("onPageIDChanged(" + pageName(page) + "=" + str(page->getID()) + ")");
    }

    ITabView* facade;
    std::vector<std::string> tabs;
    int activeTab = -1;
};

// Makes the cores of this header and records every creation.
class CFakeContainerCoreFactory : public CObject,
                                  public virtual ICoreScrollPanelFactory,
                                  public virtual ICoreScrollTopPanelFactory,
                                  public virtual ICoreTabViewFactory {
public:
    struct Creation {
        std::string kind;
        IBase const* facade;
        P<IValueList> options;
        bool optionsAbsent;
    };

    CFakeContainerCoreFactory(CCoreLog* log, std::string const& systemName) : log(log), systemName(systemName) {}

    PT<ICoreScrollPanel> createCoreScrollPanel(IScrollPanel* facade, TConstOptArg<IValueList> options) override {
        record("scrollpanel", facade, options);
        return newObj<CFakeCoreScrollPanel>(facade, log.get(), systemName);
    }
    PT<ICoreScrollTopPanel> createCoreScrollTopPanel(IScrollTopPanel* facade,
                                                     TConstOptArg<IValueList> options) override {
        record("scrolltoppanel", facade, options);
        return newObj<CFakeCoreScrollTopPanel>(facade, log.get(), systemName);
    }

    PT<ICoreTabView> createCoreTabView(ITabView* facade, TConstOptArg<IValueList> options) override {
        record("tabview", facade, options);
        return newObj<CFakeCoreTabView>(facade, log.get(), systemName);
    }

    std::string kinds() const {
        std::string out;
        for (Creation const& creation : creations) out += (out.empty() ? "" : " ") + creation.kind;
        return out;
    }

    P<CCoreLog> log;
    std::string systemName;
    std::vector<Creation> creations;

private:
    void record(char const* kind, IBase const* facade, TConstOptArg<IValueList> options) {
        creations.push_back(Creation{kind, facade, P<IValueList>(const_cast<IValueList*>(options.get())),
                                     options.isNone()});
    }
};

// The factory names of this header.
inline std::vector<String> containerFactoryNames() {
    return {ICoreScrollPanelFactory::SysType, ICoreScrollTopPanelFactory::SysType, ICoreTabViewFactory::SysType};
}

// Adds the factory of this header, under the names given (all of them unless
// told otherwise), and the factories of the view cores (the scroll content
// panel's among them) to the window system of the fake controls; all share
// one log.
struct SFakeContainers {
    explicit SFakeContainers(SFakeControls& base, std::vector<String> const& names = containerFactoryNames())
        : view(base),
          containers(newObj<CFakeContainerCoreFactory>(base.gui.factory->log.get(), base.gui.system->name)) {
        IWindowSystem* system = base.gui.system;
        for (String const& name : names) {
            if (name == ICoreScrollPanelFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreScrollPanelFactory*>(containers.get()));
            } else if (name == ICoreScrollTopPanelFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreScrollTopPanelFactory*>(containers.get()));
            } else if (name == ICoreTabViewFactory::SysType) {
                system->addSubSystem(name, static_cast<ICoreTabViewFactory*>(containers.get()));
            }
        }
    }

    SFakeViewControls view;
    P<CFakeContainerCoreFactory> containers;
};

} // namespace gui_test

#endif
