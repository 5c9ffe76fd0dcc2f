// A channel of the internet services: one source of messages (news, updates,
// upgrades) with its identity, its texts and its state in the settings stores.
#ifndef RAR_IZOZ_CHANNEL_H
#define RAR_IZOZ_CHANNEL_H

#include <vector>

#include "zuvo/values/ValueStore.h"

namespace rar_izoz {

class CConfigManager;
class CLocale;
class CMessage;

// The state of a channel lives in a sub-store named by its ID, in the local
// store ("settings") and in the user store ("Enabled", "LastTime",
// "DelayDays", "runOnce", "LastMsg" and the sub-store "blocked"). Every
// operation reads or writes the stores afresh; nothing is cached. Without a
// configuration or without the store in question, reads give their defaults
// and writes do nothing. The channel takes no lock: the stores guard
// themselves, so the receive threads of several channels may share them.
class ZUVO_API CChannel : public zuvo::CObject {
public:
    // Single bits, so that a set of kinds is an int mask.
    enum ChannelType : int { ChannelTypeInfo = 1, ChannelTypeUpdate = 2, ChannelTypeUpgrade = 4 };

    // Both may be null.
    CChannel(CConfigManager* configuration, CLocale* locale);
    ~CChannel() override;
    CChannel(CChannel const&) = delete;
    CChannel& operator=(CChannel const&) = delete;

    virtual ChannelType getType() const = 0;
    // The kinds of message the channel delivers, as a mask of CMessage::MessageType.
    virtual int getMessageTypes() const = 0;
    // The delay used while none is stored.
    virtual int getDefaultDelayDays() const = 0;
    // The address of the channel's message list.
    virtual zuvo::String getChannelURL() = 0;
    // The address as one check run asks for it: the run's configuration (null:
    // the channel's own) gives the query its flags. By default getChannelURL.
    virtual zuvo::String getCheckURL(CConfigManager* run);

    // ------------------------------------------------------------ identity and texts
    zuvo::String getID() const;
    void setID(zuvo::String const& id);
    zuvo::String getName() const;
    void setName(zuvo::String const& name);
    zuvo::String getDescription() const;
    void setDescription(zuvo::String const& description);
    zuvo::String getHint() const;
    void setHint(zuvo::String const& hint);
    // A fixed address of the message list; when not empty it replaces the computed one.
    void setURL(zuvo::String const& url);
    // The ID itself.
    zuvo::String getDisplayName() const;

    // ------------------------------------------------------------ stored state
    // Local "settings" (default 1) is not 0.
    bool settingsAllowed();
    // User "Enabled" (default 1) is not 0.
    bool isEnabled();
    // User "Enabled" was stored as anything but -1.
    bool isEnabledSetExplicitly();
    // Stores "Enabled" as 1 or 0; true.
    bool setEnabled(bool on);
    // "LastTime": milliseconds since 1970 when the last check ended; -1 when never.
    virtual long long loadLastTime();
    bool storeLastTime(long long millis);
    // "DelayDays", -1 standing for the default, limited to 1 to 60 days.
    int loadDelayDays();
    // Stores the days unchanged; true.
    bool storeDelayDays(int days);
    // Whether the delay has passed since "LastTime" (true when never checked);
    // at exactly the end of the delay the channel is not yet due.
    bool isDelayExpired();
    // "runOnce" is 1, or the product parameter ID + ":runOnce" is set.
    bool loadRunOnce();
    void storeRunOnce(bool on);
    // "LastMsg": the number of the last news message shown, -1 when none.
    int loadPrevInfoNumber();
    bool storePrevInfoNumber(int number);
    // The message's unique ID is stored as 1 under "blocked".
    bool isMessageBlocked(CMessage* message);
    void blockMessage(CMessage* message);
    // Every name under "blocked", whatever its value, in the store's order.
    virtual std::vector<zuvo::String> getBlockedMessages();

protected:
    zuvo::String getURL() const;
    zuvo::P<CConfigManager> getConfigManager() const;
    zuvo::P<CLocale> getLocale() const;

    // The channel's sub-store (and the nested one inside it, unless `nested`
    // is empty); null when it does not exist or there is no store.
    zuvo::P<zuvo::IValueStore> openChannelStore(zuvo::String const& subStore, zuvo::String const& nested);
    zuvo::P<zuvo::IValueStore> openChannelUserStore(zuvo::String const& subStore, zuvo::String const& nested);
    // Creates what is missing; null only without a user store.
    zuvo::P<zuvo::IValueStore> createChannelUserStore(zuvo::String const& subStore, zuvo::String const& nested);

    int loadChannelInt(zuvo::String const& subStore, zuvo::String const& name, int def);
    int loadChannelUserInt(zuvo::String const& subStore, zuvo::String const& name, int def);
    long long loadChannelUserInt64(zuvo::String const& subStore, zuvo::String const& name, long long def);
    // The empty text when absent.
    zuvo::String loadChannelUserString(zuvo::String const& subStore, zuvo::String const& name);
    bool storeChannelUserInt(zuvo::String const& subStore, zuvo::String const& name, int value);
    bool storeChannelUserInt64(zuvo::String const& subStore, zuvo::String const& name, long long value);
    bool storeChannelUserString(zuvo::String const& subStore, zuvo::String const& name, zuvo::String const& value);

private:
    zuvo::P<CConfigManager> m_configuration;
    zuvo::P<CLocale> m_locale;
    zuvo::String m_id;
    zuvo::String m_url;
    zuvo::String m_name;
    zuvo::String m_description;
    zuvo::String m_hint;
};

} // namespace rar_izoz

#endif
