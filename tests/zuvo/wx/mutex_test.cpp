/*
 * Checks the mutexes of the wxWidgets factory: a thread may lock one repeatedly, other threads are
 * kept out until the last unlock, and named global mutexes are refused. Because the holder's own
 * tryLock succeeds, whether a mutex is free can only be seen from a second thread, which a helper
 * starts and joins for each question.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/core/Exception.h"
#include "zuvo/wx/MutexFactory.h"

using namespace zuvo;

namespace {

std::string utf8(String const& text) {
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// tryLock on another thread, with the given argument; a success is undone.
bool tryLockElsewhere(IMutex* mutex, int argument = 0) {
    bool taken = false;
    std::thread([&] {
        taken = mutex->tryLock(argument);
        // The unlock has to come from the thread that took the lock, so it is done here and not by
        // the caller.
        if (taken) mutex->unlock();
    }).join();
    return taken;
}

TEST(Mutex, GlobalFactoryIsThePlatformsOne) {
    EXPECT_NE(dynamic_cast<wx::CMutexFactory*>(IMutexFactory::getGlobalInstance().get()), nullptr);
}

TEST(Mutex, TryLockTakesAFreeMutexAndNeverWaits) {
    P<IMutex> mutex = newObj<wx::CMutexFactory>()->createMutex();
    EXPECT_TRUE(mutex->tryLock(0));
    // The argument makes no difference to the result while another thread holds the mutex.
    for (int argument : {0, -1, 1, 60000}) EXPECT_FALSE(tryLockElsewhere(mutex, argument)) << argument;
    mutex->unlock();
    EXPECT_TRUE(tryLockElsewhere(mutex));
}

TEST(Mutex, HolderMayLockAgainAndFreesAfterAsManyUnlocks) {
    P<IMutex> mutex = IMutexFactory::getGlobalInstance()->createMutex();
    mutex->lock();
    mutex->lock();
    // A successful tryLock counts as a lock too. That makes three here, so the mutex is still held
    // after the first and second unlock and free after the third.
    EXPECT_TRUE(mutex->tryLock(0));
    mutex->unlock();
    EXPECT_FALSE(tryLockElsewhere(mutex));
    mutex->unlock();
    EXPECT_FALSE(tryLockElsewhere(mutex));
    mutex->unlock();
    EXPECT_TRUE(tryLockElsewhere(mutex));
}

TEST(Mutex, NamedGlobalMutexesAreNotProvided) {
    P<IMutexFactory> factory = newObj<wx::CMutexFactory>();
    // The refusal is the same for a null name and a real one.
    for (String const& name : {String(), String(L"zuvo.test")}) {
        try {
            factory->createGlobalMutex(name);
            ADD_FAILURE() << "no error";
        } catch (CMethodNotImplementedError const& error) {
            EXPECT_EQ(utf8(error.getText()), "Method not implemented (): unspecified method.");
            EXPECT_EQ(utf8(error.getType()), "Object error");
            // The error names neither an object nor a type, which is why the parentheses in its
            // text are empty.
            EXPECT_EQ(error.getObject(), nullptr);
            EXPECT_EQ(error.getObjectType(), nullptr);
        }
    }
}

} // namespace
