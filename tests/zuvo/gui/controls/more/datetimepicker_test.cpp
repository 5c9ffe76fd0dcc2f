// The date-time picker: value and format live in the core alone, listeners in
// the facade and in a linked core, and the mode reaches every core factory.
#include <gtest/gtest.h>

#include <cstring>

#include "MoreControlTests.h"

using namespace gui_test;

namespace {

// Every field of a time record, in order.
std::string fields(ITimeManager::TimeInfo const& info) {
    return std::to_string(info.year) + " " + std::to_string(info.month) + " " + std::to_string(info.day) + " " +
           std::to_string(info.hour) + " " + std::to_string(info.minute) + " " + std::to_string(info.second) + " " +
           std::to_string(info.subSecond) + " " + std::to_string(info.weekday);
}

ITimeManager::TimeInfo someDay() {
    ITimeManager::TimeInfo info = ITimeManager::TimeInfo();
    info.year = 2024;
    info.month = 2;
    info.day = 29;
    info.hour = 13;
    info.minute = 14;
    info.second = 15;
    info.subSecond = 0;
    info.weekday = 4;
    return info;
}

} // namespace

TEST(DateTimePicker, WithoutCoreTheValueIsAllZeroAndSettersAreDropped) {
    std::string const zero = "0 0 0 0 0 0 0 0";
    SMoreControlFrame f;
    P<CDateTimePicker> built = newObj<CDateTimePicker>();
    P<CDateTimePicker> placed = newObj<CDateTimePicker>(String("when"), nullptr);
    for (CDateTimePicker* picker : {built.get(), placed.get()}) {
        EXPECT_EQ(zero, fields(picker->getDateTime()));
        picker->setDateTime(someDay());
        picker->setDisplayFormat(String("%Y"));
        EXPECT_EQ(zero, fields(picker->getDateTime()));
    }
    EXPECT_EQ("when", str(placed->getText()));
    // Linked later, the core shows its own value: nothing was kept.
    built->setID(String("t"));
    f.frame->addChild(built);
    CFakeCoreDateTimePicker* core = fakeCoreOf<CFakeCoreDateTimePicker>(built);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ((Log{"t:create@fake"}), f.lines());
    EXPECT_EQ("2001 2 3 4 5 6 0 6", fields(built->getDateTime()));
    EXPECT_EQ("", str(core->format));
}

TEST(DateTimePicker, LinkedValueAndFormatGoToTheCore) {
    SMoreControlFrame f;
    P<CDateTimePicker> picker = f.add<CDateTimePicker>("t");
    picker->setDateTime(someDay());
    picker->setDisplayFormat(String("dd.MM.yyyy"));
    EXPECT_EQ((Log{"t:setDateTime(2024-2-29)", "t:setDisplayFormat(dd.MM.yyyy)"}), f.lines());
    CFakeCoreDateTimePicker* core = fakeCoreOf<CFakeCoreDateTimePicker>(picker);
    EXPECT_EQ(fields(someDay()), fields(core->value));
    // The answer is the core's, whatever it holds now.
    core->value.hour = 23;
    EXPECT_EQ(23, picker->getDateTime().hour);
    f.frame->removeChild(picker);
    EXPECT_EQ(0, picker->getDateTime().year);
}

TEST(DateTimePicker, ModeReachesTheFactoryAtEveryLink) {
    SMoreControlFrame f;
    std::vector<CFakeMoreControlCoreFactory::Creation>& made = f.more.controls->creations;
    P<CDateTimePicker> date = newObj<CDateTimePicker>(nil, nil, true);
    P<CDateTimePicker> time = newObj<CDateTimePicker>(nil, nil, false);
    P<CDateTimePicker> placedTime = newObj<CDateTimePicker>(String(), f.frame.get(), nil, nil, nil, nil, false);
    ASSERT_EQ(1u, made.size());
    EXPECT_FALSE(made[0].mode);
    EXPECT_FALSE(fakeCoreOf<CFakeCoreDateTimePicker>(placedTime)->mode);
    for (int link = 0; link < 2; ++link) {
        f.frame->addChild(date);
        f.frame->addChild(time);
        f.frame->removeChild(date);
        f.frame->removeChild(time);
    }
    ASSERT_EQ(5u, made.size());
    for (size_t i = 1; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("datetimepicker", made[i].kind);
        EXPECT_EQ(i % 2 == 1, made[i].mode);
    }
}

TEST(DateTimePicker, ListenersGoToTheFacadeFirstAndLeaveTheCoreFirst) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    P<CFieldListener> b = newObj<CFieldListener>("B", &heard);
    SMoreControlFrame f;
    P<CDateTimePicker> picker = newObj<CDateTimePicker>();
    picker->setID(String("t"));
    // Added before the core: kept by the facade and not handed to the core.
    picker->addDateTimeChangeListenerWeak(a);
    f.frame->addChild(picker);
    CFakeCoreDateTimePicker* core = fakeCoreOf<CFakeCoreDateTimePicker>(picker);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(0, core->dateTimeChangeListeners.getElementCount());
    f.lines().clear();
    picker->addDateTimeChangeListenerStrong(b);
    EXPECT_TRUE(picker->removeDateTimeChangeListener(a));
    EXPECT_FALSE(picker->removeDateTimeChangeListener(a));
    EXPECT_EQ((Log{"t:addDateTimeChangeStrong/2", "t:removeDateTimeChange/2", "t:removeDateTimeChange/1"}),
              f.lines());
    EXPECT_EQ("B:strong", holds(picker->getFrailDateTimeChangeListenerEnum()));
    EXPECT_EQ("B:strong", holds(core->dateTimeChangeListeners));
    EXPECT_THROW(picker->addDateTimeChangeListenerWeak(nullptr), CInvalidArgError);
    EXPECT_TRUE(heard.empty());
}

TEST(DateTimePicker, WeakThenStrongGivesTwoEntriesAndOneRemovalTakesTheWeak) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    P<CDateTimePicker> picker = newObj<CDateTimePicker>();
    picker->addDateTimeChangeListenerWeak(a);
    picker->addDateTimeChangeListenerStrong(a);
    EXPECT_EQ("A:weak A:strong", holds(picker->getFrailDateTimeChangeListenerEnum()));
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_TRUE(picker->removeDateTimeChangeListener(a));
    EXPECT_EQ("A:strong", holds(picker->getFrailDateTimeChangeListenerEnum()));
    EXPECT_EQ(2, a->getRefCount());
    picker = nullptr;
    EXPECT_EQ(1, a->getRefCount());
}

TEST(DateTimePicker, OptionsStartItDisabledAndReachTheFactoryAsGiven) {
    SMoreControlFrame f;
    std::vector<CFakeMoreControlCoreFactory::Creation>& made = f.more.controls->creations;
    P<CValueList> options = newObj<CValueList>();
    options->setBoolValue(String("enabled"), false);
    options->setStringValue(String("style"), String("compact"));
    P<CDateTimePicker> picker = newObj<CDateTimePicker>(options, nil, false);
    EXPECT_FALSE(picker->isEnabled());
    f.frame->addChild(picker);
    ASSERT_EQ(1u, made.size());
    ASSERT_FALSE(made[0].optionsAbsent);
    // The window's own copy, with the caller's values.
    EXPECT_NE(static_cast<IValueList*>(options.get()), made[0].options.get());
    EXPECT_FALSE(made[0].options->getBoolValue(String("enabled"), true));
    EXPECT_EQ("compact", str(made[0].options->getStringValue(String("style"), String())));
    EXPECT_FALSE(fakeCoreOf<CFakeCoreDateTimePicker>(picker)->enabled);
    // Without options the factory gets none.
    P<CDateTimePicker> plain = newObj<CDateTimePicker>(String(), f.frame.get());
    ASSERT_EQ(2u, made.size());
    EXPECT_TRUE(made[1].optionsAbsent);
    EXPECT_TRUE(made[1].options.isNull());
    EXPECT_TRUE(made[1].mode);
}

TEST(DateTimePicker, DelegateGroupIsKeptForTheCore) {
    Log heard;
    struct CHandler : CObject {
        explicit CHandler(Log* log) : log(log) {}
        void changed(IDateTimePicker* picker) { log->push_back("D@" + str(picker->getID())); }
        Log* log;
    };
    P<CHandler> handler = newObj<CHandler>(&heard);
    SMoreControlFrame f;
    P<CDateTimePicker> picker = f.add<CDateTimePicker>("t");
    picker->handlersDateTimeChanged().add(TDateTimePickerDelegate(handler.get(), &CHandler::changed, true));
    EXPECT_EQ(1, picker->handlersDateTimeChanged().getElementCount());
    // The facade calls nobody itself.
    picker->setDateTime(someDay());
    EXPECT_TRUE(heard.empty());
    // A core reporting a change made by the user calls the group.
    picker->handlersDateTimeChanged().call(picker.get());
    EXPECT_EQ((Log{"D@t"}), heard);
    EXPECT_EQ(2, handler->getRefCount());
    picker = nullptr;
    f.frame->removeAllChildren();
    EXPECT_EQ(1, handler->getRefCount());
}

TEST(DateTimePicker, FailedLinkLeavesZerosAndTheListeners) {
    Log heard;
    P<CFieldListener> a = newObj<CFieldListener>("A", &heard);
    SMoreControlFrame f;
    P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
    P<CDateTimePicker> picker = newObj<CDateTimePicker>(nil, static_cast<IWindowSystem*>(empty.get()));
    picker->addDateTimeChangeListenerWeak(a);
    EXPECT_THROW(f.frame->addChild(picker), CNoSuchObjectError);
    EXPECT_FALSE(picker->hasDisplayLink());
    EXPECT_EQ("0 0 0 0 0 0 0 0", fields(picker->getDateTime()));
    EXPECT_EQ("A:weak", holds(picker->getFrailDateTimeChangeListenerEnum()));
    EXPECT_TRUE(picker->removeDateTimeChangeListener(a));
}
