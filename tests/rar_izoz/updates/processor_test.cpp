// The message processor: its queue, the validity test, and internal update
// orders handed to a stand-in update handler.
#include <gtest/gtest.h>

#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "rar_izoz/updates/UpdateHandler.h"
#include "update_support.h"

namespace {

using izoztest::str;
using izoztest::utf8;
using rar_izoz::CConfigManager;
using rar_izoz::CInternalMessage;
using rar_izoz::CMessage;
using rar_izoz::CMessageProcessor;
using rar_izoz::CUpdateMessage;
using updatetest::CBoxAnswers;
using updatetest::SFrameworkReady;
using zuvo::P;

// What the stand-in update handler was given, and what it answers.
struct SHandlerCall {
    bool called = false;
    zuvo::gui::IWindow* parent = nullptr;
    std::string name;
    std::string downloadURL;
    std::string signature;
    std::string installArgs;
    int type = 0;
    CConfigManager* configuration = nullptr;
    rar_izoz::CLocale* locale = nullptr;
    // Sampled inside the call, because reading the channel afterwards could not tell whether the
    // flag was stored before or after the handler ran.
    bool runOnceWhenCalled = false;
};

// These are globals because the handler is installed as a plain function pointer, which cannot
// carry a fixture or a capture.
SHandlerCall g_call;
int g_answer = 0;
P<rar_izoz::CChannel> g_channel;

// Copies what it was given into g_call, so that a test can compare the values after the processor
// has returned, and answers with whatever g_answer holds. The null test on g_channel lets it run
// even when no fixture has set a channel.
int standIn(zuvo::gui::IWindow* parent, CUpdateMessage* update, CConfigManager* configuration,
            rar_izoz::CLocale* locale) {
    g_call.called = true;
    g_call.parent = parent;
    g_call.name = utf8(update->getName());
    g_call.downloadURL = utf8(update->getDownloadURL());
    g_call.signature = utf8(update->getSignature());
    g_call.installArgs = utf8(update->getInstallArgs());
    g_call.type = update->getType();
    g_call.configuration = configuration;
    g_call.locale = locale;
    g_call.runOnceWhenCalled = g_channel && g_channel->loadRunOnce();
    return g_answer;
}

struct MessageProcessor : ::testing::Test {
    MessageProcessor() : stores("<value-store/>", "<value-store/>") {}
    void SetUp() override {
        // Only the record is cleared here. g_answer keeps its value from test to test, so a test
        // that reaches standIn sets it first.
        g_call = SHandlerCall();
        channel = zuvo::newObj<rar_izoz::CInfoChannel>(stores.config.get(), stores.locale.get());
        channel->setID(str("news"));
        g_channel = channel;
        CMessageProcessor::setUpdateHandlerRun(&standIn);
    }
    void TearDown() override {
        // The handler pointer is static and outlives the fixture, so it is put back for whatever
        // test runs next.
        CMessageProcessor::setUpdateHandlerRun(nullptr);
        // Drops the global reference, which would otherwise keep the channel alive after the
        // fixture and its stores are gone.
        g_channel = nullptr;
    }

    // Builds a new order on each call, bound to the fixture's channel. The name set here does not
    // show up in the results: the tests expect "Internal" in both the trace and the name of the
    // update.
    P<CInternalMessage> internal() {
        P<CInternalMessage> message = zuvo::newObj<CInternalMessage>(stores.config.get(), channel.get());
        message->setDownloadURL(str("http://127.0.0.1:1/update.zip"));
        message->setSignature(str("c2lnbmF0dXJl"));
        message->setInstallArgs(str("--quiet"));
        message->setName(str("critical"));
        return message;
    }
    P<CMessageProcessor> processor() {
        return zuvo::newObj<CMessageProcessor>(stores.config.get(), nullptr, stores.locale.get());
    }

    SFrameworkReady ready;
    channeltest::CStores stores;
    P<rar_izoz::CChannel> channel;
};

TEST_F(MessageProcessor, QueueKeepsOrderAndAnswersWhatIsValid) {
    P<CMessageProcessor> queue = processor();
    EXPECT_EQ(0, queue->getMessageCount());
    // With nothing queued no mask gives a valid message, not even 0, which accepts a visible order
    // further down.
    for (int mask : {0, 1, 15}) EXPECT_FALSE(queue->hasValidMessage(mask));

    P<CMessage> news = zuvo::newObj<rar_izoz::CInfoMessage>(stores.config.get(), channel.get());
    P<CMessage> hidden = zuvo::newObj<CUpdateMessage>(stores.config.get(), channel.get());
    P<CInternalMessage> order = internal();
    news->setVisible(false);
    hidden->setVisible(false);
    queue->addMessage(news);
    queue->addMessage(hidden);
    EXPECT_FALSE(queue->hasValidMessage(0)) << "hidden messages only";
    queue->addMessage(order);
    // The same object goes in twice on purpose. The queue does not merge duplicates, so the count
    // is 4 and index 3 is the second entry of the order.
    queue->addMessage(order);
    ASSERT_EQ(4, queue->getMessageCount());
    EXPECT_EQ(news.get(), queue->getMessage(0).get());
    EXPECT_EQ(order.get(), queue->getMessage(3).get());

    // Visibility is settled here, so that in the cases below only the mask decides.
    order->setVisible(true);
    struct {
        int mask;
        // The masks that contain 8 reject the order: 15 is 8 + 7 and 9 is 8 + 1, while 0 and 7
        // lack that bit and pass. The whole queue must give the same answer as the single order,
        // since its other messages are hidden.
        bool valid;
    } const cases[] = {{0, true}, {7, true}, {8, false}, {15, false}, {9, false}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(c.valid, queue->isValidMessage(order.get(), c.mask));
        EXPECT_EQ(c.valid, queue->hasValidMessage(c.mask));
    }
    EXPECT_FALSE(queue->isValidMessage(news.get(), 0));
    EXPECT_EQ(1, queue->processUpdateMessageRemindLater(zuvo::newObj<CUpdateMessage>(nullptr, nullptr).get(), nullptr));
}

TEST_F(MessageProcessor, InternalOrderResultsFollowTheHandler) {
    struct {
        int handler;
        int result;
        char const* trace;
    } const cases[] = {
        {0, 6, "Update was successfull"},
        {1, 5, "The user aborted this update so we abort all outstanding messages and leave program"},
        {2, 4, "We had an error updating so we abort all outstanding messages and leave program"},
        {7, 4, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.handler);
        g_answer = c.handler;
        // The loop stays within one fixture, so without this reset a call recorded in an earlier
        // round would satisfy the check on called.
        g_call = SHandlerCall();
        CBoxAnswers answers(wxID_OK);
        izoztest::CTraceCapture capture;
        // The depth is taken before the run as the baseline: the closing line must lie one level
        // deeper, inside the block, and the depth must be back here afterwards.
        int const depth = capture.currentDepth();
        capture.sink->clear();
        EXPECT_EQ(c.result, processor()->processInternalMessage(internal().get(), nullptr));
        EXPECT_TRUE(g_call.called);
        std::vector<izoztest::STraceLine> const lines = capture.sink->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("CMessageProcessor", lines.front().source);
        EXPECT_EQ("Process internal message 'Internal'", lines.front().text);
        if (c.trace) {
            EXPECT_EQ(c.trace, lines.back().text);
            EXPECT_EQ(depth + 1, lines.back().depth);
        } else {
            // An answer of 7 gives the same result as 2 but adds no closing line, so the opening
            // line is the only one.
            EXPECT_EQ(1u, lines.size());
        }
        EXPECT_EQ(depth, capture.currentDepth()) << "the block is closed";
    }
}

TEST_F(MessageProcessor, OrderBecomesAnUpdateAfterTheBox) {
    g_answer = 1;
    bool runOnceAtBox = false;
    CBoxAnswers answers(wxID_OK);
    // Reads the stored flag while the box is up, which pins the order: store first, then ask, then
    // update.
    answers.onBox = [this, &runOnceAtBox] { runOnceAtBox = channel->loadRunOnce(); };
    EXPECT_FALSE(channel->loadRunOnce());
    zuvo::gui::IWindow* const parent = nullptr;
    EXPECT_EQ(5, processor()->processInternalMessage(internal().get(), parent));

    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ("Important Update", answers.boxes[0].title);
    EXPECT_EQ("There is an important update so that we have to update before continue.\n"
              "The application will end afterwards and you can restart immediatly.\nThanks for your help!",
              answers.boxes[0].text);
    EXPECT_TRUE(answers.boxes[0].style & wxICON_INFORMATION);
    // wxYES_NO combines two flags, so this fails if any of Yes, No or Cancel is offered. The user
    // can only acknowledge the update.
    EXPECT_FALSE(answers.boxes[0].style & (wxYES_NO | wxCANCEL));
    EXPECT_TRUE(runOnceAtBox) << "runOnce is stored before the box";
    EXPECT_TRUE(channel->loadRunOnce()) << "and stays after an aborted update";
    // The path starts with the channel's ID, "news", as given in SetUp.
    EXPECT_EQ("1", stores.userTree().value("/news@runOnce"));

    EXPECT_EQ("Internal Update from Internal", g_call.name);
    EXPECT_EQ("http://127.0.0.1:1/update.zip", g_call.downloadURL);
    EXPECT_EQ("c2lnbmF0dXJl", g_call.signature);
    EXPECT_EQ("--quiet", g_call.installArgs);
    EXPECT_EQ(CMessage::MessageTypeUpdate, g_call.type);
    EXPECT_EQ(stores.config.get(), g_call.configuration);
    EXPECT_EQ(stores.locale.get(), g_call.locale);
}

TEST_F(MessageProcessor, SilentShowsNoBoxYetRunsTheHandler) {
    g_answer = 0;
    stores.config->setFlags(CConfigManager::FlagSilent);
    CBoxAnswers answers(wxID_OK);
    EXPECT_EQ(6, processor()->processInternalMessage(internal().get(), nullptr));
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(g_call.called);
    // Leaving out the box must not leave out the store that comes before it.
    EXPECT_TRUE(g_call.runOnceWhenCalled);
}

// The download itself is a stand-in (an internal order always shows the
// progress window, which needs the skin).
int httpErrorDownload(rar_izoz::CDownloadHandler*, zuvo::gui::IWindow*) {
    return 2;
}

TEST_F(MessageProcessor, WithoutAStandInTheUpdateHandlerRunsAndTheOrderFails) {
    // SetUp has installed standIn. Null takes it out again, so the processor reaches
    // CUpdateHandler, and g_call stays untouched.
    CMessageProcessor::setUpdateHandlerRun(nullptr);
    rar_izoz::CUpdateHandler::setDownloadRunForTests(&httpErrorDownload);
    stores.config->setFlags(CConfigManager::FlagSilent);
    stores.installedRevision("2.0", 0);
    izoztest::CTraceCapture capture;
    CBoxAnswers boxes(wxID_OK);
    EXPECT_EQ(4, processor()->processInternalMessage(internal().get(), nullptr));
    EXPECT_FALSE(g_call.called);
    // The silent flag holds back the announcement but not the error, so exactly one box appears.
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Download Error", boxes.boxes[0].title);
    EXPECT_TRUE(updatetest::contains(capture.sink->texts(), "Execute"));
    // TearDown resets only the update handler, so the download function is put back here.
    rar_izoz::CUpdateHandler::setDownloadRunForTests(nullptr);
}

} // namespace
