// Text fields and areas: the alignment kept by the facade, read by a core when
// it is made and handed to a linked core first; one core behind the area's
// three core references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zuvo/containers/ValueList.h"

#include "ViewTests.h"

using namespace gui_test;

namespace {

P<IValueList> alignOptions(int align) {
    P<IValueList> options = newObj<CValueList>();
    options->setIntValue(String("textAlign"), align);
    return options;
}

// Both classes, made either way.
struct SKind {
    char const* name;
    String factoryName;
    std::function<P<ITextField>(IValueList*)> builder;
    std::function<P<ITextField>(char const*, IWindow*, IValueList*)> code;
};

std::vector<SKind> kinds() {
    return {
        {"field", ICoreTextFieldFactory::SysType,
         [](IValueList* o) { return P<ITextField>(newObj<CTextField>(o)); },
         [](char const* t, IWindow* p, IValueList* o) {
             return P<ITextField>(newObj<CTextField>(String(t), p, nil, nil, o));
         }},
        {"area", ICoreTextAreaFactory::SysType,
         [](IValueList* o) { return P<ITextField>(newObj<CTextArea>(o)); },
         [](char const* t, IWindow* p, IValueList* o) {
             return P<ITextField>(newObj<CTextArea>(String(t), p, nil, nil, o));
         }},
    };
}

// Runs the text field's own second construction step, so that the alignment
// it sets reaches this class's setTextAlign.
template <class Base> class CAlignProbe : public Base {
public:
    CAlignProbe(IValueList* options, std::vector<int>* calls) : Base(options), m_calls(calls) {
        this->init(String("probe"), nullptr, nullptr, nullptr, options);
    }
    void setTextAlign(int align) override {
        m_calls->push_back(align);
        Base::setTextAlign(align);
    }

private:
    std::vector<int>* m_calls;
};

} // namespace

TEST(TextField, OnlyTheConstructorForCodeReadsTheAlignment) {
    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SViewFrame f;
        P<IValueList> right = alignOptions(2);
        EXPECT_EQ(0, kind.builder(right)->getTextAlign());
        EXPECT_EQ(0, kind.builder(nullptr)->getTextAlign());

        P<ITextField> unplaced = kind.code("label", nullptr, right);
        EXPECT_EQ(2, unplaced->getTextAlign());
        EXPECT_EQ("label", str(unplaced->getText()));
        EXPECT_FALSE(unplaced->hasDisplayLink());
        EXPECT_TRUE(f.view.controls->creations.empty());

        // Added later to the linked frame: the core reads 2 while it is made,
        // and the facade pushes nothing into it.
        unplaced->setID(String("t"));
        f.frame->addChild(unplaced);
        CFakeCoreTextField* core = fakeCoreOf<CFakeCoreTextField>(unplaced);
        ASSERT_NE(nullptr, core);
        EXPECT_EQ(2, core->alignAtCreation);
        EXPECT_EQ((Log{"t:create@fake"}), f.lines());
        EXPECT_EQ(std::string("text") + kind.name, f.view.controls->creations[0].kind);

        // Placed by the constructor under the linked frame: the core is there
        // when the constructor returns and saw the alignment too.
        P<ITextField> placed = kind.code("placed", f.frame, right);
        core = fakeCoreOf<CFakeCoreTextField>(placed);
        ASSERT_NE(nullptr, core);
        EXPECT_EQ(2, core->alignAtCreation);
        EXPECT_EQ("placed", str(core->text));
        // The factory got the window's own copy of the options.
        ASSERT_EQ(2u, f.view.controls->creations.size());
        EXPECT_NE(right.get(), f.view.controls->creations[1].options.get());
        EXPECT_EQ(2, f.view.controls->creations[1].options->getIntValue(String("textAlign"), -1));
    }
}

TEST(TextField, InitSetsTheAlignmentOnlyWhenOptionsAreGiven) {
    struct Case {
        char const* what;
        P<IValueList> options;
        std::vector<int> calls;
    } const cases[] = {
        {"no options", nullptr, {}},
        {"options without textAlign", newObj<CValueList>(), {0}},
        {"textAlign 2", alignOptions(2), {2}},
        {"textAlign 7", alignOptions(7), {7}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> calls;
        P<CAlignProbe<CTextField> > field = newObj<CAlignProbe<CTextField> >(c.options, &calls);
        EXPECT_EQ(c.calls, calls);
        EXPECT_EQ(c.calls.empty() ? 0 : c.calls[0], field->getTextAlign());
        EXPECT_EQ("probe", str(field->getText()));
        // The area runs the field's step; its own override is reached.
        calls.clear();
        P<CAlignProbe<CTextArea> > area = newObj<CAlignProbe<CTextArea> >(c.options, &calls);
        EXPECT_EQ(c.calls, calls);
    }
}

TEST(TextField, AlignmentIsKeptUncheckedAndReachesTheCoreFirst) {
    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SViewFrame f;
        P<ITextField> field = kind.builder(nullptr);
        field->setID(String("t"));
        // Unlinked only the facade keeps it; a later core reads it.
        field->setTextAlign(7);
        EXPECT_EQ(7, field->getTextAlign());
        f.frame->addChild(field);
        CFakeCoreTextField* core = fakeCoreOf<CFakeCoreTextField>(field);
        ASSERT_NE(nullptr, core);
        EXPECT_EQ(7, core->alignAtCreation);

        f.lines().clear();
        field->setTextAlign(1);
        field->setTextAlign(1);
        field->setTextAlign(-3);
        EXPECT_EQ(-3, field->getTextAlign());
        // The core heard first, every time, and is never asked.
        EXPECT_EQ((Log{"t:setTextAlign(1)/was 7", "t:setTextAlign(1)/was 1", "t:setTextAlign(-3)/was 1"}),
                  f.lines());
        EXPECT_EQ(-3, core->align);
    }
}

TEST(TextField, RelinkedCoreGetsTheOldCoresTextAndTheAlignment) {
    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SViewFrame f;
        P<ITextField> field = kind.code("first", nullptr, alignOptions(1));
        field->setID(String("t"));
        f.frame->addChild(field);
        CFakeCoreTextField* core = fakeCoreOf<CFakeCoreTextField>(field);
        ASSERT_NE(nullptr, core);
        // The native window shows another text and the core another alignment.
        core->text = String("shown");
        core->align = 0;
        f.lines().clear();
        ASSERT_TRUE(f.frame->removeChild(field));
        EXPECT_EQ((Log{"t:destroy"}), f.lines());
        EXPECT_TRUE(field->getNativeWindow().isNull());
        EXPECT_EQ("shown", str(field->getText()));
        EXPECT_EQ(1, field->getTextAlign());

        f.frame->addChild(field);
        core = fakeCoreOf<CFakeCoreTextField>(field);
        ASSERT_NE(nullptr, core);
        EXPECT_EQ("shown", str(core->text));
        EXPECT_EQ(1, core->alignAtCreation);
        EXPECT_TRUE(only(f.lines(), "t:getTextAlign").empty());
    }
}

TEST(TextField, OneCoreBehindEveryCoreReference) {
    SViewFrame f;
    P<CTextArea> area = f.add<CTextArea>("a");
    P<CTextField> field = f.add<CTextField>("f");
    CFakeCoreTextArea* areaCore = fakeCoreOf<CFakeCoreTextArea>(area);
    CFakeCoreTextField* fieldCore = fakeCoreOf<CFakeCoreTextField>(field);
    ASSERT_NE(nullptr, areaCore);
    ASSERT_NE(nullptr, fieldCore);
    EXPECT_EQ(nullptr, dynamic_cast<CFakeCoreTextArea*>(fieldCore));
    // The window's core, the field's and the area's: one object, three holds.
    EXPECT_EQ(3, areaCore->getRefCount());
    EXPECT_EQ(2, fieldCore->getRefCount());
    // Each reaches the one core: through the window (text) and the field part
    // (alignment).
    area->setText(String("x"));
    area->setTextAlign(2);
    EXPECT_EQ("x", str(areaCore->text));
    EXPECT_EQ(2, areaCore->align);

    f.lines().clear();
    f.frame->removeChild(area);
    f.frame->removeChild(field);
    // No reference is left behind.
    EXPECT_EQ((Log{"a:destroy", "f:destroy"}), f.lines());
    EXPECT_FALSE(area->hasDisplayLink());
}

TEST(TextField, LinkingWithoutAFactoryOfItsKindFails) {
    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SControlFrame f;
        std::vector<String> others;
        for (String const& name : viewFactoryNames()) {
            if (!(name == kind.factoryName)) others.push_back(name);
        }
        SFakeViewControls view(f.ui, others);
        P<CTestWindow> sibling = newObj<CTestWindow>("s", f.frame.get());
        std::string const before = ids(f.frame->getChildrenEnum());
        try {
            kind.code("lost", f.frame, alignOptions(2));
            FAIL() << "made without a factory";
        } catch (CNoSuchObjectError const& e) {
            EXPECT_EQ("No core window factory of type " + str(kind.factoryName) + " was found.", str(e.getText()));
        }
        // The parent keeps its children as they were.
        EXPECT_EQ(before, ids(f.frame->getChildrenEnum()));
        EXPECT_TRUE(view.controls->creations.empty());

        // Built first, the window stays whole and without a core.
        P<ITextField> field = kind.builder(alignOptions(2));
        field->setText(String("kept"));
        field->setTextAlign(2);
        EXPECT_THROW(f.frame->addChild(field), CNoSuchObjectError);
        EXPECT_FALSE(field->hasDisplayLink());
        EXPECT_EQ("kept", str(field->getText()));
        EXPECT_EQ(2, field->getTextAlign());
    }
}

TEST(TextField, WrongObjectOrFailingFactoryLeavesNoCore) {
    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SControlFrame f;
        P<CFakeWindowSystem> odd = newObj<CFakeWindowSystem>("odd");
        odd->addSubSystem(kind.factoryName, newObj<CValueList>());
        P<ITextField> field = kind.builder(nullptr);
        field->setOverrideWindowSystem(odd);
        EXPECT_THROW(f.frame->addChild(field), CCastError);
        EXPECT_FALSE(field->hasDisplayLink());

        SViewFrame g;
        g.view.controls->refuseNext = true;
        P<ITextField> refused = kind.builder(nullptr);
        EXPECT_THROW(g.frame->addChild(refused), CInvalidObjectStateError);
        EXPECT_FALSE(refused->hasDisplayLink());
        // The next link works.
        g.frame->removeChild(refused);
        g.frame->addChild(refused);
        EXPECT_TRUE(refused->hasDisplayLink());
    }
}
