// The skin package shipped for the internet services, data/skins/rar_izoz:
// well-formed ASCII XML naming existing PNGs, a header the package info
// reads, and the empty-id skin set with a skin of each skinned kind.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "zuvo/services/System.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/Skin.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/SliderBarSkin.h"
#include "zuvo/gui/skin/TabViewSkin.h"

#include "cores_support.h"
#include "support/build_paths.h"

namespace skinsystest {
namespace {

using namespace zuvo;
namespace skin = zuvo::gui::skin;
using corestest::runTool;
using wxtest::text;

// The trailing slash is relied on: callers append a file name directly, so "skin.xml" becomes a
// path inside the folder.
std::string folder() { return buildpaths::sourceDir() + "/data/skins/rar_izoz/"; }

// The cast is on a pointer, so a skin of another kind, or a null one, gives false instead of an
// exception. Every instantiation has the same signature, which lets the table of kinds below store
// them as plain function pointers.
template <class I> bool isA(skin::ISkin const* s) { return dynamic_cast<I const*>(s) != nullptr; }

// The animation manager is process-wide, so what SetUp adds TearDown must take out again, passing
// the same loader object. Otherwise each test would leave one more loader behind for the next.
struct ShippedPackage : ::testing::Test {
    void SetUp() override { gui::IAnimationManager::getGlobalInstance()->addAnimationLoader(loader); }
    void TearDown() override { gui::IAnimationManager::getGlobalInstance()->removeAnimationLoader(loader); }

    // The info is initialised from a URI, so the native folder path is converted first. Each call
    // builds and reads a fresh object, and tests share no parsed header.
    P<skin::CSkinPackageInfo> readInfo() {
        P<skin::CSkinPackageInfo> info = newObj<skin::CSkinPackageInfo>();
        info->init(*ISystem::getGlobalInstance()->nativePathToURI(String(folder().c_str())));
        return info;
    }

    // Created with the fixture, before SetUp runs, and released only after TearDown, so it
    // outlives its registration.
    P<gui::format::mng::CMNGLoader> loader = newObj<gui::format::mng::CMNGLoader>();
};

TEST_F(ShippedPackage, XmllintAcceptsTheDescription) {
    std::string out;
    EXPECT_EQ(0, runTool({"xmllint", "--noout", folder() + "skin.xml"}, &out)) << out;
}

// Every "uri" names a file beside the description that starts as a PNG does;
// the file is pure ASCII without a byte-order mark.
char const* const CheckScript = R"(
import os, sys, xml.etree.ElementTree as ET
folder = sys.argv[1]
raw = open(os.path.join(folder, 'skin.xml'), 'rb').read()
bad = [i for i, b in enumerate(raw) if b > 0x7F]
if bad: sys.exit('non-ASCII byte at %d' % bad[0])
root = ET.fromstring(raw)
uris = [e.get('uri') for e in root.iter('file')]
if not uris: sys.exit('no images')
for uri in uris:
    path = os.path.join(folder, uri)
    if not os.path.isfile(path): sys.exit('missing ' + uri)
    if open(path, 'rb').read(8) != b'\x89PNG\r\n\x1a\n': sys.exit('not a PNG: ' + uri)
print(len(uris))
)";

TEST_F(ShippedPackage, EveryNamedImageIsAnExistingPngAndTheFileIsAscii) {
    std::string out;
    // A string given to sys.exit makes Python end with status 1, so any failed check in the script
    // shows up here as a non-zero result.
    EXPECT_EQ(0, runTool({"python3", "-c", CheckScript, folder()}, &out)) << out;
    // On success the script prints only the number of images, and atoi stops at the newline after
    // it. Text that does not start with a number gives 0, which fails as well.
    EXPECT_GE(std::atoi(out.c_str()), 7) << out;
}

TEST_F(ShippedPackage, TheHeaderIsReadAndThePackageLoads) {
    P<skin::CSkinPackageInfo> info = readInfo();
    EXPECT_EQ("Internet services", text(info->getName()));
    EXPECT_EQ("1.0", text(info->getVersion()));
    EXPECT_FALSE(info->getAuthor()->isNull());
    EXPECT_FALSE(P<IURI>(info->getImageURI()));
    P<skin::ISkinPackage> package = info->loadPackage();
    ASSERT_TRUE(package);
    // The package must hand back the very info it was loaded from, not a copy. Both sides are
    // brought to the same interface type so that the addresses compare.
    EXPECT_EQ(static_cast<skin::ISkinPackageInfo*>(info.get()), P<skin::ISkinPackageInfo>(package->getInfo()).get());
}

TEST_F(ShippedPackage, TheEmptyIdSetHoldsTheSevenDefaultSkinsEachOfItsKind) {
    // The info is a temporary that this test drops at the end of the statement, so the set and its
    // skins must be reachable with only the package held.
    P<skin::ISkinPackage> package = P<skin::CSkinPackageInfo>(readInfo())->loadPackage();
    ASSERT_TRUE(package);
    P<skin::ISkinSet> set = package->getSkinSet(String(""));
    ASSERT_TRUE(set);
    struct Kind {
        char const* id;
        bool (*check)(skin::ISkin const*);
    } const kinds[] = {
        {"textfield", &isA<skin::IFieldSkin>},     {"textarea", &isA<skin::IFieldSkin>},
        {"button", &isA<skin::IButtonSkin>},       {"sliderbar", &isA<skin::ISliderBarSkin>},
        {"tabview", &isA<skin::ITabViewSkin>},     {"checkbox", &isA<skin::ICheckBoxSkin>},
        {"selectfield", &isA<skin::ISelectFieldSkin>},
    };
    // The id is compared as well as the kind because "textfield" and "textarea" share one
    // interface: a lookup that returned the wrong one of the two would still pass the kind check.
    for (Kind const& kind : kinds) {
        P<skin::ISkin> found = set->getSkin(String(kind.id));
        ASSERT_TRUE(found) << kind.id;
        EXPECT_EQ(kind.id, text(found->getID()));
        EXPECT_TRUE(kind.check(found.get())) << kind.id;
    }
    // The button's look is not a field's, nor a slider bar's.
    P<skin::ISkin> button = set->getSkin(String("button"));
    // Without these negative checks, a single class implementing every skin interface would
    // satisfy the whole table above.
    EXPECT_FALSE(isA<skin::IFieldSkin>(button.get()));
    EXPECT_FALSE(isA<skin::ISliderBarSkin>(button.get()));
}

} // namespace
} // namespace skinsystest
