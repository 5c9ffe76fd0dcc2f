#include "rar_izoz/channels/Message.h"

#include <tinyxml.h>

#include <new>
#include <vector>

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "zuvo/core/Exception.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

String const& category() {
    static String const& g_Category = *new String("CMessage");
    return g_Category;
}

void traceLine(char const* label, String const& value) {
    CApp::_trace(category(), String(String(label)->cloneAppend(*value)));
}

void traceNumber(char const* label, int value) {
    traceLine(label, zuvo::CInt::toString(value));
}

// The node of the copy that stands where the node stands below the original;
// null when it is not inside the original.
TiXmlElement* counterpart(TiXmlNode const* original, TiXmlNode* copy, TiXmlElement const* node) {
    if (!node) return nullptr;
    std::vector<int> path;
    TiXmlNode const* at = node;
    while (at != original) {
        TiXmlNode const* parent = at->Parent();
        if (!parent) return nullptr;
        int index = 0;
        for (TiXmlNode const* sibling = parent->FirstChild(); sibling != at; sibling = sibling->NextSibling()) ++index;
        path.push_back(index);
        at = parent;
    }
    TiXmlNode* found = copy;
    for (auto step = path.rbegin(); step != path.rend() && found; ++step) {
        TiXmlNode* child = found->FirstChild();
        for (int i = 0; i < *step && child; ++i) child = child->NextSibling();
        found = child;
    }
    return found ? found->ToElement() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- CMessage

CMessage::CMessage(CConfigManager* configuration, CChannel* channel)
    : m_configuration(configuration),
      m_channel(channel),
      m_showAt(ShowAtStartup),
      m_document(nullptr),
      m_element(nullptr),
      m_htmlElement(nullptr),
      m_effect(EffectNone),
      m_layoutElement(nullptr),
      m_delayDays(-1),
      m_windowHeight(-1),
      m_windowWidth(-1),
      m_runOnce(false),
      m_closeApp(false),
      m_visible(true),
      m_uniqueID("") {}

CMessage::~CMessage() {}

void CMessage::detachFromAnswer() {
    if (!m_element) {
        m_htmlElement = nullptr;
        m_layoutElement = nullptr;
        m_document = nullptr;
        m_ownDocument.reset();
        return;
    }
    std::unique_ptr<TiXmlDocument> own(new TiXmlDocument());
    TiXmlNode* copied = own->InsertEndChild(*m_element);
    TiXmlElement* root = copied ? copied->ToElement() : nullptr;
    if (!root) throw std::bad_alloc();
    m_htmlElement = counterpart(m_element, root, m_htmlElement);
    m_layoutElement = counterpart(m_element, root, m_layoutElement);
    m_element = root;
    m_document = own.get();
    m_ownDocument = std::move(own);
}

zuvo::PT<CMessage> CMessage::createNewInstance(MessageType type, CConfigManager* configuration,
                                               CChannel* channel) {
    switch (type) {
    case MessageTypeInfo:
        return zuvo::newObj<CInfoMessage>(configuration, channel);
    case MessageTypeUpdate:
        return zuvo::newObj<CUpdateMessage>(configuration, channel);
    default:
        throw zuvo::CException(String("CMessage.createNewInstance: Unsopported Type"), String(zuvo::nil));
    }
}

void CMessage::traceState() {
    traceNumber("Delay days:", m_delayDays);
    traceNumber("Window width:", m_windowWidth);
    traceNumber("Window height:", m_windowHeight);
    traceNumber("Close app:", m_closeApp ? 1 : 0);
    traceLine("Unique ID:", m_uniqueID);
    traceNumber("Visible :", m_visible ? 1 : 0);
    if (m_showAt == ShowAtStartup) {
        CApp::_trace(category(), String("Show at: Startup"));
    } else if (m_showAt == ShowAtShutdown) {
        CApp::_trace(category(), String("Show at: ShutDown"));
    }
    if (m_layoutElement) CApp::_trace(category(), String("Layout included!"));
}

void CMessage::prepareHTMLView(CHTMLView*) {}

P<CConfigManager> CMessage::getConfigManager() const {
    return m_configuration;
}

P<CChannel> CMessage::getChannel() const {
    return m_channel;
}

void CMessage::setShowAt(MessageShowAt showAt) {
    m_showAt = showAt;
}

CMessage::MessageShowAt CMessage::getShowAt() const {
    return m_showAt;
}

void CMessage::setXmlDocument(TiXmlDocument* document) {
    m_document = document;
}

TiXmlDocument* CMessage::getXmlDocument() const {
    return m_document;
}

void CMessage::setXmlElement(TiXmlElement* element) {
    m_element = element;
}

TiXmlElement* CMessage::getXmlElement() const {
    return m_element;
}

void CMessage::setHtmlElement(TiXmlElement* element) {
    m_htmlElement = element;
}

TiXmlElement* CMessage::getHtmlElement() const {
    return m_htmlElement;
}

void CMessage::setEffect(MesageEffect effect) {
    m_effect = effect;
}

CMessage::MesageEffect CMessage::getEffect() const {
    return m_effect;
}

void CMessage::setLayoutElement(TiXmlElement* element) {
    m_layoutElement = element;
}

TiXmlElement* CMessage::getLayoutElement() const {
    return m_layoutElement;
}

void CMessage::setDelayDays(int days) {
    m_delayDays = days;
}

int CMessage::getDelayDays() const {
    return m_delayDays;
}

void CMessage::setWindowHeight(int height) {
    m_windowHeight = height;
}

int CMessage::getWindowHeight() const {
    return m_windowHeight;
}

void CMessage::setWindowWidth(int width) {
    m_windowWidth = width;
}

int CMessage::getWindowWidth() const {
    return m_windowWidth;
}

void CMessage::setRunOnce(bool runOnce) {
    m_runOnce = runOnce;
}

bool CMessage::getRunOnce() const {
    return m_runOnce;
}

void CMessage::setCloseApp(bool closeApp) {
    m_closeApp = closeApp;
}

bool CMessage::getCloseApp() const {
    return m_closeApp;
}

void CMessage::setVisible(bool visible) {
    m_visible = visible;
}

bool CMessage::getVisible() const {
    return m_visible;
}

void CMessage::setUniqueID(String const& id) {
    m_uniqueID = id;
}

String CMessage::getUniqueID() const {
    return m_uniqueID;
}

// ---------------------------------------------------------------- CInfoMessage

CInfoMessage::CInfoMessage(CConfigManager* configuration, CChannel* channel)
    : CMessage(configuration, channel), m_url(""), m_number(0) {}

CMessage::MessageType CInfoMessage::getType() const {
    return MessageTypeInfo;
}

String CInfoMessage::getDisplayName() const {
    return String(String("Info")->cloneAppend(*zuvo::CInt::toString(m_number)));
}

void CInfoMessage::traceState() {
    CMessage::traceState();
    traceNumber("Number:", m_number);
    traceLine("URL:", m_url);
}

void CInfoMessage::setURL(String const& url) {
    m_url = url;
}

String CInfoMessage::getURL() const {
    return m_url;
}

void CInfoMessage::setNumber(int number) {
    m_number = number;
}

int CInfoMessage::getNumber() const {
    return m_number;
}

// ---------------------------------------------------------------- CInternalMessage

CInternalMessage::CInternalMessage(CConfigManager* configuration, CChannel* channel)
    : CMessage(configuration, channel), m_downloadURL(""), m_signature(""), m_name(""), m_installArgs("") {}

CMessage::MessageType CInternalMessage::getType() const {
    return MessageTypeInternal;
}

String CInternalMessage::getDisplayName() const {
    return String("Internal");
}

void CInternalMessage::traceState() {
    CMessage::traceState();
    traceLine("Download URL:", m_downloadURL);
    traceLine("Signature:", m_signature);
}

void CInternalMessage::setDownloadURL(String const& url) {
    m_downloadURL = url;
}

String CInternalMessage::getDownloadURL() const {
    return m_downloadURL;
}

void CInternalMessage::setSignature(String const& signature) {
    m_signature = signature;
}

String CInternalMessage::getSignature() const {
    return m_signature;
}

void CInternalMessage::setName(String const& name) {
    m_name = name;
}

String CInternalMessage::getName() const {
    return m_name;
}

void CInternalMessage::setInstallArgs(String const& args) {
    m_installArgs = args;
}

String CInternalMessage::getInstallArgs() const {
    return m_installArgs;
}

} // namespace rar_izoz
