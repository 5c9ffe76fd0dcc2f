// The process-wide holder of the known skin package headers and the active
// skin package.
#ifndef ZUVO_GUI_SKIN_SKINMANAGER_H
#define ZUVO_GUI_SKIN_SKINMANAGER_H

#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {
namespace skin {

class ISkinPackage;
class ISkinPackageInfo;
class ISkinSet;

// The list of headers and the active package are independent: the active
// package need not be listed. No lock: used on the GUI thread.
class ZUVO_API ISkinManager : public virtual IBase {
public:
    // Appends the header, also one already listed.
    virtual void addSkinPackageInfo(ISkinPackageInfo const* info) = 0;
    // Removes the first entry of that header, if any.
    virtual void removeSkinPackageInfo(ISkinPackageInfo const* info) = 0;
    virtual PT<IConstEnum> getSkinPackageInfoEnum() const = 0;
    // Null leaves no active package.
    virtual void setActiveSkinPackage(ISkinPackage const* package) = 0;
    virtual PCT<ISkinPackage> getActiveSkinPackage() const = 0;
    // The active package's set of that id; null without an active package.
    virtual PCT<ISkinSet> getSkinSet(String const& id) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISkinManager)
};

class ZUVO_API CSkinManager : public CObject, public virtual ISkinManager {
public:
    CSkinManager();
    ~CSkinManager() override;

    void addSkinPackageInfo(ISkinPackageInfo const* info) override;
    void removeSkinPackageInfo(ISkinPackageInfo const* info) override;
    PT<IConstEnum> getSkinPackageInfoEnum() const override;
    void setActiveSkinPackage(ISkinPackage const* package) override;
    PCT<ISkinPackage> getActiveSkinPackage() const override;
    PCT<ISkinSet> getSkinSet(String const& id) const override;

private:
    P<CConstArray> m_skinPackageInfos;
    PC<ISkinPackage> m_activeSkinPackage;
};

// The default creation function of the global skin manager: a new CSkinManager,
// after which initSkinning() runs.
ZUVO_API PT<ISkinManager> createGlobalSkinManager();

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
