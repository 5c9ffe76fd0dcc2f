// The update channel and the upgrade channel.
#ifndef RAR_IZOZ_UPDATECHANNEL_H
#define RAR_IZOZ_UPDATECHANNEL_H

#include "rar_izoz/Channel.h"

namespace rar_izoz {

// Offers of free updates of the installed product ("-updates-").
class ZUVO_API CUpdateChannel : public CChannel {
public:
    CUpdateChannel(CConfigManager* configuration, CLocale* locale);

    ChannelType getType() const override;
    int getMessageTypes() const override;
    int getDefaultDelayDays() const override;
    // The product parameter ID + ":url"; the empty text when it is not set.
    zuvo::String getChannelURL() override;
};

// Offers of a successor product ("-upgrades-").
class ZUVO_API CUpgradeChannel : public CChannel {
public:
    CUpgradeChannel(CConfigManager* configuration, CLocale* locale);

    ChannelType getType() const override;
    int getMessageTypes() const override;
    int getDefaultDelayDays() const override;
    // The product parameter ID + ":url"; the empty text when it is not set.
    zuvo::String getChannelURL() override;
};

} // namespace rar_izoz

#endif
