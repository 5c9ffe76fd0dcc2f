// Paint buffers: preparing for a target, committing the target's part, and the
// window system's pool of idle buffers.
#include <gtest/gtest.h>

#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/wx/DoubleBuffer.h"

#include "system_support.h"

using namespace systest;

namespace {

struct SPix {
    int r, g, b;
    bool operator==(SPix const& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, SPix const& p) {
    return out << "(" << p.r << "," << p.g << "," << p.b << ")";
}

SPix const White = {255, 255, 255};
SPix const Red = {255, 0, 0};
SPix const Blue = {0, 0, 255};

SPix pixelAt(CDIBDraw& draw, int x, int y) {
    draw.flush();
    P<IRGBAImage> image = draw.getRGBAImage();
    unsigned char const* p = image->getFirstLineRGBAData() + y * image->getLineDistance() + 4 * x;
    return SPix{p[2], p[1], p[0]};
}

// A white off-screen target whose clip rectangle is the given one.
P<CDIBDraw> makeTarget(CRect const& clip, CSize const& size = CSize(400, 300)) {
    P<CDIBDraw> target = newObj<CDIBDraw>(size);
    target->setColor(CColor(0xFFFFFF));
    target->fillRect(CRect(0, 0, size.width, size.height));
    target->pushClipRect(clip);
    return target;
}

std::string rectText(CRect const& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

std::string sizeText(CSize const& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Checks out buffers of the sizes one after the other and checks them all in.
void fillPool(CWindowSystem* system, std::vector<CSize> const& sizes) {
    std::vector<P<CDoubleBuffer> > buffers;
    for (CSize const& size : sizes) {
        P<CDIBDraw> target = makeTarget(CRect(0, 0, size.width, size.height), CSize(size.width, size.height));
        buffers.push_back(system->checkOutDoubleBuffer(nullptr, *target));
    }
    for (auto& buffer : buffers) system->checkInDoubleBuffer(buffer);
}

std::vector<std::string> poolSizes(CWindowSystem* system) {
    std::vector<std::string> sizes;
    for (int i = 0; i < system->getIdleBufferCount(); ++i) sizes.push_back(sizeText(system->getIdleBuffer(i)->getBufferSize()));
    return sizes;
}

} // namespace

TEST(DoubleBufferPool, ANewBufferIsPooledAndTakenAgainForASmallerClip) {
    P<CWindowSystem> system = makeSystem();
    P<CDIBDraw> wide = makeTarget(CRect(10, 10, 200, 100));
    P<CDoubleBuffer> buffer = system->checkOutDoubleBuffer(nullptr, *wide);
    EXPECT_EQ("200x100", sizeText(buffer->getBufferSize()));
    EXPECT_EQ(0, system->getIdleBufferCount());
    // Blue everywhere the buffer has pixels.
    buffer->setColor(CColor(0xFF0000));
    buffer->fillRect(CRect(10, 10, 200, 100));
    system->checkInDoubleBuffer(buffer);
    EXPECT_EQ((std::vector<std::string>{"200x100"}), poolSizes(system));
    EXPECT_EQ("0,0,0,0", rectText(buffer->getTargetRect()));

    P<CDIBDraw> target = makeTarget(CRect(30, 20, 150, 80));
    P<CDoubleBuffer> again = system->checkOutDoubleBuffer(nullptr, *target);
    EXPECT_EQ(buffer.get(), again.get());
    EXPECT_EQ(0, system->getIdleBufferCount());
    EXPECT_EQ("200x100", sizeText(again->getBufferSize()));
    EXPECT_EQ("30,20,150,80", rectText(again->getTargetRect()));
    // The clip's part in red, drawn with the target's coordinates and more.
    again->setColor(CColor(0x0000FF));
    again->fillRect(CRect(0, 0, 400, 300));
    EXPECT_EQ(Red, pixelAt(*again, 0, 0));
    EXPECT_EQ(Red, pixelAt(*again, 149, 79));
    EXPECT_EQ(Blue, pixelAt(*again, 150, 79));
    EXPECT_EQ(Blue, pixelAt(*again, 149, 80));
    // Without the target's own clip the commit still brings only its part.
    target->popClipRect();
    again->commit(*target);
    EXPECT_EQ(Red, pixelAt(*target, 30, 20));
    EXPECT_EQ(Red, pixelAt(*target, 179, 99));
    EXPECT_EQ(White, pixelAt(*target, 180, 99));
    EXPECT_EQ(White, pixelAt(*target, 179, 100));
    EXPECT_EQ(White, pixelAt(*target, 29, 20));
    EXPECT_EQ(White, pixelAt(*target, 399, 299));
    system->checkInDoubleBuffer(again);
}

TEST(DoubleBufferPool, TheOldestBufferThatFitsBothWaysIsTaken) {
    P<CWindowSystem> system = makeSystem();
    fillPool(system, {CSize(100, 100), CSize(300, 300), CSize(160, 160)});
    ASSERT_EQ((std::vector<std::string>{"100x100", "300x300", "160x160"}), poolSizes(system));
    P<CDIBDraw> target = makeTarget(CRect(0, 0, 150, 150));
    P<CDoubleBuffer> taken = system->checkOutDoubleBuffer(nullptr, *target);
    EXPECT_EQ("300x300", sizeText(taken->getBufferSize()));
    EXPECT_EQ((std::vector<std::string>{"100x100", "160x160"}), poolSizes(system));
}

TEST(DoubleBufferPool, BothSidesMustFit) {
    P<CWindowSystem> system = makeSystem();
    fillPool(system, {CSize(400, 120), CSize(400, 120)});
    P<CDIBDraw> target = makeTarget(CRect(0, 0, 120, 400), CSize(200, 500));
    P<CDoubleBuffer> buffer = system->checkOutDoubleBuffer(nullptr, *target);
    EXPECT_EQ("120x400", sizeText(buffer->getBufferSize()));
    EXPECT_EQ(2, system->getIdleBufferCount());
}

TEST(DoubleBufferPool, AFourthCheckInDropsTheOldest) {
    P<CWindowSystem> system = makeSystem();
    fillPool(system, {CSize(10, 10), CSize(20, 20), CSize(30, 30)});
    P<CDoubleBuffer> fourth = newObj<CDoubleBuffer>(CSize(40, 40));
    system->checkInDoubleBuffer(fourth);
    EXPECT_EQ((std::vector<std::string>{"20x20", "30x30", "40x40"}), poolSizes(system));
    EXPECT_EQ(fourth.get(), system->getIdleBuffer(2));
}

TEST(DoubleBufferPool, AnEmptyClipGetsAtLeastOnePixel) {
    P<CWindowSystem> system = makeSystem();
    for (CRect const& clip : {CRect(5, 5, 0, 30), CRect(7, 3, 40, 0), CRect(0, 0, -4, -4)}) {
        P<CDIBDraw> target = makeTarget(CRect(0, 0, 400, 300));
        target->replaceTopClipRect(clip);
        CRect const seen = target->getClipRect();
        P<CDoubleBuffer> buffer = system->checkOutDoubleBuffer(nullptr, *target);
        CSize const size = buffer->getBufferSize();
        EXPECT_GE(size.width, 1);
        EXPECT_GE(size.height, 1);
        EXPECT_EQ(rectText(CRect(0, 0, seen.width, seen.height)), rectText(buffer->getTargetRect()))
            << rectText(clip);
        // Nothing to copy; the target stays white.
        buffer->commit(*target);
        target->popClipRect();
        EXPECT_EQ(White, pixelAt(*target, 0, 0));
    }
}

TEST(DoubleBuffer, PrepareWithAnEmptyClipStandsForTheGivenSize) {
    P<CDoubleBuffer> buffer = newObj<CDoubleBuffer>(CSize(100, 100));
    P<CDIBDraw> target = makeTarget(CRect(0, 0, 400, 300));
    target->replaceTopClipRect(CRect(20, 20, 0, 0));
    buffer->prepare(*target, CSize(50, 40));
    EXPECT_EQ("0,0,50,40", rectText(buffer->getTargetRect()));
    EXPECT_EQ("0,0,50,40", rectText(buffer->getClipRect()));
}

TEST(DoubleBuffer, PrepareCutsOnlyTheSideThatIsTooLarge) {
    P<CDoubleBuffer> buffer = newObj<CDoubleBuffer>(CSize(100, 80));
    P<CDIBDraw> wide = makeTarget(CRect(5, 6, 300, 50));
    buffer->prepare(*wide, CSize(1, 1));
    EXPECT_EQ("5,6,100,50", rectText(buffer->getTargetRect()));
    P<CDIBDraw> high = makeTarget(CRect(5, 6, 60, 200));
    buffer->prepare(*high, CSize(1, 1));
    EXPECT_EQ("5,6,60,80", rectText(buffer->getTargetRect()));
}

TEST(DoubleBuffer, DrawingAtTheClipsCornerHitsPixelZeroAndTheTargetsStateIsTaken) {
    P<CDoubleBuffer> buffer = newObj<CDoubleBuffer>(CSize(50, 50));
    buffer->setColor(CColor(0xFFFFFF));
    buffer->fillRect(CRect(0, 0, 50, 50));
    P<CDIBDraw> target = makeTarget(CRect(120, 70, 30, 30));
    target->setColor(CColor(0x00FF00));
    target->setOpacity(0.5);
    buffer->prepare(*target, CSize(30, 30));
    EXPECT_EQ(0x00FF00u, buffer->getColor().getValue());
    EXPECT_DOUBLE_EQ(0.5, buffer->getOpacity());
    buffer->setOpacity(1.0);
    buffer->setColor(CColor(0x0000FF));
    buffer->drawPoint(CPoint(120, 70));
    EXPECT_EQ(Red, pixelAt(*buffer, 0, 0));
    EXPECT_EQ(White, pixelAt(*buffer, 1, 0));
    EXPECT_EQ(White, pixelAt(*buffer, 0, 1));
}

TEST(DoubleBuffer, ResetGivesTheNewBuffersStateAndKeepsSizeAndPixels) {
    P<CDoubleBuffer> buffer = newObj<CDoubleBuffer>(CSize(60, 40));
    CRect const fresh = buffer->getClipRect();
    P<CDIBDraw> target = makeTarget(CRect(10, 10, 20, 20));
    buffer->prepare(*target, CSize(20, 20));
    buffer->setColor(CColor(0x0000FF));
    buffer->fillRect(CRect(10, 10, 20, 20));
    buffer->reset();
    EXPECT_EQ("60x40", sizeText(buffer->getBufferSize()));
    EXPECT_EQ("0,0,0,0", rectText(buffer->getTargetRect()));
    EXPECT_EQ(rectText(fresh), rectText(buffer->getClipRect()));
    EXPECT_EQ(Red, pixelAt(*buffer, 0, 0));
    // A commit after the reset copies nothing.
    P<CDIBDraw> other = makeTarget(CRect(0, 0, 400, 300));
    buffer->commit(*other);
    EXPECT_EQ(White, pixelAt(*other, 0, 0));
}
