// The image button and the image display: the image held once by the facade
// and handed to a linked core on every call, the display's two flags, and the
// core that gets the image while the full-form constructor runs.
#include <gtest/gtest.h>

#include <functional>

#include "MoreControlTests.h"

using namespace gui_test;

TEST(ImageButton, StartsWithoutImageFromEitherConstructor) {
    P<CImageButton> built = newObj<CImageButton>();
    P<CImageButton> placed = newObj<CImageButton>(String("Go"), nil, nullptr);
    EXPECT_TRUE(built->getImage().isNull());
    EXPECT_TRUE(placed->getImage().isNull());
    EXPECT_EQ("Go", str(placed->getText()));
    EXPECT_NE(nullptr, tryCast<IButton>(static_cast<IBase*>(static_cast<IImageButton*>(built.get()))));
}

TEST(ImageButton, SetterReachesTheCoreOnEveryCallAndHoldsTheImageOnce) {
    P<IImage> image = testImage(2);
    SMoreControlFrame f;
    P<CImageButton> button = f.add<CImageButton>("ib");
    button->setImage(image);
    button->setImage(image);
    EXPECT_EQ(3, refCount(image));
    EXPECT_EQ(image.get(), button->getImage().get());
    button->setImage(nullptr);
    EXPECT_TRUE(button->getImage().isNull());
    EXPECT_EQ((Log{"ib:setImage(2x1)", "ib:setImage(2x1)", "ib:setImage(null)"}), f.lines());
    // The core let go of it too: the test's own reference is the last.
    EXPECT_EQ(1, refCount(image));
}

TEST(ImageButton, ThreeCorePointersAreOneObject) {
    Log heard;
    P<CNamedListener> a = newObj<CNamedListener>("A", &heard);
    SMoreControlFrame f;
    P<CImageButton> button = f.add<CImageButton>("ib");
    CFakeCoreImageButton* core = fakeCoreOf<CFakeCoreImageButton>(button);
    ASSERT_NE(nullptr, core);
    ASSERT_EQ(1u, f.more.controls->creations.size());
    EXPECT_EQ("imagebutton", f.more.controls->creations[0].kind);
    EXPECT_TRUE(f.ui.controls->creations.empty());
    // The image button's, the button's and the window's pointer.
    EXPECT_EQ(3, core->getRefCount());
    // The button's pointer serves the listeners, the window's the text, the
    // image button's the image: all reach the one core.
    button->addButtonListenerStrong(a);
    button->setText(String("Go"));
    button->setImage(testImage(3));
    EXPECT_EQ((Log{"ib:addButtonStrong/0", "ib:setText(Go)", "ib:setImage(3x1)"}), f.lines());
    core->userClick();
    EXPECT_EQ((Log{"A@ib"}), heard);

    f.lines().clear();
    f.frame->removeChild(button);
    EXPECT_EQ((Log{"ib:destroy"}), f.lines());
    // The image and the listener stay with the facade for the next core.
    f.lines().clear();
    f.frame->addChild(button);
    core = fakeCoreOf<CFakeCoreImageButton>(button);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ((Log{"ib:create@fake", "ib:imageAtStart(3x1)"}), f.lines());
    EXPECT_EQ("A:strong", holds(core->buttonListeners));
    EXPECT_EQ("Go", str(core->text));
}

TEST(ImageButton, FullFormUnderALinkedParentGivesTheCoreTheImageDuringInit) {
    P<IImage> image = testImage(4, 2);
    SMoreControlFrame f;
    P<CImageButton> button = newObj<CImageButton>(String("Go"), image, f.frame.get());
    CFakeCoreImageButton* core = fakeCoreOf<CFakeCoreImageButton>(button);
    ASSERT_NE(nullptr, core);
    // Made without an image, then given it by setImage.
    EXPECT_EQ((Log{":create@fake", ":imageAtStart(null)", ":setImage(4x2)"}), f.lines());
    EXPECT_EQ(image.get(), core->image.get());
    EXPECT_EQ("Go", str(core->text));
}

TEST(ImageButton, CoreRefusingTheImageInInitLeavesTheParentAsItWas) {
    SMoreControlFrame f;
    // A core that refuses every image: made by a factory that sets it so.
    struct CRefusingFactory : CFakeMoreControlCoreFactory {
        using CFakeMoreControlCoreFactory::CFakeMoreControlCoreFactory;
        PT<ICoreImageButton> createCoreImageButton(IImageButton* facade, TConstOptArg<IValueList> options) override {
            PT<ICoreImageButton> core = CFakeMoreControlCoreFactory::createCoreImageButton(facade, options);
            dynamic_cast<CFakeCoreImageButton*>(core.get())->refuseImages = true;
            return core;
        }
    };
    P<CRefusingFactory> refusing = newObj<CRefusingFactory>(f.ui.gui.factory->log.get(), std::string("fake"));
    P<CFakeWindowSystem> system = newObj<CFakeWindowSystem>();
    system->addSubSystem(ICoreImageButtonFactory::SysType, static_cast<ICoreImageButtonFactory*>(refusing.get()));
    P<IImage> image = testImage(1);
    EXPECT_THROW(newObj<CImageButton>(String("Go"), image, f.frame.get(), nil, nil, nil, system),
                 CInvalidObjectStateError);
    EXPECT_EQ(0, f.frame->getChildrenEnum()->getElementCount());
    EXPECT_EQ(0, f.frame->getLayoutItemCount());
    EXPECT_EQ(1, refCount(image));
}

// ---------------------------------------------------------------- image display

TEST(ImageDisplay, DefaultsOfBothConstructors) {
    P<CImageDisplay> built = newObj<CImageDisplay>();
    P<CImageDisplay> placed = newObj<CImageDisplay>(static_cast<IImage*>(nullptr), nullptr);
    for (CImageDisplay* display : {built.get(), placed.get()}) {
        EXPECT_TRUE(display->getImage().isNull());
        EXPECT_FALSE(display->getStretchingEnabled());
        EXPECT_TRUE(display->getAllowBiggerWindow());
    }
    // The full form gives the window the empty text.
    EXPECT_EQ("", str(placed->getText()));
    EXPECT_EQ(nullptr, tryCast<ITextDisplay>(static_cast<IBase*>(static_cast<IImageDisplay*>(placed.get()))));
}

TEST(ImageDisplay, EverySetterReachesTheCoreFirstAlsoWithTheSameValue) {
    P<IImage> image = testImage(5);
    SMoreControlFrame f;
    P<CImageDisplay> display = f.add<CImageDisplay>("id");
    display->setStretchingEnabled(false);
    display->setStretchingEnabled(true);
    display->setAllowBiggerWindow(true);
    display->setAllowBiggerWindow(false);
    display->setImage(image);
    display->setImage(image);
    EXPECT_EQ((Log{"id:setStretching(0)/was 0", "id:setStretching(1)/was 0", "id:setAllowBigger(1)/was 1",
                   "id:setAllowBigger(0)/was 1", "id:setImage(5x1)/was null", "id:setImage(5x1)/was 5x1"}),
              f.lines());
    EXPECT_TRUE(display->getStretchingEnabled());
    EXPECT_FALSE(display->getAllowBiggerWindow());
    // The test's, the facade's and the core's reference.
    EXPECT_EQ(3, refCount(image));
    display->setImage(nullptr);
    EXPECT_EQ(1, refCount(image));
}

TEST(ImageDisplay, StateSetUnlinkedIsWhatTheNextCoreFinds) {
    P<IImage> image = testImage(6);
    SMoreControlFrame f;
    P<CImageDisplay> display = newObj<CImageDisplay>();
    display->setID(String("id"));
    display->setImage(image);
    display->setStretchingEnabled(true);
    display->setAllowBiggerWindow(false);
    EXPECT_EQ(2, refCount(image));
    for (int link = 0; link < 2; ++link) {
        SCOPED_TRACE(link);
        f.lines().clear();
        f.frame->addChild(display);
        CFakeCoreImageDisplay* core = fakeCoreOf<CFakeCoreImageDisplay>(display);
        ASSERT_NE(nullptr, core);
        // Nothing was pushed: the core read the facade.
        EXPECT_EQ((Log{"id:create@fake", "id:imageAtStart(6x1)"}), f.lines());
        EXPECT_TRUE(core->stretching);
        EXPECT_FALSE(core->allowBigger);
        EXPECT_EQ(2, core->getRefCount());
        f.frame->removeChild(display);
        EXPECT_EQ(image.get(), display->getImage().get());
        EXPECT_TRUE(display->getStretchingEnabled());
        EXPECT_FALSE(display->getAllowBiggerWindow());
    }
    display = nullptr;
    EXPECT_EQ(1, refCount(image));
}

TEST(ImageDisplay, FullFormUnderALinkedParentGivesTheCoreTheImageDuringInit) {
    P<IImage> image = testImage(7);
    SMoreControlFrame f;
    P<CValueList> options = newObj<CValueList>();
    options->setBoolValue(String("visible"), false);
    P<CImageDisplay> display = newObj<CImageDisplay>(image.get(), f.frame.get(), nil, nil, options);
    CFakeCoreImageDisplay* core = fakeCoreOf<CFakeCoreImageDisplay>(display);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ((Log{":create@fake", ":imageAtStart(null)", ":setImage(7x1)/was null"}), f.lines());
    EXPECT_FALSE(core->visible);
    ASSERT_EQ(1u, f.more.controls->creations.size());
    EXPECT_FALSE(f.more.controls->creations[0].optionsAbsent);
    EXPECT_EQ(image.get(), display->getImage().get());
}
