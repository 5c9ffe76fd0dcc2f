/*
 * Looks texts up in a table by key and hands a key without a text to the next localizer in a
 * chain, falling back to the default. The table, the link and the m_asking flag are guarded by the
 * localizer's mutex, which stays held while the next one is asked. Linking therefore refuses the
 * loops it can see, and the flag ends a lookup that comes back through one it cannot.
 */
#include "zuvo/values/StringLocalizer.h"

#include "zuvo/core/Errors.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(IStringLocalizer, createGlobalStringLocalizer)

void IStringLocalizer::clear() {
    throw CMethodNotImplementedError(String("clear"), nullptr, &typeid(*this));
}

void IStringLocalizer::setNextStringLocalizer(IStringLocalizer*) {
    throw CMethodNotImplementedError(String("setNextStringLocalizer"), nullptr, &typeid(*this));
}

void IStringLocalizer::setLocalString(String const&, String const&) {
    throw CMethodNotImplementedError(String("setLocalString"), nullptr, &typeid(*this));
}

CStringLocalizer::CStringLocalizer()
    : m_texts(true), m_mutex(IMutexFactory::getGlobalInstance()->createMutex()), m_asking(false) {}

CStringLocalizer::~CStringLocalizer() {}

void CStringLocalizer::clear() {
    CMutexLock lock(m_mutex);
    m_texts.removeAllValues();
}

void CStringLocalizer::setNextStringLocalizer(IStringLocalizer* next) {
    // A chain that led back here would keep its localizers alive for ever and
    // lock them in both orders; the links of standard localizers are followed
    // to refuse it.
    P<IStringLocalizer> link(next);
    // With A linked to B, calling B.setNextStringLocalizer(A) follows A to B, finds itself and
    // throws before any link has changed. Each mutex is held just long enough to read one link.
    while (link) {
        if (static_cast<IBase const*>(link.get()) == static_cast<IBase const*>(this)) {
            throw CInvalidArgError(String("next"), String("setNextStringLocalizer"), nullptr,
                                   &typeid(CStringLocalizer));
        }
        CStringLocalizer* standard = dynamic_cast<CStringLocalizer*>(link.get());
        if (!standard) break;
        P<IStringLocalizer> following;
        {
            CMutexLock lock(standard->m_mutex);
            following = standard->m_next;
        }
        link = following;
    }
    P<IStringLocalizer> former;
    {
        CMutexLock lock(m_mutex);
        former = m_next;
        m_next = next;
    }
    // The former next localizer is let go outside the lock.
}

void CStringLocalizer::setLocalString(String const& key, String const& text) {
    CMutexLock lock(m_mutex);
    m_texts.setStringValue(key, text);
}

String CStringLocalizer::getLocalString(String const& key, String const& defaultText) const {
    CMutexLock lock(m_mutex);
    String text = m_texts.getStringValue(key);
    if (!text->isNull()) return text;
    if (m_next.isNull() || m_asking) return defaultText;
    // The destructor resets the flag also when the next localizer throws. It runs before the
    // destructor of lock, so the flag changes while the mutex is still held.
    struct AskingScope {
        explicit AskingScope(bool& flag) : m_flag(flag) { m_flag = true; }
        ~AskingScope() { m_flag = false; }
        bool& m_flag;
    } asking(m_asking);
    return m_next->getLocalString(key, defaultText);
}

} // namespace zuvo
