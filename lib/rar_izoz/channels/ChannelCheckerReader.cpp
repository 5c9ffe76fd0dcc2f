// The reader of a channel's answer: the message list, its offers and its
// server commands.
#include <climits>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

#include <strings.h>
#include <tinyxml.h>

#include "minihtml/Parser.h"
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Texts.h"
#include "zuvo/core/Global.h"
#include "zuvo/text/Values.h"
#include "zuvo/values/XmlParseLock.h"
#include "zuvo/text/XmlText.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

// An attribute's value decoded from UTF-8; the empty text when absent.
String utf8Text(char const* value) {
    if (!value) return String("");
    return zuvo::toStringObjectFromUTF8(value, -1);
}

// An attribute's value, one character per byte; the empty text when absent.
String byteText(char const* value) {
    if (!value) return String("");
    return zuvo::toStringObject(value, -1);
}

bool isNamed(TiXmlElement const* element, char const* name) {
    return element->Value() && ::strcasecmp(element->Value(), name) == 0;
}

bool isGiven(char const* value) {
    return value && *value;
}

// A decimal number at the start of the text: leading blanks and a sign are
// allowed and reading stops at the first other character; a value too large
// for an int is held at its limit. False when no digit comes.
bool readInt(char const* text, int& value) {
    if (!text) return false;
    char const* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (number <= static_cast<long long>(INT_MAX) + 1) number = number * 10 + (*p - '0');
    }
    if (negative) number = -number;
    if (number > INT_MAX) number = INT_MAX;
    if (number < INT_MIN) number = INT_MIN;
    value = static_cast<int>(number);
    return true;
}

// The integer attribute, or `value` left as it is.
void readIntAttribute(TiXmlElement const* element, char const* name, int& value) {
    readInt(element->Attribute(name), value);
}

// A flag attribute ("runonce", "visible"): a text that is no number reads as 0.
int readFlag(char const* text) {
    int value = 0;
    return readInt(text, value) ? value : 0;
}

// The parts an offer needs; false when one is missing.
struct SOfferParts {
    TiXmlElement* download = nullptr;
    TiXmlElement* signature = nullptr;
    TiXmlElement* html = nullptr;

    bool find(TiXmlElement* element) {
        download = element->FirstChildElement("download");
        if (!download || !isGiven(download->Attribute("url"))) return false;
        signature = element->FirstChildElement("signature");
        if (!signature) return false;
        TiXmlElement* description = element->FirstChildElement("description");
        if (!description) return false;
        html = description->FirstChildElement("html");
        return html != nullptr;
    }
};

// The integer attributes shared by offers, with their starting values.
struct SOfferNumbers {
    int delayDays = 0;
    int revision = 0;
    int windowWidth = -1;
    int windowHeight = -1;

    explicit SOfferNumbers(TiXmlElement const* element) {
        readIntAttribute(element, "newdelaydays", delayDays);
        readIntAttribute(element, "revision", revision);
        readIntAttribute(element, "window-width", windowWidth);
        readIntAttribute(element, "window-height", windowHeight);
    }
};

// An offer closes the application unless it says exactly "false".
bool offerClosesApp(TiXmlElement const* element) {
    char const* value = element->Attribute("closeapp");
    return !(value && std::strcmp(value, "false") == 0);
}

// The messages made from one answer: they take copies of their elements
// before the answer's tree goes; when the reading fails they are dropped.
class CAnswerMessages {
public:
    explicit CAnswerMessages(std::vector<P<CMessage>>& messages) : m_messages(messages), m_first(messages.size()) {}
    ~CAnswerMessages() {
        if (m_first < m_messages.size()) m_messages.resize(m_first);
    }
    CAnswerMessages(CAnswerMessages const&) = delete;
    CAnswerMessages& operator=(CAnswerMessages const&) = delete;
    void detach() {
        for (size_t i = m_first; i < m_messages.size(); ++i) m_messages[i]->detachFromAnswer();
        m_first = m_messages.size();
    }

private:
    std::vector<P<CMessage>>& m_messages;
    size_t m_first;
};

} // namespace

// ---------------------------------------------------------------- the answer

bool CChannelChecker::handleResult(CChannel* channel, char* data, int length) {
    zuvo::CMutexLock lock(m_listLock.get());
    String const errorCategory(m_name->cloneAppend("(ThreadHandler)"));

    size_t const size = length > 0 ? static_cast<size_t>(length) : 0;
    // The answer is read as text, which ends at its first zero byte.
    if (void const* zero = size ? std::memchr(data, 0, size) : nullptr) {
        size_t const at = static_cast<size_t>(static_cast<char const*>(zero) - data);
        CApp::_trace(errorCategory, joined({String("The answer holds a zero byte at offset "),
                                            zuvo::CInt64::toString(static_cast<long long>(at)),
                                            String("; what follows it is ignored.")}));
    }
    std::unique_ptr<char[]> copy(new char[size + 1]);
    if (size) std::memcpy(copy.get(), data, size);
    copy[size] = 0;
    std::unique_ptr<char[]> prepared(minihtml::CParser::preprocessHTMLForXMLParsing(copy.get()));
    copy.reset();

    // An answer nested too deeply never reaches TinyXML, and the rest is
    // handed over complete and padded for its look-ahead. Its download is
    // bounded already, and within that its nodes are not counted.
    zuvo::CTinyXmlText const text(prepared.get(), std::strlen(prepared.get()), zuvo::XmlReader::TinyXmlUtf8,
                                  {zuvo::DefaultXmlLimits.maxBytes, MaxAnswerDepth, zuvo::DefaultXmlLimits.maxBytes});
    if (!text.isReadable()) {
        CApp::_trace(errorCategory, String("Error parsing xml-response"));
        return true;
    }

    // The tree lives for this reading only: the messages made from it take
    // copies of their elements.
    std::unique_ptr<TiXmlDocument> owned(new TiXmlDocument());
    TiXmlDocument* document = owned.get();
    CAnswerMessages taken(m_messages);
    {
        std::lock_guard<std::recursive_mutex> parseLock(zuvo::getXmlParseLock());
        TiXmlBase::SetCondenseWhiteSpace(false);
        document->Parse(text.getText(), nullptr, TIXML_ENCODING_UTF8);
    }
    prepared.reset();
    if (document->Error()) {
        CApp::_trace(errorCategory, String("Error parsing xml-response"));
        return true;
    }

    TiXmlElement* root = document->FirstChildElement();
    if (!root || !isNamed(root, "messagelist")) return true;

    int delay = 0;
    if (readInt(root->Attribute("newdelaydays"), delay) && delay > 0) {
        CApp::_trace(m_name, joined({String("Received a new delay for channel '"), channel->getDisplayName(),
                                     String("' with "), zuvo::CInt::toString(delay),
                                     String(" days from messagelist.")}));
        channel->storeDelayDays(delay);
    }
    handleServerCommands(root);
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        handleServerCommands(child);
        if (isNamed(child, "internal")) handleInternalElement(channel, document, child);
    }
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        handleServerCommands(child);
        if (isNamed(child, "info")) {
            handleInfoElement(channel, document, child);
        } else if (isNamed(child, "update")) {
            handleUpdateElement(channel, document, child);
        } else if (isNamed(child, "upgrade")) {
            handleUpgradeElement(channel, document, child);
        }
    }
    taken.detach();
    return true;
}

bool CChannelChecker::handleMessageElement(CChannel* channel, TiXmlDocument*, TiXmlElement* element,
                                           CMessage* message) {
    char const* runOnce = element->Attribute("runonce");
    if (isGiven(runOnce)) {
        message->setRunOnce(readFlag(runOnce) != 0);
        if (message->getRunOnce()) {
            CApp::_trace(String("CMessageProcessor"),
                         joined({String("Runonce for Message on channel "), channel->getDisplayName()}));
            channel->storeRunOnce(true);
        }
    }
    char const* visible = element->Attribute("visible");
    if (isGiven(visible)) message->setVisible(readFlag(visible) != 0);
    char const* effect = element->Attribute("effect");
    if (effect && ::strcasecmp(effect, "darken") == 0) message->setEffect(CMessage::EffectDarken);
    char const* showAt = element->Attribute("showat");
    if (showAt && std::strcmp(showAt, "startup") == 0) {
        message->setShowAt(CMessage::ShowAtStartup);
    } else if (showAt && std::strcmp(showAt, "shutdown") == 0) {
        message->setShowAt(CMessage::ShowAtShutdown);
    }
    message->setLayoutElement(element->FirstChildElement("layout"));
    return true;
}

bool CChannelChecker::handleInfoElement(CChannel* channel, TiXmlDocument* document, TiXmlElement* element) {
    int delayDays = 0;
    int windowWidth = -1;
    int windowHeight = -1;
    readIntAttribute(element, "newdelaydays", delayDays);
    readIntAttribute(element, "window-width", windowWidth);
    readIntAttribute(element, "window-height", windowHeight);
    char const* closeApp = element->Attribute("closeapp");
    bool const closes = closeApp && std::strcmp(closeApp, "true") == 0;

    int number = 0;
    if (!readInt(element->Attribute("num"), number)) return false;
    char const* url = element->Attribute("url");
    if (!url) return false;
    TiXmlElement* description = element->FirstChildElement("description");
    if (!description) return false;
    TiXmlElement* html = description->FirstChildElement("html");
    if (!html) return false;

    P<CInfoMessage> message = zuvo::newObj<CInfoMessage>(P<CConfigManager>(getConfigManager()).get(), channel);
    handleMessageElement(channel, document, element, message.get());
    message->setNumber(number);
    message->setURL(byteText(url));
    message->setUniqueID(utf8Text(element->Attribute("unique-id")));
    message->setXmlElement(element);
    message->setHtmlElement(html);
    message->setDelayDays(delayDays);
    message->setCloseApp(closes);
    message->setWindowHeight(windowHeight);
    message->setWindowWidth(windowWidth);
    addMessageLocked(message.get());
    CApp::_trace(m_name, joined({String("Received info-Message: '"), message->getDisplayName(), String("'")}));
    return true;
}

bool CChannelChecker::handleInternalElement(CChannel* channel, TiXmlDocument*, TiXmlElement* element) {
    if (TiXmlElement* command = element->FirstChildElement("command")) {
        for (TiXmlElement* order = command->FirstChildElement(); order; order = order->NextSiblingElement()) {
            handleServerCommands(order);
            if (isNamed(order, "newsuccessor")) {
                handleNewSuccessorCommand(utf8Text(order->Attribute("name")));
            } else if (isNamed(order, "add-channel")) {
                char const* rawID = order->Attribute("id");
                if (!rawID) continue;
                String const id = utf8Text(rawID);
                CApp::_traceBegin(m_name, joined({String("Add channel '"), id, String("' to checker")}));
                P<CChannel> found = m_channels ? m_channels->findChannelByID(id) : P<CChannel>();
                if (!found) {
                    CApp::_trace(m_name, joined({String("Could'nt find a channel with name '"), id, String("'")}));
                } else if (findChannelByID(id)) {
                    CApp::_trace(m_name, String("Channel already in checker"));
                } else {
                    addChannel(found.get());
                    CApp::_trace(m_name, String("Channel successfull added to check next"));
                }
                CApp::_traceEnd(m_name, String());
            }
        }
    }

    TiXmlElement* download = element->FirstChildElement("download");
    if (!download || !download->Attribute("url")) return false;
    P<CInternalMessage> message =
        zuvo::newObj<CInternalMessage>(P<CConfigManager>(getConfigManager()).get(), channel);
    message->setDownloadURL(byteText(download->Attribute("url")));
    if (TiXmlElement* signature = element->FirstChildElement("signature")) {
        message->setSignature(parseUpdateSignatureElement(signature));
    }
    if (char const* args = download->Attribute("installargs")) message->setInstallArgs(utf8Text(args));
    message->setXmlElement(element);
    CApp::_trace(m_name, joined({String("Received Message: '"), message->getDisplayName(), String("'")}));
    addMessageLocked(message.get());
    return true;
}

// ---------------------------------------------------------------- offers

bool CChannelChecker::handleUpdateElement(CChannel* channel, TiXmlDocument* document, TiXmlElement* element) {
    SOfferNumbers const numbers(element);
    SOfferParts parts;
    if (!parts.find(element)) return false;
    String const signature = parseUpdateSignatureElement(parts.signature);
    bool const closes = offerClosesApp(element);
    P<CConfigManager> config = getConfigManager();

    P<CUpdateMessage> message = zuvo::newObj<CUpdateMessage>(config.get(), channel);
    handleMessageElement(channel, document, element, message.get());
    message->setID(utf8Text(element->Attribute("id")));
    message->setUniqueID(byteText(element->Attribute("unique-id")));
    message->setDownloadURL(byteText(parts.download->Attribute("url")));
    message->setInstallArgs(byteText(element->Attribute("installargs")));
    message->setName(utf8Text(element->Attribute("name")));
    message->setSignature(signature);

    char const* type = element->Attribute("type");
    if (type && std::strcmp(type, "update") == 0) {
        message->setUpdateType(CUpdateMessage::UpdateTypeUpdate);
    } else if (type && std::strcmp(type, "component") == 0) {
        message->setUpdateType(CUpdateMessage::UpdateTypeComponent);
    } else {
        CApp::_trace(m_name, joined({String("Unknown update message type: "), byteText(type)}));
        return false;
    }

    message->setXmlDocument(document);
    message->setXmlElement(element);
    message->setHtmlElement(parts.html);
    message->setDelayDays(numbers.delayDays);
    message->setCloseApp(closes);
    message->setVersion(byteText(element->Attribute("version")));
    message->setRevision(numbers.revision);
    message->setWindowHeight(numbers.windowHeight);
    message->setWindowWidth(numbers.windowWidth);
    message->setWaitForInstall(config && config->hasFlagWaitForInstallByDefault() && !closes);
    CApp::_trace(m_name, joined({String("Received Update-Message: '"), message->getDisplayName(), String("'")}));
    addMessageLocked(message.get());
    return true;
}

bool CChannelChecker::handleUpgradeElement(CChannel* channel, TiXmlDocument* document, TiXmlElement* element) {
    SOfferNumbers const numbers(element);
    if (!isGiven(element->Attribute("id"))) return false;
    SOfferParts parts;
    if (!parts.find(element)) return false;
    String const signature = parseUpdateSignatureElement(parts.signature);
    bool const closes = offerClosesApp(element);
    P<CConfigManager> config = getConfigManager();

    P<CUpgradeMessage> message = zuvo::newObj<CUpgradeMessage>(config.get(), channel);
    handleMessageElement(channel, document, element, message.get());
    message->setID(byteText(element->Attribute("id")));
    message->setUniqueID(byteText(element->Attribute("unique-id")));
    message->setDownloadURL(byteText(parts.download->Attribute("url")));
    message->setInstallArgs(utf8Text(element->Attribute("installargs")));
    message->setName(utf8Text(element->Attribute("name")));
    message->setSignature(signature);
    message->setXmlDocument(document);
    message->setXmlElement(element);
    message->setHtmlElement(parts.html);
    message->setDelayDays(numbers.delayDays);
    message->setCloseApp(closes);
    message->setSuccessorName(utf8Text(element->Attribute("successor")));
    message->setVersion(byteText(element->Attribute("version")));
    message->setRevision(numbers.revision);
    message->setWindowHeight(numbers.windowHeight);
    message->setWindowWidth(numbers.windowWidth);
    message->setWaitForInstall(config && config->hasFlagWaitForInstallByDefault() && !closes);
    CApp::_trace(m_name, joined({String("Received Update-Message: '"), message->getDisplayName(), String("'")}));

    if (config && config->loadUpgradeType() == 3) {
        String const name = byteText(element->Attribute("name"));
        CApp::_trace(m_name, joined({String("Successor name has changed from '"), config->loadUpgradeName(),
                                     String("' to '"), name, String("'")}));
        config->storeUpgradeName(name);
    }
    addMessageLocked(message.get());
    return true;
}

String CChannelChecker::parseUpdateSignatureElement(TiXmlElement* element) {
    String const none(static_cast<char const*>(nullptr));
    if (!element) return none;
    for (TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (node->Type() == TiXmlNode::TINYXML_TEXT) return byteText(node->Value());
    }
    return none;
}

// ---------------------------------------------------------------- server commands

void CChannelChecker::handleServerCommands(TiXmlElement* element) {
    char const* state = element->Attribute("newstate");
    if (!state) return;
    P<CConfigManager> config = getConfigManager();
    if (config) config->storeState(utf8Text(state));
}

bool CChannelChecker::handleNewSuccessorCommand(String const& name) {
    CApp::_traceBegin(m_name, joined({String("handleNewSuccessorCommand "), name}));
    P<CConfigManager> config = getConfigManager();
    String const stored = config ? config->loadUpgradeName() : String("");
    if (utf8Of(stored) != utf8Of(name)) {
        CApp::_trace(m_name, joined({String("Successor name has changed to "), name}));
        if (config) config->storeUpgradeName(name);
    } else if (name->isEmpty()) {
        CApp::_trace(m_name, String("Successor did not changed it's still empty"));
    } else {
        CApp::_trace(m_name, joined({String("Successor did not changed it's still "), name}));
    }
    CApp::_traceEnd(m_name, String());
    return true;
}

} // namespace rar_izoz
