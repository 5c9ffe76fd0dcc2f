// The edit field and the edit area: the read-only flag and pasting handed to
// the core, text change listeners kept by the facade and copied by each core,
// and the typed text that outlives the cores.
#include <gtest/gtest.h>

#include "MoreControlTests.h"

using namespace gui_test;

TEST(EditField, NewFieldIsEditableAndPastingWithoutCoreDoesNothing) {
    SMoreControlFrame f;
    P<CEditField> loose = newObj<CEditField>();
    P<CEditField> placed = newObj<CEditField>(String("abc"), f.frame.get());
    for (CEditField* field : {loose.get(), placed.get()}) {
        EXPECT_FALSE(field->getReadOnly());
        EXPECT_EQ(0, field->getTextChangeListenerEnum()->getElementCount());
    }
    EXPECT_EQ("abc", str(placed->getText()));
    ASSERT_NE(nullptr, fakeCoreOf<CFakeCoreEditField>(placed));
    EXPECT_FALSE(fakeCoreOf<CFakeCoreEditField>(placed)->readOnly);
    f.lines().clear();
    EXPECT_NO_THROW(loose->pasteFromClipboard());
    EXPECT_TRUE(f.lines().empty());
}

TEST(EditField, ReadOnlyIsReadByTheNewCoreAndEveryCallReachesALinkedOne) {
    SMoreControlFrame f;
    P<CEditField> field = newObj<CEditField>();
    field->setID(String("e"));
    field->setReadOnly(true);
    EXPECT_TRUE(field->getReadOnly());
    f.frame->addChild(field);
    CFakeCoreEditField* core = fakeCoreOf<CFakeCoreEditField>(field);
    ASSERT_NE(nullptr, core);
    EXPECT_TRUE(core->readOnly);
    // Nothing was pushed into the new core.
    EXPECT_EQ((Log{"e:create@fake"}), f.lines());

    f.lines().clear();
    field->setReadOnly(true);
    field->setReadOnly(false);
    field->setReadOnly(false);
    field->pasteFromClipboard();
    EXPECT_EQ((Log{"e:setReadOnly(1)", "e:setReadOnly(0)", "e:setReadOnly(0)", "e:paste"}), f.lines());
    EXPECT_FALSE(field->getReadOnly());
}

TEST(EditField, ListenersGoToTheFacadeFirstAndLeaveTheCoreFirst) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    P<CFieldListener> b = newObj<CFieldListener>("B", &heard);
    SMoreControlFrame f;
    P<CEditField> field = f.add<CEditField>("e");
    field->addTextChangeListenerWeak(a);
    field->addTextChangeListenerStrong(b);
    EXPECT_TRUE(field->removeTextChangeListener(a));
    // The facade's count as the core heard of each call.
    EXPECT_EQ((Log{"e:addTextChangeWeak/1", "e:addTextChangeStrong/2", "e:removeTextChange/2"}), f.lines());
    EXPECT_EQ("B:strong", holds(field->getTextChangeListenerEnum()));
    EXPECT_EQ("B:strong", holds(fakeCoreOf<CFakeCoreEditField>(field)->textChangeListeners));
}

TEST(EditField, NewCoreTakesTheListenersInOrderWithTheirHoldsAndTellsNewestFirst) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    P<CFieldListener> b = newObj<CFieldListener>("B", &heard);
    SMoreControlFrame f;
    P<CEditField> field = newObj<CEditField>();
    field->setID(String("e"));
    field->addTextChangeListenerWeak(a);
    field->addTextChangeListenerStrong(b);
    // Unlinked, nobody is told of anything.
    EXPECT_EQ(2, b->getRefCount());
    f.frame->addChild(field);
    CFakeCoreEditField* core = fakeCoreOf<CFakeCoreEditField>(field);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("A:weak B:strong", holds(core->textChangeListeners));
    EXPECT_EQ(3, b->getRefCount());
    core->userType("x");
    EXPECT_EQ((Log{"B@e=x", "A@e=x"}), heard);
    f.frame->removeChild(field);
    EXPECT_EQ(2, b->getRefCount());
}

TEST(EditField, ListenerAddedTwiceIsRemovedTrueTrueFalse) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    SMoreControlFrame f;
    P<CEditField> field = f.add<CEditField>("e");
    EXPECT_FALSE(field->removeTextChangeListener(a));
    field->addTextChangeListenerStrong(a);
    field->addTextChangeListenerWeak(a);
    CFakeCoreEditField* core = fakeCoreOf<CFakeCoreEditField>(field);
    core->userType("1");
    EXPECT_EQ((Log{"A@e=1", "A@e=1"}), heard);

    EXPECT_TRUE(field->removeTextChangeListener(a));
    // The oldest entry went: the weak one stays, and is told once.
    EXPECT_EQ("A:weak", holds(field->getTextChangeListenerEnum()));
    heard.clear();
    core->userType("2");
    EXPECT_EQ((Log{"A@e=2"}), heard);
    EXPECT_TRUE(field->removeTextChangeListener(a));
    f.lines().clear();
    EXPECT_FALSE(field->removeTextChangeListener(a));
    // The core was asked all the same.
    EXPECT_EQ((Log{"e:removeTextChange/0"}), f.lines());
    EXPECT_EQ(1, a->getRefCount());
}

TEST(EditField, NullListenerIsRefusedBeforeAnyoneHearsOfIt) {
    SMoreControlFrame f;
    P<CEditField> field = f.add<CEditField>("e");
    EXPECT_THROW(field->addTextChangeListenerWeak(nullptr), CInvalidArgError);
    EXPECT_THROW(field->addTextChangeListenerStrong(nullptr), CInvalidArgError);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(0, field->getTextChangeListenerEnum()->getElementCount());
}

TEST(EditField, TypedTextSurvivesUnlinkAndRelink) {
    SMoreControlFrame f;
    P<CEditField> field = f.add<CEditField>("e");
    fakeCoreOf<CFakeCoreEditField>(field)->userType("abc");
    EXPECT_EQ("abc", str(field->getText()));
    f.frame->removeChild(field);
    EXPECT_FALSE(field->hasDisplayLink());
    EXPECT_EQ("abc", str(field->getText()));
    f.frame->addChild(field);
    CFakeCoreEditField* core = fakeCoreOf<CFakeCoreEditField>(field);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("abc", str(core->text));
    EXPECT_EQ(2u, f.more.controls->creations.size());
}

// ---------------------------------------------------------------- edit area

TEST(EditArea, IsAnEditFieldAndAnEditArea) {
    P<CEditArea> area = newObj<CEditArea>(String("lines"), nullptr);
    IBase* object = static_cast<IBase*>(static_cast<IEditArea*>(area.get()));
    EXPECT_EQ(static_cast<IEditField*>(area.get()), tryCast<IEditField>(object));
    EXPECT_EQ(static_cast<IEditArea*>(area.get()), tryCast<IEditArea>(object));
    EXPECT_NE(nullptr, tryCast<ITextDisplay>(object));
    EXPECT_EQ("lines", str(area->getText()));
    EXPECT_FALSE(area->getReadOnly());
    // Unlinked it behaves as an unlinked edit field.
    area->setReadOnly(true);
    EXPECT_TRUE(area->getReadOnly());
    EXPECT_NO_THROW(area->pasteFromClipboard());
}

TEST(EditArea, CoreOfItsOwnFactoryServesAsTheEditFieldCore) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    SMoreControlFrame f;
    P<CEditArea> area = newObj<CEditArea>();
    area->setID(String("ea"));
    area->setReadOnly(true);
    area->addTextChangeListenerWeak(a);
    f.frame->addChild(area);
    ASSERT_EQ(1u, f.more.controls->creations.size());
    EXPECT_EQ("editarea", f.more.controls->creations[0].kind);
    EXPECT_EQ(static_cast<IBase const*>(static_cast<IEditArea*>(area.get())), f.more.controls->creations[0].facade);
    CFakeCoreEditArea* core = fakeCoreOf<CFakeCoreEditArea>(area);
    ASSERT_NE(nullptr, core);
    EXPECT_TRUE(core->readOnly);
    EXPECT_EQ("A:weak", holds(core->textChangeListeners));
    // Held by the edit field's pointer and the window's, nothing else.
    EXPECT_EQ(2, core->getRefCount());

    f.lines().clear();
    area->setReadOnly(false);
    area->pasteFromClipboard();
    EXPECT_TRUE(area->removeTextChangeListener(a));
    EXPECT_EQ((Log{"ea:setReadOnly(0)", "ea:paste", "ea:removeTextChange/1"}), f.lines());

    core->userType("two\nlines");
    f.lines().clear();
    f.frame->removeChild(area);
    EXPECT_EQ((Log{"ea:destroy"}), f.lines());
    EXPECT_EQ("two\nlines", str(area->getText()));
    // Unlinked again, nothing reaches a core.
    f.lines().clear();
    area->setReadOnly(true);
    area->pasteFromClipboard();
    EXPECT_TRUE(f.lines().empty());
}
