// Reading a channel's answer: the message list, news and internal messages,
// update and upgrade offers, server commands.
#include <tinyxml.h>

#include "checker_support.h"
#include "rar_izoz/channels/UpdateMessage.h"

namespace {

using checktest::CCheckSetup;
using checktest::info;
using checktest::messageList;
using checktest::str;
using checktest::utf8;
using izoztest::CTraceCapture;
using rar_izoz::CChannel;
using rar_izoz::CChannelChecker;
using rar_izoz::CInfoMessage;
using rar_izoz::CInternalMessage;
using rar_izoz::CMessage;
using rar_izoz::CUpdateMessage;
using rar_izoz::CUpgradeMessage;
using zuvo::P;

// A checker over one news channel "news" that reads answers directly.
struct SReader {
    // Flags and user settings go into the configuration before the checker exists. A test that
    // needs other values in the local store writes them through setup before it calls read.
    explicit SReader(int flags = 0, std::string const& user = "", std::vector<std::string> ids = {"news", "extra"})
        : setup(ids, user, flags) {
        // The channels are loaded first, as the lookup of "news" below searches the loaded ones.
        setup.channels->loadChannels();
        checker = setup.checker();
        channel = setup.channels->findChannelByID(str("news"));
    }

    // Takes its own copy, because handleResult gets a writable pointer into the text. The length
    // goes with it, so a zero byte inside does not shorten what is handed over. The result is true
    // for answers that fail to parse as well; such failures show in the trace.
    void read(std::string text) {
        EXPECT_TRUE(checker->handleResult(channel.get(), &text[0], static_cast<int>(text.size())));
    }

    std::vector<P<CMessage>> messages() {
        std::vector<P<CMessage>> result;
        for (int i = 0; i < checker->getMessageCount(); ++i) result.push_back(checker->getMessage(i));
        return result;
    }

    // Reads the user's settings, where a missing key comes back as "<absent>", distinct from a
    // stored empty value. "/news@DelayDays" is an attribute of the channel's element, "@State" one
    // of the root.
    std::string user(std::string const& key) { return setup.userTree().value(key); }

    // Declared first and so destroyed last: the checker and the channel are released before the
    // configuration and stores they came from.
    CCheckSetup setup;
    P<CChannelChecker> checker;
    P<CChannel> channel;
};

// One digit a message, in list order: 1 is news, 2 an update, 4 an upgrade, 8 an internal message.
// An internal message followed by two news gives "811".
std::string types(std::vector<P<CMessage>> const& messages) {
    std::string result;
    for (P<CMessage> const& m : messages) result += std::to_string(static_cast<int>(m->getType()));
    return result;
}

// A missing element and an element without leading text both give "", so a comparison fails
// plainly instead of reading through null.
std::string text(TiXmlElement* element) {
    return element && element->GetText() ? element->GetText() : "";
}

std::string repeat(std::string const& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The depth counts these elements alone: nested(2) is "<a><a></a></a>", and the list's root around
// them adds its own level.
std::string nested(int depth) {
    return repeat("<a>", depth) + repeat("</a>", depth);
}

// The list with a document type between its declaration and its root.
std::string withDocumentType(std::string const& documentType, std::string const& list) {
    // messageList ends its declaration with the first line break, so the document type lands just
    // before the root. In a list without a line break, npos + 1 wraps to 0 and it would land at
    // the front.
    std::string text = list;
    text.insert(text.find('\n') + 1, documentType + "\n");
    return text;
}

TEST(MessageListReader, SmallListsByTheTable) {
    struct SCase {
        char const* name;
        std::string answer;
        char const* types; // message types in order
        char const* delay; // stored "DelayDays" of the channel
        bool parseError;
    };
    // A delay is stored when it starts with a positive number, so "5days" gives 5 and 0, -2 and a
    // word leave the key absent. The internal message comes out ahead of the news before it. The
    // cut at 120 characters falls inside the first news: 39 for the declaration line, 13 for the
    // root tag and 62 up to the end of "News 1", then "</body" without its ">". The depth bound
    // lies between the 200 and 300 levels tried.
    SCase const cases[] = {
        {"mixed-case root", "<MessageList>" + info(1) + "</MessageList>", "1", "<absent>", false},
        {"a second top-level element", "<other/><messagelist>" + info(1) + "</messagelist>", "", "<absent>", false},
        {"not a list", "<news>" + info(1) + "</news>", "", "<absent>", false},
        {"delay 5days", messageList(info(1), "newdelaydays=\"5days\""), "1", "5", false},
        {"delay 0", messageList("", "newdelaydays=\"0\""), "", "<absent>", false},
        {"delay -2", messageList("", "newdelaydays=\"-2\""), "", "<absent>", false},
        {"delay word", messageList("", "newdelaydays=\"word\""), "", "<absent>", false},
        {"internal first", messageList(info(1) + "<internal><download url=\"http://x/i\"/></internal>" + info(2)),
         "811", "<absent>", false},
        {"Info is news, Description not", messageList("<Info num=\"1\" url=\"\"><description><html/></description></Info>"
                                                       "<info num=\"2\" url=\"\"><Description><html/></Description></info>"),
         "1", "<absent>", false},
        {"info lacking parts", messageList("<info url=\"u\"><description><html/></description></info>"
                                           "<info num=\"x\" url=\"u\"><description><html/></description></info>"
                                           "<info num=\"3\"><description><html/></description></info>"
                                           "<info num=\"4\" url=\"u\"><description/></info>"),
         "", "<absent>", false},
        {"cut off", messageList(info(1) + info(2)).substr(0, 120), "", "<absent>", true},
        {"blanks only", "   \n ", "", "<absent>", true},
        {"nested 300 deep", messageList(info(1) + nested(300)), "", "<absent>", true},
        {"nested 200 deep", messageList(info(1) + nested(200)), "1", "<absent>", false},
        // TinyXML reads a declaration's quoted '>' as a value and on over the
        // end tag after it: 1,000 elements nest, four times the bound (each
        // declaration's end is searched to the text's end under the address
        // sanitizer, so 100,000 took minutes).
        {"declarations hide end tags", messageList(info(1) + repeat("<?xml version='>'</messagelist>'?><a>", 1000)),
         "", "<absent>", true},
        // The lead byte 0xF2 takes the quote after it into the value, which
        // then ends at the next quote: 100,000 elements nest after it.
        {"a lead byte hides a quote", messageList(info(1) + "<a x=\"\xF2\" y=\">" + repeat("<a>", 100000)), "",
         "<absent>", true},
        {"cut inside a character", "<messagelist newstate=\"s\xF2", "", "<absent>", true},
        {"a document type with entities",
         withDocumentType("<!DOCTYPE messagelist [<!ENTITY n \"1\">]>", messageList(info(1), "newdelaydays=\"&n;\"")),
         "", "<absent>", true},
        {"a document type without a subset",
         withDocumentType("<!DOCTYPE messagelist SYSTEM \"messagelist.dtd\">", messageList(info(1))), "1", "<absent>",
         false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each row, since messages and stored delays would otherwise carry over
        // into the next one.
        SReader reader;
        // Begun after the reader is built, so the lines of loading the channels stay out of the
        // comparison.
        CTraceCapture trace;
        reader.read(c.answer);
        EXPECT_EQ(c.types, types(reader.messages()));
        EXPECT_EQ(c.delay, reader.user("/news@DelayDays"));
        std::vector<std::string> const errors = checktest::textsOf(*trace.sink, "CChannelChecker(ThreadHandler)");
        // The whole list is compared, so a readable answer must leave no line at all from this
        // source, and a bad one exactly this line.
        EXPECT_EQ(c.parseError ? std::vector<std::string>{"Error parsing xml-response"} : std::vector<std::string>{},
                  errors);
    }
}

TEST(MessageListReader, AnAnswerCutAtAZeroByteSaysSo) {
    std::string const head = messageList(info(1));
    // The 14 characters taken off are "</messagelist>". The zero byte thus stands where the end
    // tag began, at offset 149: 39 for the declaration line, 13 for the root tag and 97 for the
    // news. It is added as a one-character string because a literal "\0" would add nothing.
    std::string const answer = head.substr(0, head.size() - 14) + std::string(1, '\0') + info(2) + "</messagelist>";
    SReader reader;
    CTraceCapture trace;
    reader.read(answer);
    std::vector<std::string> const lines = checktest::textsOf(*trace.sink, "CChannelChecker(ThreadHandler)");
    EXPECT_TRUE(checktest::contains(lines, "The answer holds a zero byte at offset " + std::to_string(head.size() - 14) +
                                               "; what follows it is ignored."));
    // What came before it is read as before: here a list cut short.
    EXPECT_TRUE(checktest::contains(lines, "Error parsing xml-response"));
    // No zero byte, no such line.
    SReader plain;
    // A capture with a sink of its own, so the lines of the first reader cannot appear in the
    // empty list expected here.
    CTraceCapture quiet;
    plain.read(head);
    EXPECT_EQ(std::vector<std::string>{}, checktest::textsOf(*quiet.sink, "CChannelChecker(ThreadHandler)"));
}

// The blank before the number is skipped, and both the store and the trace show the number read,
// not the attribute's text.
TEST(MessageListReader, DelayFromTheListIsTraced) {
    SReader reader;
    CTraceCapture trace;
    reader.read(messageList("", "newdelaydays=\" 12\""));
    EXPECT_EQ("12", reader.user("/news@DelayDays"));
    EXPECT_TRUE(checktest::contains(checktest::textsOf(*trace.sink, "CChannelChecker"),
                                    "Received a new delay for channel 'news' with 12 days from messagelist."));
}

TEST(MessageListReader, NewsAttributesByTheTable) {
    struct SCase {
        char const* attributes;
        bool visible;
        bool closeApp;
        int delayDays;
        int width;
        int effect;
        int showAt;
        bool runOnce;
    };
    // The rows pin how differently the attributes are read. Both "true" and "false" hide a message
    // through visible, while "2" and an empty value leave it shown. closeapp takes lower-case
    // "true" alone. effect ignores case but showat does not: "DARKEN" counts, "Shutdown" falls
    // back to 0. Numbers are read up to the first other character, so "12px" is 12, and an absent
    // width is -1.
    SCase const cases[] = {
        {"", true, false, 0, -1, 0, 0, false},
        {"visible=\"true\"", false, false, 0, -1, 0, 0, false},
        {"visible=\"false\"", false, false, 0, -1, 0, 0, false},
        {"visible=\"2\"", true, false, 0, -1, 0, 0, false},
        {"visible=\"\"", true, false, 0, -1, 0, 0, false},
        {"closeapp=\"true\"", true, true, 0, -1, 0, 0, false},
        {"closeapp=\"TRUE\"", true, false, 0, -1, 0, 0, false},
        {"closeapp=\"1\"", true, false, 0, -1, 0, 0, false},
        {"newdelaydays=\"4\" window-width=\"12px\"", true, false, 4, 12, 0, 0, false},
        {"effect=\"DARKEN\" showat=\"Shutdown\"", true, false, 0, -1, 1, 0, false},
        {"showat=\"shutdown\"", true, false, 0, -1, 0, 1, false},
        {"runonce=\"0\"", true, false, 0, -1, 0, 0, false},
        {"runonce=\"yes\"", true, false, 0, -1, 0, 0, false},
        {"runonce=\"1\"", true, false, 0, -1, 0, 0, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.attributes);
        SReader reader;
        CTraceCapture trace;
        reader.read(messageList(info(17, c.attributes)));
        std::vector<P<CMessage>> const messages = reader.messages();
        // Guards messages[0] below. A failure here leaves the whole test, so the rows after it do
        // not run.
        ASSERT_EQ(1u, messages.size());
        CInfoMessage* message = dynamic_cast<CInfoMessage*>(messages[0].get());
        ASSERT_TRUE(message);
        EXPECT_EQ(17, message->getNumber());
        EXPECT_EQ("http://x/17", utf8(message->getURL()));
        EXPECT_EQ(c.visible, message->getVisible());
        EXPECT_EQ(c.closeApp, message->getCloseApp());
        EXPECT_EQ(c.delayDays, message->getDelayDays());
        EXPECT_EQ(c.width, message->getWindowWidth());
        EXPECT_EQ(-1, message->getWindowHeight());
        EXPECT_EQ(c.effect, static_cast<int>(message->getEffect()));
        EXPECT_EQ(c.showAt, static_cast<int>(message->getShowAt()));
        EXPECT_EQ(c.runOnce, message->getRunOnce());
        // The mark must reach the user's settings under the channel as well as the message, and in
        // the other rows the key must not appear, not even as "0".
        EXPECT_EQ(c.runOnce ? "1" : "<absent>", reader.user("/news@runOnce"));
        EXPECT_EQ(c.runOnce, checktest::contains(checktest::textsOf(*trace.sink, "CMessageProcessor"),
                                                 "Runonce for Message on channel news"));
        EXPECT_EQ("info", std::string(message->getXmlElement()->Value()));
        // The html element is the one inside the description, not the description itself.
        EXPECT_EQ("html", std::string(message->getHtmlElement()->Value()));
        // Compares addresses: the message must refer to the channel object the answer was read
        // for, not to an equal one.
        EXPECT_EQ(reader.channel.get(), message->getChannel().get());
    }
}

// The news lacks its num and is refused. The run-once mark must not be written before that is
// known, or the channel would be marked for a message nobody gets.
TEST(MessageListReader, RunOnceOnAnIncompleteNewsMarksNothing) {
    SReader reader;
    reader.read(messageList("<info url=\"u\" runonce=\"1\"><description><html/></description></info>"));
    EXPECT_TRUE(reader.messages().empty());
    EXPECT_EQ("<absent>", reader.user("/news@runOnce"));
}

TEST(MessageListReader, TextsEntitiesAndLayout) {
    SReader reader;
    // The same two bytes, C3 A4, stand in the address and in the unique id, so the checks below
    // show which of the two is decoded as UTF-8. In the address each byte becomes a character and
    // takes two bytes when written out again: C3 83 and C2 A4.
    reader.read(messageList("<info num=\"1\" url=\"http://x/\xC3\xA4\" unique-id=\"\xC3\xA4-1\">"
                            "<layout id=\"first\"/><layout id=\"second\"/>"
                            "<description><html>a&nbsp;b</html></description></info>"));
    std::vector<P<CMessage>> const messages = reader.messages();
    ASSERT_EQ(1u, messages.size());
    CInfoMessage* message = dynamic_cast<CInfoMessage*>(messages[0].get());
    // The address byte for byte, the unique id decoded.
    EXPECT_EQ("http://x/\xC3\x83\xC2\xA4", utf8(message->getURL()));
    EXPECT_EQ("\xC3\xA4-1", utf8(message->getUniqueID()));
    // The entity &nbsp; becomes U+00A0, in UTF-8 C2 A0. The literal is split because "\xA0b" would
    // read the b as one more hex digit.
    EXPECT_EQ("a\xC2\xA0"
              "b",
              text(message->getHtmlElement()));
    // Two layouts are given and the first is taken.
    ASSERT_TRUE(message->getLayoutElement());
    EXPECT_EQ("first", std::string(message->getLayoutElement()->Attribute("id")));
    // White space is kept.
    SReader spaced;
    spaced.read(messageList("<update type=\"update\"><download url=\"u\"/><signature>  AB C\n</signature>"
                            "<description><html/></description></update>"));
    ASSERT_EQ(1u, spaced.messages().size());
    // TinyXML condenses white space by default, which would turn this signature into "AB C". The
    // blanks and the line break must come through unchanged.
    EXPECT_EQ("  AB C\n", utf8(dynamic_cast<CUpdateMessage*>(spaced.messages()[0].get())->getSignature()));
}

TEST(MessageListReader, InternalMessage) {
    SReader reader;
    CTraceCapture trace;
    // The second internal element has a command but no download, so it yields no message and the
    // count stays at one.
    reader.read(messageList("<internal runonce=\"1\" visible=\"0\"><download url=\"http://x/a\" "
                            "installargs=\"-q \xC3\xA4\"/><signature><!-- c -->SIG</signature></internal>"
                            "<internal><command/></internal>"));
    std::vector<P<CMessage>> const messages = reader.messages();
    ASSERT_EQ(1u, messages.size());
    CInternalMessage* message = dynamic_cast<CInternalMessage*>(messages[0].get());
    ASSERT_TRUE(message);
    EXPECT_EQ("http://x/a", utf8(message->getDownloadURL()));
    // Decoded as UTF-8 here, unlike the installargs of an update, which are kept byte for byte.
    EXPECT_EQ("-q \xC3\xA4", utf8(message->getInstallArgs()));
    // The comment in front of the text is passed over.
    EXPECT_EQ("SIG", utf8(message->getSignature()));
    // None of the shared attributes.
    EXPECT_TRUE(message->getVisible());
    EXPECT_FALSE(message->getRunOnce());
    EXPECT_EQ("<absent>", reader.user("/news@runOnce"));
    EXPECT_TRUE(checktest::contains(checktest::textsOf(*trace.sink, "CChannelChecker"),
                                    "Received Message: '" + utf8(message->getDisplayName()) + "'"));
}

// An update element with the parts given.
std::string update(std::string const& attributes, std::string const& inner = "") {
    // A given inner text replaces the three default parts together, so a row that passes one must
    // spell out each part it wants to keep.
    return "<update " + attributes + ">" +
           (inner.empty() ? "<download url=\"http://x/u.zip\"/><signature>S1</signature>"
                            "<description><html><p>new</p></html></description>"
                          : inner) +
           "</update>";
}

TEST(Offers, UpdateNeedsItsPartsByTheTable) {
    struct SCase {
        char const* name;
        std::string element;
        bool accepted;
        char const* trace; // expected unknown-type trace, "" for none
    };
    // The type is compared with case, and a missing type is traced like an empty one, with nothing
    // after the colon. An offer that lacks a part is dropped without such a line. The parts count
    // only in their places: a signature inside the download or an html outside the description is
    // as good as none.
    SCase const cases[] = {
        {"complete update", update("type=\"update\""), true, ""},
        {"component", update("type=\"component\""), true, ""},
        {"capital type", update("type=\"Update\""), false, "Unknown update message type: Update"},
        {"no type", update(""), false, "Unknown update message type: "},
        {"empty type", update("type=\"\""), false, "Unknown update message type: "},
        {"empty url",
         update("type=\"update\"", "<download url=\"\"/><signature>S</signature><description><html/></description>"),
         false, ""},
        {"no download", update("type=\"update\"", "<signature>S</signature><description><html/></description>"),
         false, ""},
        {"signature inside download",
         update("type=\"update\"", "<download url=\"u\"><signature>S</signature></download>"
                                   "<description><html/></description>"),
         false, ""},
        {"no html", update("type=\"update\"", "<download url=\"u\"/><signature>S</signature><description/>"), false,
         ""},
        {"html not in description",
         update("type=\"update\"", "<download url=\"u\"/><signature>S</signature><html/>"), false, ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SReader reader;
        CTraceCapture trace;
        reader.read(messageList(c.element));
        // A component offer gives the digit 2 too; the two kinds differ in getUpdateType, not in
        // the message type.
        EXPECT_EQ(c.accepted ? "2" : "", types(reader.messages()));
        std::vector<std::string> const lines = checktest::textsOf(*trace.sink, "CChannelChecker");
        bool traced = false;
        // Searched by prefix, so a line about some other type also counts as traced. The exact
        // text is checked below where one is expected.
        for (std::string const& line : lines) traced = traced || line.rfind("Unknown update message type:", 0) == 0;
        EXPECT_EQ(*c.trace != 0, traced);
        if (*c.trace) { EXPECT_TRUE(checktest::contains(lines, c.trace)); }
    }
}

TEST(Offers, UpdateFieldsAndClosingByTheTable) {
    struct SCase {
        char const* closeApp; // null: absent
        int flags;
        bool closes;
        bool waits;
    };
    int const wait = rar_izoz::CConfigManager::FlagWaitForInstallByDefault;
    // Just the exact text "false" keeps the application open; "0", "no", "FALSE" and an empty
    // value still close it. The flag has an effect only together with that "false": with closeapp
    // absent it changes nothing, so a closing update never waits in these rows.
    SCase const cases[] = {
        {nullptr, 0, true, false}, {"0", 0, true, false},     {"no", 0, true, false},
        {"FALSE", 0, true, false}, {"true", 0, true, false},  {"", 0, true, false},
        {"false", 0, false, false}, {"false", wait, false, true}, {nullptr, wait, true, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.closeApp ? c.closeApp : "(absent)") + " flags " + std::to_string(c.flags));
        SReader reader(c.flags);
        // The name, id, version, arguments and unique id all hold the bytes C3 A4, so each check
        // below shows whether that attribute is decoded or kept byte for byte.
        std::string attributes = "type=\"component\" id=\"\xC3\xA4id\" name=\"N\xC3\xA4\" version=\"2.\xC3\xA4\" "
                                 "installargs=\"\xC3\xA4\" unique-id=\"u\xC3\xA4\" newdelaydays=\"3\"";
        // A null closeApp leaves the attribute out, which is a case of its own beside the empty
        // value.
        if (c.closeApp) attributes += std::string(" closeapp=\"") + c.closeApp + "\"";
        reader.read(messageList(update(attributes)));
        ASSERT_EQ(1u, reader.messages().size());
        // The vector returned by messages() is gone after this line. The pointer stays usable
        // because the checker goes on holding the message.
        CUpdateMessage* message = dynamic_cast<CUpdateMessage*>(reader.messages()[0].get());
        ASSERT_TRUE(message);
        EXPECT_EQ(c.closes, message->getCloseApp());
        EXPECT_EQ(c.waits, message->getWaitForInstall());
        EXPECT_EQ(CUpdateMessage::UpdateTypeComponent, message->getUpdateType());
        EXPECT_EQ("\xC3\xA4id", utf8(message->getID()));
        EXPECT_EQ("N\xC3\xA4", utf8(message->getName()));
        // Byte for byte: each UTF-8 byte one character.
        EXPECT_EQ("2.\xC3\x83\xC2\xA4", utf8(message->getVersion()));
        EXPECT_EQ("\xC3\x83\xC2\xA4", utf8(message->getInstallArgs()));
        // Kept byte for byte for an update, whereas the unique id of a news message is decoded.
        EXPECT_EQ("u\xC3\x83\xC2\xA4", utf8(message->getUniqueID()));
        EXPECT_EQ("http://x/u.zip", utf8(message->getDownloadURL()));
        EXPECT_EQ("S1", utf8(message->getSignature()));
        EXPECT_EQ(0, message->getRevision());
        EXPECT_EQ(3, message->getDelayDays());
        EXPECT_EQ(-1, message->getWindowWidth());
        // The paragraph comes from the default parts of update(), so this also shows that the html
        // element still has its children.
        EXPECT_EQ("p", std::string(message->getHtmlElement()->FirstChildElement()->Value()));
        EXPECT_TRUE(message->getXmlDocument());
    }
}

TEST(Offers, SignatureTextByTheTable) {
    struct SCase {
        char const* inner;
        bool null;
        char const* text;
    };
    // Text after a comment and text in a CDATA section both count. Text inside a child element
    // does not, and the signature is then a null string.
    SCase const cases[] = {
        {"<!-- note -->ABC", false, "ABC"},
        {"<![CDATA[X+Y]]>", false, "X+Y"},
        {"<child>inner</child>", true, ""},
        {"", true, ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.inner);
        SReader reader;
        reader.read(messageList(update("type=\"update\"", std::string("<download url=\"u\"/><signature>") + c.inner +
                                                              "</signature><description><html/></description>")));
        // A signature element without text still lets the offer through: what is required is the
        // element, not its content.
        ASSERT_EQ(1u, reader.messages().size());
        zuvo::String const signature = dynamic_cast<CUpdateMessage*>(reader.messages()[0].get())->getSignature();
        // Null and empty are told apart here; the text is compared only in the rows where there is
        // one.
        EXPECT_EQ(c.null, signature->isNull());
        if (!c.null) { EXPECT_EQ(c.text, utf8(signature)); }
    }
}

TEST(Offers, UpgradeNeedsAnIDAndStoresTheSuccessorUnderTypeThree) {
    struct SCase {
        char const* name;
        char const* id;
        int upgradeType;
        char const* storedName; // the local store's successor name
        bool accepted;
        char const* userName; // the user store's "UpgradeName" afterwards
    };
    // An upgrade without an id, or with an empty one, is refused and stores nothing. With type 3
    // the name goes to the user's settings even when it equals the stored one, as the row "same
    // name" shows; with types 1 and 0 the offer is accepted but the name is not stored.
    SCase const cases[] = {
        {"no id", nullptr, 3, "Next", false, "<absent>"},
        {"empty id", "", 3, "Next", false, "<absent>"},
        {"type 3, same name", "up1", 3, "Next", true, "Next"},
        {"type 3, new name", "up1", 3, "Old", true, "Next"},
        {"type 1", "up1", 1, "Old", true, "<absent>"},
        {"type 0", "up1", 0, "Old", true, "<absent>"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SReader reader;
        // Both values must be in the store before the answer is read, as reading it compares the
        // offered name with them.
        reader.setup.stores.config->getValueStore()->storeInt(str("UpgradeType"), c.upgradeType);
        reader.setup.stores.config->getValueStore()->storeString(str("UpgradeName"), str(c.storedName));
        CTraceCapture trace;
        std::string attributes = "name=\"Next\" successor=\"S\xC3\xA4\" type=\"whatever\"";
        if (c.id) attributes += std::string(" id=\"") + c.id + "\"";
        reader.read(messageList("<upgrade " + attributes +
                                "><download url=\"http://x/up\"/><signature>S</signature>"
                                "<description><html/></description></upgrade>"));
        EXPECT_EQ(c.accepted ? "4" : "", types(reader.messages()));
        EXPECT_EQ(c.userName, reader.user("@UpgradeName"));
        // The line is expected for equal names too: the row "same name" traces a change from
        // 'Next' to 'Next'.
        bool const traced = checktest::contains(
            checktest::textsOf(*trace.sink, "CChannelChecker"),
            std::string("Successor name has changed from '") + c.storedName + "' to 'Next'");
        EXPECT_EQ(c.accepted && c.upgradeType == 3, traced);
        // A refused offer has no message, so messages()[0] below would be out of range.
        if (!c.accepted) continue;
        CUpgradeMessage* message = dynamic_cast<CUpgradeMessage*>(reader.messages()[0].get());
        ASSERT_TRUE(message);
        EXPECT_EQ("S\xC3\xA4", utf8(message->getSuccessorName()));
        EXPECT_EQ("up1", utf8(message->getID()));
        EXPECT_EQ(CUpdateMessage::UpdateTypeUpdate, message->getUpdateType()) << "type is not read";
    }
}

TEST(ServerCommands, StateIsTheLastOneCarriedOut) {
    struct SCase {
        char const* name;
        std::string answer;
        char const* state;
    };
    // The root's state comes first and those of the children follow in document order, so the last
    // one stays, even when it is empty. In the "unparsable" row the cut at 60 characters ends
    // right after the attribute name: 39 for the declaration line, 12 for "<messagelist" and 9 for
    // " newstate". An answer that fails to parse, or that has another root, stores no state.
    SCase const cases[] = {
        {"root and two children",
         messageList("<a newstate=\"first\"/><b/><c newstate=\"second\"/>", "newstate=\"root\""), "second"},
        {"empty value counts", messageList("<a newstate=\"first\"/><c newstate=\"\"/>", "newstate=\"root\""), ""},
        {"root only", messageList("<a/>", "newstate=\"r\xC3\xA4\""), "r\xC3\xA4"},
        {"command element",
         messageList("<internal><command><x newstate=\"cmd\"/></command></internal>", "newstate=\"root\""), "cmd"},
        {"none", messageList("<a/>"), "<absent>"},
        {"unparsable", messageList("<a newstate=\"x\"/>", "newstate=\"root\"").substr(0, 60), "<absent>"},
        {"other root", "<list newstate=\"x\"><a newstate=\"y\"/></list>", "<absent>"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SReader reader;
        reader.read(c.answer);
        // "<absent>" means that no state was ever written, which differs from the empty state of
        // the second row.
        EXPECT_EQ(c.state, reader.user("@State"));
    }
}

TEST(ServerCommands, SuccessorByTheTable) {
    struct SCase {
        char const* name;
        char const* localName; // stored in the local store
        std::string element;
        char const* userName;
        char const* trace;
    };
    // The name is compared with case, the element's name without. A missing name counts as empty:
    // it overwrites a stored name with "", and is no change when none is stored. An unchanged name
    // is not copied to the user's settings.
    SCase const cases[] = {
        {"same name", "Next", "<newsuccessor name=\"Next\"/>", "<absent>", "Successor did not changed it's still Next"},
        {"change of case", "Next", "<NewSuccessor name=\"NEXT\"/>", "NEXT", "Successor name has changed to NEXT"},
        {"no name, one stored", "Next", "<newsuccessor/>", "", "Successor name has changed to "},
        {"no name, none stored", "", "<newsuccessor/>", "<absent>", "Successor did not changed it's still empty"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SReader reader;
        // The old name goes into the configuration's store, while the result is looked up in the
        // user's. An "<absent>" below therefore means that nothing was written, not that the old
        // name was lost.
        reader.setup.stores.config->getValueStore()->storeString(str("UpgradeName"), str(c.localName));
        CTraceCapture trace;
        reader.read(messageList("<internal><command>" + c.element + "</command></internal>"));
        EXPECT_EQ(c.userName, reader.user("@UpgradeName"));
        EXPECT_TRUE(checktest::contains(checktest::textsOf(*trace.sink, "CChannelChecker"), c.trace));
    }
}

TEST(ServerCommands, OnlyTheFirstCommandOfAnInternalRuns) {
    SReader reader;
    // Each name marks a place where the command must have no effect: A directly in the list, B in
    // the internal element but outside a command, D in a second command. The first command holds
    // just an unknown element, so no name may be stored; if one is, its letter tells which path
    // ran.
    reader.read(messageList("<newsuccessor name=\"A\"/><internal><newsuccessor name=\"B\"/>"
                            "<command><other name=\"C\"/></command>"
                            "<command><newsuccessor name=\"D\"/></command></internal>"));
    EXPECT_EQ("<absent>", reader.user("@UpgradeName"));
}

TEST(ServerCommands, AddChannel) {
    SReader reader;
    // Puts "news" into the checker beforehand, so that the answer's request for it meets a channel
    // already there. Done before the capture, it adds no lines to the expected list.
    reader.checker->addChannel(reader.channel.get());
    CTraceCapture trace;
    // The five requests in order: a known channel, one already in the checker (in capitals, which
    // are accepted), an unknown one, one without an id, and one outside a command. The last two
    // leave no trace line.
    reader.read(messageList("<internal><command><add-channel id=\"extra\"/><ADD-CHANNEL id=\"news\"/>"
                            "<add-channel id=\"nope\"/><add-channel/></command></internal>"
                            "<add-channel id=\"-updates-\"/>"));
    // "news" from above at index 0 and "extra" at index 1; none of the other requests adds a
    // channel.
    EXPECT_EQ(2, reader.checker->getChannelCount());
    EXPECT_EQ("extra", utf8(reader.checker->getChannel(1)->getID()));
    // The complete trace in its order, with the texts spelled just as the checker writes them.
    std::vector<std::string> const expected = {
        "Add channel 'extra' to checker",     "Add channel 'extra' to check", "Channel successfull added to check next",
        "Add channel 'news' to checker",      "Channel already in checker",   "Add channel 'nope' to checker",
        "Could'nt find a channel with name 'nope'",
    };
    EXPECT_EQ(expected, checktest::textsOf(*trace.sink, "CChannelChecker"));
}

} // namespace
