/*
 * Holds the known skin package headers and the active skin package, and answers skin set lookups
 * from the active package alone. The global instance comes from createGlobalSkinManager(), which
 * also sets up skinning.
 */
#include "zuvo/gui/skin/SkinManager.h"

#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/WindowSystem.h"

namespace zuvo {
namespace gui {
namespace skin {

ZUVO_DEFINE_GLOBAL_INSTANCE(ISkinManager, createGlobalSkinManager)

// The first request of the skin manager also registers the skinned window
// system.
PT<ISkinManager> createGlobalSkinManager() {
    // The counted pointer keeps the new manager alive while initSkinning() runs.
    P<ISkinManager> manager = newObj<CSkinManager>();
    initSkinning();
    return PT<ISkinManager>(manager.get());
}

CSkinManager::CSkinManager() : m_skinPackageInfos(newObj<CConstArray>()) {}

CSkinManager::~CSkinManager() {}

void CSkinManager::addSkinPackageInfo(ISkinPackageInfo const* info) { m_skinPackageInfos->add(info); }

void CSkinManager::removeSkinPackageInfo(ISkinPackageInfo const* info) { m_skinPackageInfos->remove(info); }

PT<IConstEnum> CSkinManager::getSkinPackageInfoEnum() const { return m_skinPackageInfos->getConstElementEnum(); }

void CSkinManager::setActiveSkinPackage(ISkinPackage const* package) { m_activeSkinPackage = package; }

PCT<ISkinPackage> CSkinManager::getActiveSkinPackage() const { return PCT<ISkinPackage>(m_activeSkinPackage); }

PCT<ISkinSet> CSkinManager::getSkinSet(String const& id) const {
    if (!m_activeSkinPackage) return PCT<ISkinSet>();
    // CSkinPackage answers null for an id it does not hold, so a null result does not tell a
    // missing set from a missing package.
    return PCT<ISkinSet>(m_activeSkinPackage->getSkinSet(id));
}

} // namespace skin
} // namespace gui
} // namespace zuvo
