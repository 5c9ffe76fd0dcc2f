#include "rar_izoz/channels/UpdateMessage.h"

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/core/App.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

void traceLabelled(char const* label, String const& value) {
    CApp::_trace(String("CMessage"), String(String(label)->cloneAppend(*value)));
}

} // namespace

// ---------------------------------------------------------------- CUpdateMessage

CUpdateMessage::CUpdateMessage(CConfigManager* configuration, CChannel* channel)
    : CMessage(configuration, channel),
      m_downloadURL(""),
      m_id(""),
      m_installArgs(""),
      m_signature(""),
      m_version(""),
      m_revision(-1),
      m_updateType(UpdateTypeUpdate),
      m_name(""),
      m_waitForInstall(false) {}

CMessage::MessageType CUpdateMessage::getType() const {
    return MessageTypeUpdate;
}

String CUpdateMessage::getDisplayName() const {
    String name("Update ");
    if (!m_name->isEmpty()) {
        name = name->cloneAppend(*m_name);
        name = name->cloneAppend(".");
    }
    return String(name->cloneAppend(*m_id));
}

void CUpdateMessage::traceState() {
    CMessage::traceState();
    traceLabelled("Type:", zuvo::CInt::toString(static_cast<int>(m_updateType)));
    traceLabelled("WaitForInstall:", String(m_waitForInstall ? "1" : "0"));
    traceLabelled("Name:", m_name);
    traceLabelled("Download URL:", m_downloadURL);
    traceLabelled("ID:", m_id);
    traceLabelled("Install Arguments:", m_installArgs);
    traceLabelled("Signature:", m_signature);
    traceLabelled("Version:", m_version);
    traceLabelled("Revision:", zuvo::CInt::toString(m_revision));
}

void CUpdateMessage::block() {
    if (P<CChannel> channel = getChannel()) channel->blockMessage(this);
}

bool CUpdateMessage::isBlocked() {
    P<CChannel> channel = getChannel();
    return channel && channel->isMessageBlocked(this);
}

void CUpdateMessage::setDownloadURL(String const& url) {
    m_downloadURL = url;
}

String CUpdateMessage::getDownloadURL() const {
    return m_downloadURL;
}

void CUpdateMessage::setID(String const& id) {
    m_id = id;
}

String CUpdateMessage::getID() const {
    return m_id;
}

void CUpdateMessage::setInstallArgs(String const& args) {
    m_installArgs = args;
}

String CUpdateMessage::getInstallArgs() const {
    return m_installArgs;
}

void CUpdateMessage::setSignature(String const& signature) {
    m_signature = signature;
}

String CUpdateMessage::getSignature() const {
    return m_signature;
}

void CUpdateMessage::setVersion(String const& version) {
    m_version = version;
}

String CUpdateMessage::getVersion() const {
    return m_version;
}

void CUpdateMessage::setRevision(int revision) {
    m_revision = revision;
}

int CUpdateMessage::getRevision() const {
    return m_revision;
}

void CUpdateMessage::setUpdateType(UpdateType type) {
    m_updateType = type;
}

CUpdateMessage::UpdateType CUpdateMessage::getUpdateType() const {
    return m_updateType;
}

void CUpdateMessage::setName(String const& name) {
    m_name = name;
}

String CUpdateMessage::getName() const {
    return m_name;
}

void CUpdateMessage::setWaitForInstall(bool wait) {
    m_waitForInstall = wait;
}

bool CUpdateMessage::getWaitForInstall() const {
    return m_waitForInstall;
}

// ---------------------------------------------------------------- CUpgradeMessage

CUpgradeMessage::CUpgradeMessage(CConfigManager* configuration, CChannel* channel)
    : CUpdateMessage(configuration, channel), m_successorName("") {}

CMessage::MessageType CUpgradeMessage::getType() const {
    return MessageTypeUpgrade;
}

void CUpgradeMessage::setSuccessorName(String const& name) {
    m_successorName = name;
}

String CUpgradeMessage::getSuccessorName() const {
    return m_successorName;
}

} // namespace rar_izoz
