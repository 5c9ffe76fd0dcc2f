// A host window offering a recording virtual window parent, a skin manager
// with one skin set the test fills, and layers that note their drawing.
#ifndef TESTS_ZUVO_GUI_SKIN_SKINNEDCOREFIXTURE_H
#define TESTS_ZUVO_GUI_SKIN_SKINNEDCOREFIXTURE_H

#include <map>
#include <string>
#include <vector>

#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/VirtualWindow.h"
#include "zuvo/gui/window/VirtualWindowParent.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/support/FakeCoreWindow.h"
#include "zuvo/gui/support/FakeWindowSystem.h"
#include "zuvo/gui/support/RecordingDraw.h"
#include "zuvo/gui/support/TestWindows.h"

#include "SkinFakes.h"
#include "SkinTestSupport.h"

namespace skintest {

using namespace gui_test;

// Notes "paint:<name>" when drawn; counts its live states.
class CDrawnLayer : public CLayer {
public:
    // A layer whose count of live states can be read from outside: the constructor raises the
    // counter and the destructor lowers it again. The state writes through a plain pointer, also
    // while it is being destroyed, so the layer and its log must outlive it.
    class CState : public CLayerState {
    public:
        CState(CDrawnLayer const* layer, IWindow* window, ITextSource const* source, CSize const& size)
            : CLayerState(layer, window, source, size), m_layer(layer) {
            ++m_layer->states;
        }
        ~CState() override { --m_layer->states; }
        void draw(IDraw&) override { m_layer->log->push_back("paint:" + m_layer->name); }

    private:
        CDrawnLayer const* m_layer;
    };

    CDrawnLayer(std::string name, Log* log, int number = 0) : CLayer(number), name(std::move(name)), log(log) {}
    CLayoutSize calcMinSize(IWindow*, ITextSource const*, TConstOptArg<CLayoutSize>) const override {
        return CLayoutSize(10, 10, true, true);
    }
    PT<ILayerState> createState(IWindow* window, ITextSource const* source, CSize const& size) const override {
        return newObj<CState>(this, window, source, size);
    }
    std::string name;
    Log* log;
    // Mutable because createState is const and the states hold the layer as a pointer to const.
    mutable int states = 0;
};

class CFakeSkinSet : public CObject, public virtual ISkinSet {
public:
    String getID() const override { return String("set"); }
    PT<ISkin> getSkin(String const& id) const override {
        // The map is keyed by UTF-8 text, the same form in which setSkin files a skin, so the ID
        // is converted before the lookup. An unknown ID gives null.
        auto found = skins.find(utf8(id));
        return found == skins.end() ? nullptr : PT<ISkin>(found->second.get());
    }
    bool getObjectPosition(String const&, CPoint&) const override { return false; }
    std::map<std::string, P<ISkin> > skins;
};

// Answers the one set for any name once a set is given.
class CFakeSkinManager : public CObject, public virtual ISkinManager {
public:
    void addSkinPackageInfo(ISkinPackageInfo const*) override {}
    void removeSkinPackageInfo(ISkinPackageInfo const*) override {}
    PT<IConstEnum> getSkinPackageInfoEnum() const override { return newObj<CEmptyEnum>(); }
    void setActiveSkinPackage(ISkinPackage const*) override {}
    PCT<ISkinPackage> getActiveSkinPackage() const override { return nullptr; }
    // The name is ignored. While set is null the answer is null too, which gives a test the case
    // of a manager without a skin set.
    PCT<ISkinSet> getSkinSet(String const&) const override { return PCT<ISkinSet>(set.get()); }
    P<CFakeSkinSet> set;
};

// Records what its one child asks for; measures a text filed in sizes as
// given, every other one as textSize.
class CRecordingVirtualParent : public CObject, public virtual IVirtualWindowParent {
public:
    explicit CRecordingVirtualParent(Log* log) : log(log) {}
    void virtualChildWindowRegister(IWindow*, IVirtualWindow* virtualWindow, unsigned int eventMask) override {
        // There is room for one child: a second registration replaces the first, and mask then
        // holds the mask of the newer child.
        child = virtualWindow;
        mask = eventMask;
    }
    void virtualChildWindowUnregister(IVirtualWindow* virtualWindow) override {
        // The comparison matters once a child has been replaced: a late unregister of the old
        // child must not clear the slot of the new one.
        if (child == virtualWindow) child = nullptr;
    }
    void virtualChildWindowSetEventMask(IVirtualWindow*, unsigned int eventMask) override { mask = eventMask; }
    void virtualChildWindowFetchFocus(IVirtualWindow*) override {}
    void virtualChildWindowRepaint(IVirtualWindow*, TConstOptArg<CRect> rect) override {
        // A request without a rectangle is noted as "repaint(-)", so a test can tell it from a
        // request for a given area.
        log->push_back("repaint(" + (rect.isNone() ? std::string("-") : rectText(*rect)) + ")");
    }
    void virtualChildWindowInvalidate(IVirtualWindow*, TConstOptArg<CRect> rect) override {
        log->push_back("invalidate(" + (rect.isNone() ? std::string("-") : rectText(*rect)) + ")");
    }
    void virtualChildWindowValidate(IVirtualWindow*) override {}
    void virtualChildWindowBringToFront(IVirtualWindow*) override {}
    void virtualChildWindowRectChanged(IVirtualWindow const*, CRect const&, CRect const&) override {}
    CSize virtualChildWindowCalcTextSize(IVirtualWindow const*, String const& text, TConstOptArg<IFont>,
                                         bool) const override {
        // A test files a size under the UTF-8 text to make that text measure differently; the rest
        // measure 40 x 14 unless textSize is changed. Font and flag do not influence the result.
        auto found = sizes.find(utf8(text));
        return found == sizes.end() ? textSize : found->second;
    }

    Log* log;
    // A plain pointer that owns nothing. It is null before the first registration and after the
    // registered child has unregistered.
    IVirtualWindow* child = nullptr;
    unsigned int mask = 0;
    CSize textSize = CSize(40, 14);
    std::map<std::string, CSize> sizes;
};

// A linked frame holding the host window "host" that offers the parent.
struct SSkinnedHost {
    SSkinnedHost() : gui("skinned") {
        // The manager is a process-wide global, so the previous one is kept for the destructor to
        // restore. The fixture's manager goes in before the frame and the window are made, so that
        // they never meet the old one.
        previousManager = ISkinManager::getGlobalInstance();
        ISkinManager::getGlobalInstance() = manager;
        frame = newObj<CTestFrame>("F", gui.system);
        frame->link();
        host = newObj<CTestWindow>("host", frame.get());
        parent = newObj<CRecordingVirtualParent>(&log);
        CFakeCoreWindow* core = coreOf(host.get());
        // The core gets the object together with the interface type it is offered as; the two
        // belong together and are set as a pair.
        core->feature = parent;
        core->featureType = &typeid(IVirtualWindowParent);
    }
    // The window goes before the frame it was made in, and both go before the old manager returns,
    // so whatever is torn down with them still finds the fixture's manager.
    ~SSkinnedHost() {
        host = nullptr;
        frame = nullptr;
        ISkinManager::getGlobalInstance() = previousManager;
    }

    // Makes the skin set answer the skin under the ID.
    void setSkin(std::string const& id, ISkin* skin) {
        // The set is made with the first skin, so a test that never calls this works with a
        // manager that has no set. Setting an ID again replaces its skin.
        if (!manager->set) manager->set = newObj<CFakeSkinSet>();
        manager->set->skins[id] = skin;
    }
    void paint(IVirtualWindow* child) {
        // The draw writes to the same log as the parent and the layers given that log, so one list
        // shows the order of repaint requests, layer paints and drawing calls.
        CRecordingDraw draw(&log, CRect(0, 0, 500, 500));
        child->virtualWindowPaint(draw);
    }
    // To the given child, or the one registered last.
    void mouseButton(int type, int button = 0, IVirtualWindow* target = nullptr) {
        P<CMouseButtonEvent> event = newObj<CMouseButtonEvent>(nullptr, type, button, CPoint(1, 1));
        (target ? target : parent->child)->virtualWindowHandleMouseButtonEvent(*event);
    }
    void mouseCross(int type, IVirtualWindow* target = nullptr) {
        P<CMouseCrossEvent> event = newObj<CMouseCrossEvent>(nullptr, type);
        (target ? target : parent->child)->virtualWindowHandleMouseCrossEvent(*event);
    }
    Log take() {
        Log out;
        // Swapping empties the log but leaves the object in place, so the pointers that the parent
        // and the layers hold to it stay valid. Each call returns just the lines added since the
        // last one.
        out.swap(log);
        return out;
    }

    // Declared first and therefore destroyed last, after the members that hold its address.
    Log log;
    SFakeGui gui;
    P<CFakeSkinManager> manager = newObj<CFakeSkinManager>();
    P<ISkinManager> previousManager;
    P<CTestFrame> frame;
    P<CTestWindow> host;
    P<CRecordingVirtualParent> parent;
};

} // namespace skintest

#endif
