// Input records: keyboard, mouse, drag-and-drop and file drop.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/window/InputEvents.h"

#include "Texts.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace texts;

namespace {

// A source whose references can be counted.
class CSource : public CObject {};

class CData : public CObject, public virtual IMultiFormatData {};

// The URIs of an enumeration, as objects.
std::vector<IBase const*> objects(IConstEnum& elements) {
    std::vector<IBase const*> out;
    while (elements.hasMore()) out.push_back(elements.nextConst().get());
    return out;
}

std::vector<std::string> texts(IConstEnum& elements) {
    std::vector<std::string> out;
    while (elements.hasMore()) out.push_back(utf8(cast<IURI>(elements.nextConst().get())->toString()));
    return out;
}

// Every class: made from its values, read back, copied from its interface.
struct SRecordCase {
    char const* name;
    std::function<P<IEvent>(IBase* source)> make;
    std::function<P<IEvent>(IEvent const& record)> copy;
    std::function<std::string(IEvent const& record)> values;
    std::string expected;
};

std::string point(CPoint const& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::vector<SRecordCase> recordCases(P<IMultiFormatData> const& data) {
    IMultiFormatData* d = data.get();
    std::vector<SRecordCase> cases;
    cases.push_back({"key", [](IBase* s) { return P<IEvent>(newObj<CKeyEvent>(s, 1, -31)); },
                     [](IEvent const& r) { return P<IEvent>(newObj<CKeyEvent>(*cast<IKeyEvent>(&r))); },
                     [](IEvent const& r) {
                         IKeyEvent const& k = *cast<IKeyEvent>(&r);
                         return std::to_string(k.getType()) + " " + std::to_string(k.getKey());
                     },
                     "1 -31"});
    cases.push_back({"button",
                     [](IBase* s) { return P<IEvent>(newObj<CMouseButtonEvent>(s, 3, 2, CPoint(-4, 7))); },
                     [](IEvent const& r) {
                         return P<IEvent>(newObj<CMouseButtonEvent>(*cast<IMouseButtonEvent>(&r)));
                     },
                     [](IEvent const& r) {
                         IMouseButtonEvent const& b = *cast<IMouseButtonEvent>(&r);
                         return std::to_string(b.getType()) + " " + std::to_string(b.getButtonNumber()) + " " +
                                point(b.getMousePosition());
                     },
                     "3 2 (-4,7)"});
    cases.push_back({"cross", [](IBase* s) { return P<IEvent>(newObj<CMouseCrossEvent>(s, 1)); },
                     [](IEvent const& r) { return P<IEvent>(newObj<CMouseCrossEvent>(*cast<IMouseCrossEvent>(&r))); },
                     [](IEvent const& r) { return std::to_string(cast<IMouseCrossEvent>(&r)->getType()); }, "1"});
    cases.push_back({"drag",
                     [](IBase* s) { return P<IEvent>(newObj<CMouseDragEvent>(s, CPoint(1, 2), CPoint(300, -5), 1)); },
                     [](IEvent const& r) { return P<IEvent>(newObj<CMouseDragEvent>(*cast<IMouseDragEvent>(&r))); },
                     [](IEvent const& r) {
                         IMouseDragEvent const& g = *cast<IMouseDragEvent>(&r);
                         return point(g.getBeginMousePosition()) + " " + point(g.getMousePosition()) + " " +
                                std::to_string(g.getButtonNumber());
                     },
                     "(1,2) (300,-5) 1"});
    cases.push_back({"move", [](IBase* s) { return P<IEvent>(newObj<CMouseMoveEvent>(s, CPoint(9, 8))); },
                     [](IEvent const& r) { return P<IEvent>(newObj<CMouseMoveEvent>(*cast<IMouseMoveEvent>(&r))); },
                     [](IEvent const& r) { return point(cast<IMouseMoveEvent>(&r)->getMousePosition()); }, "(9,8)"});
    cases.push_back({"wheel", [](IBase* s) { return P<IEvent>(newObj<CMouseWheelEvent>(s, -0.5, 0, CPoint(3, 4))); },
                     [](IEvent const& r) { return P<IEvent>(newObj<CMouseWheelEvent>(*cast<IMouseWheelEvent>(&r))); },
                     [](IEvent const& r) {
                         IMouseWheelEvent const& w = *cast<IMouseWheelEvent>(&r);
                         return std::to_string(w.getDelta()) + " " + std::to_string(w.getWheelNumber()) + " " +
                                point(w.getMousePosition());
                     },
                     "-0.500000 0 (3,4)"});
    cases.push_back({"drag and drop",
                     [d](IBase* s) { return P<IEvent>(newObj<CDragDropTargetEvent>(s, d, CPoint(5, 6), 42)); },
                     [](IEvent const& r) {
                         return P<IEvent>(newObj<CDragDropTargetEvent>(*cast<IDragDropTargetEvent>(&r)));
                     },
                     [d](IEvent const& r) {
                         IDragDropTargetEvent const& t = *cast<IDragDropTargetEvent>(&r);
                         return point(t.getPosition()) + " " + std::to_string(t.getSelectedAction()) +
                                (t.getData().get() == d ? " data" : " other data");
                     },
                     "(5,6) 42 data"});
    cases.push_back({"file drop", [](IBase* s) { return P<IEvent>(newObj<CFileDropEvent>(s, CPoint(-1, -2))); },
                     [](IEvent const& r) { return P<IEvent>(newObj<CFileDropEvent>(*cast<IFileDropEvent>(&r))); },
                     [](IEvent const& r) {
                         IFileDropEvent const& f = *cast<IFileDropEvent>(&r);
                         P<IConstEnum> files = f.getFileEnum();
                         return point(f.getPosition()) + " " + std::to_string(files->getElementCount());
                     },
                     "(-1,-2) 0"});
    return cases;
}

TEST(InputRecords, StoreTheirValuesAndShareTheSourceWithCopies) {
    P<IMultiFormatData> data = newObj<CData>();
    for (SRecordCase const& c : recordCases(data)) {
        P<CSource> source = newObj<CSource>();
        {
            P<IEvent> record = c.make(source.get());
            EXPECT_EQ(c.expected, c.values(*record)) << c.name;
            EXPECT_EQ(static_cast<IBase*>(source.get()), record->getSource().get()) << c.name;
            EXPECT_EQ(2, source->getRefCount()) << c.name;
            P<IEvent> copy = c.copy(*record);
            EXPECT_NE(record.get(), copy.get());
            EXPECT_EQ(c.expected, c.values(*copy)) << c.name;
            EXPECT_EQ(static_cast<IBase*>(source.get()), copy->getSource().get()) << c.name;
            EXPECT_EQ(3, source->getRefCount()) << c.name;
        }
        // Destroying the records gave their references back.
        EXPECT_EQ(1, source->getRefCount()) << c.name;

        P<IEvent> sourceless = c.make(nullptr);
        EXPECT_TRUE(sourceless->getSource().isNull()) << c.name;
        EXPECT_TRUE(c.copy(*sourceless)->getSource().isNull()) << c.name;
    }
    EXPECT_EQ(1, cast<CData>(data.get())->getRefCount());
}

TEST(InputRecords, KeyCodesArePassedUnchecked) {
    for (int key : {97, -1, 9, -54, 0, 12345, -99}) {
        CKeyEvent record(nullptr, 0, key);
        EXPECT_EQ(key, record.getKey());
    }
}

TEST(DragDropRecords, CopySharesTheData) {
    P<CSource> source = newObj<CSource>();
    P<IMultiFormatData> data = newObj<CData>();
    P<CDragDropTargetEvent> record = newObj<CDragDropTargetEvent>(source.get(), data.get(), CPoint(1, 1), 0);
    record->setPosition(CPoint(10, 20));
    record->setSelectedAction(3);
    P<CDragDropTargetEvent> copy = newObj<CDragDropTargetEvent>(*static_cast<IDragDropTargetEvent*>(record.get()));
    EXPECT_EQ(data.get(), copy->getData().get());
    EXPECT_EQ(CPoint(10, 20), copy->getPosition());
    EXPECT_EQ(3, copy->getSelectedAction());
    EXPECT_TRUE(newObj<CDragDropTargetEvent>(nullptr, nullptr, CPoint(), 0)->getData().isNull());
}

// A target that notes what it is told.
class CTarget : public CObject, public virtual IDragDropTarget {
public:
    int getDragDropActions(IDragDropTargetEvent const& e) override {
        calls.push_back("actions");
        return e.getSelectedAction() * 2;
    }
    void onDragDropEnter(IDragDropTargetEvent const&) override { calls.push_back("enter"); }
    void onDragDropMove(IDragDropTargetEvent const&) override { calls.push_back("move"); }
    void onDragDropLeave(IDragDropTargetEvent const&) override { calls.push_back("leave"); }
    void onDragDropDrop(IDragDropTargetEvent const&) override { calls.push_back("drop"); }
    std::vector<std::string> calls;
};

TEST(DragDropRecords, TargetsReceiveThemByReference) {
    P<CTarget> target = newObj<CTarget>();
    IDragDropTarget& asTarget = *target;
    CDragDropTargetEvent record(nullptr, nullptr, CPoint(0, 0), 21);
    EXPECT_EQ(42, asTarget.getDragDropActions(record));
    asTarget.onDragDropEnter(record);
    asTarget.onDragDropMove(record);
    asTarget.onDragDropLeave(record);
    asTarget.onDragDropDrop(record);
    EXPECT_EQ(std::vector<std::string>({"actions", "enter", "move", "leave", "drop"}), target->calls);
}

TEST(FileDropRecords, AddFileStoresAClone) {
    CFileDropEvent record(nullptr, CPoint(0, 0));
    P<CURI> uri = newObj<CURI>(text("file:///home/a.txt"));
    record.addFile(*uri);
    *uri = CURI(text("file:///home/changed.txt"));
    P<IConstEnum> files = record.getFileEnum();
    std::vector<IBase const*> stored = objects(*files);
    ASSERT_EQ(1u, stored.size());
    EXPECT_NE(static_cast<IBase const*>(uri.get()), stored[0]);
    P<IConstEnum> again = record.getFileEnum();
    EXPECT_EQ(std::vector<std::string>({"file:///home/a.txt"}), texts(*again));
}

TEST(FileDropRecords, ListsAnEnumerationInOrder) {
    P<CConstArray> uris = newObj<CConstArray>();
    std::vector<P<CURI> > made;
    for (char const* u : {"file:///one", "file:///two", "http://host/three"}) {
        made.push_back(newObj<CURI>(text(u)));
        uris->add(made.back().get());
    }
    P<IConstEnum> elements = uris->getConstElementEnum();
    P<CSource> source = newObj<CSource>();
    P<CFileDropEvent> record = newObj<CFileDropEvent>(source.get(), CPoint(4, 5), TOptArg<IConstEnum>(elements.get()));
    EXPECT_FALSE(elements->hasMore());  // left at its end
    P<IConstEnum> files = record->getFileEnum();
    EXPECT_EQ(std::vector<IBase const*>({made[0].get(), made[1].get(), made[2].get()}), objects(*files));

    // A copy has its own list of the same URI objects.
    std::vector<P<CFileDropEvent> > copies;
    copies.push_back(newObj<CFileDropEvent>(*record));
    copies.push_back(newObj<CFileDropEvent>(*static_cast<IFileDropEvent*>(record.get())));
    for (P<CFileDropEvent> const& copy : copies) {
        copy->addFile(CURI(text("file:///four")));
        P<IConstEnum> copied = copy->getFileEnum();
        std::vector<IBase const*> copiedObjects = objects(*copied);
        ASSERT_EQ(4u, copiedObjects.size());
        EXPECT_EQ(std::vector<IBase const*>({made[0].get(), made[1].get(), made[2].get()}),
                  std::vector<IBase const*>(copiedObjects.begin(), copiedObjects.begin() + 3));
        P<IConstEnum> original = record->getFileEnum();
        EXPECT_EQ(3, original->getElementCount());
        EXPECT_EQ(static_cast<IBase*>(source.get()), copy->getSource().get());
        EXPECT_EQ(CPoint(4, 5), copy->getPosition());
    }
    // A record made without files, or from nothing, enumerates nothing.
    P<IConstEnum> none = newObj<CFileDropEvent>(nullptr, CPoint(), TOptArg<IConstEnum>())->getFileEnum();
    EXPECT_FALSE(none->hasMore());
}

TEST(FileDropRecords, ReleaseTheirFilesAndSource) {
    P<CSource> source = newObj<CSource>();
    P<CURI> uri = newObj<CURI>(text("file:///x"));
    P<CConstArray> uris = newObj<CConstArray>();
    uris->add(uri.get());
    int uriRefs = uri->getRefCount();
    {
        P<IConstEnum> elements = uris->getConstElementEnum();
        CFileDropEvent record(source.get(), CPoint(), TOptArg<IConstEnum>(elements.get()));
        EXPECT_EQ(uriRefs + 1, uri->getRefCount());
        EXPECT_EQ(2, source->getRefCount());
    }
    EXPECT_EQ(uriRefs, uri->getRefCount());
    EXPECT_EQ(1, source->getRefCount());
}

} // namespace
