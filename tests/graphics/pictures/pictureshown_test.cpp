// What an element is given to draw of its picture: a paint that may go on
// later leaves a picture costly to decode to the worker without the device
// being made ready; the next paint takes what the worker decoded, and draws
// only on a device that could be made ready.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/PictureShown.h"
#include "support/dense_pictures.h"

namespace {

using graphics::CPicture;
using graphics::CPictureShown;
using graphics::SPictureAsk;
using graphics::SPictureDevice;
using graphics::SPictureDraw;

bool Until(std::function<bool()> const& condition, int milliseconds) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(PictureShown, APaintLeftAsideMakesNoDeviceReadyAndTheNextTakesWhatTheWorkerDecoded) {
    std::string const bmp = picturetest::RunsBmp(2400, 2000);
    graphics::PictureRef const picture =
        CPicture::OfBytes(std::make_shared<std::vector<char>>(bmp.begin(), bmp.end()));
    ASSERT_TRUE(picture->Decodes());
    ASSERT_GT(picture->GetDecodeCost(0), graphics::AsideDecodePixels);

    CPictureShown shown;
    int const painter = 0;
    int opened = 0;
    bool ready = false;
    SPictureAsk ask;
    // Shown at its own size: drawn from the picture itself.
    ask.rect = graphics::SRect(0, 0, 2400, 2000);
    ask.twice = graphics::SRect(-1200, -1000, 4800, 4000);
    ask.painter = &painter;
    ask.mayGoOn = true;
    ask.open = [&](SPictureDevice&) {
        ++opened;
        return ready;
    };

    SPictureDraw const aside = shown.Choose(*picture, ask);
    EXPECT_TRUE(aside.aside);
    EXPECT_FALSE(aside.draws);
    EXPECT_EQ(0, opened);
    ASSERT_TRUE(Until([&] { return !picture->IsDecodingAside(); }, 120000));

    // A device that cannot be made ready gets nothing.
    SPictureDraw const refused = shown.Choose(*picture, ask);
    EXPECT_FALSE(refused.aside);
    EXPECT_FALSE(refused.draws);
    EXPECT_EQ(1, opened);

    ready = true;
    SPictureDraw const drawn = shown.Choose(*picture, ask);
    EXPECT_FALSE(drawn.aside);
    ASSERT_TRUE(drawn.draws);
    EXPECT_EQ(2, opened);
    ASSERT_TRUE(drawn.bitmap.IsOk());
    EXPECT_EQ(wxSize(2400, 2000), drawn.bitmap.GetSize());
    // Over the whole rectangle as the screen rounds it.
    graphics::SRect const whole = ask.rect.RoundScreen();
    EXPECT_DOUBLE_EQ(whole.x, drawn.target.x);
    EXPECT_DOUBLE_EQ(whole.y, drawn.target.y);
    EXPECT_DOUBLE_EQ(whole.width, drawn.target.width);
    EXPECT_DOUBLE_EQ(whole.height, drawn.target.height);
    // Decoded once, by the worker.
    EXPECT_EQ(1, picture->GetDecodeCount());
}
