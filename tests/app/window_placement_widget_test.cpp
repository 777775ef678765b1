#include "window_placement.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(WindowPlacement, TheWindowFitsWhateverScreenItOpensOn) {
    const QSize wanted(1400, 900);
    const QMargins titleBar(0, 37, 0, 0);
    struct Case {
        const char *screen;
        QRect available;
        QMargins frame;
        QSize size;
    };
    const std::vector<Case> cases{
        // Room to spare: the full size, centred.
        {"1920x1080 below a 27-pixel panel", {0, 27, 1920, 1053}, titleBar, {1400, 900}},
        {"2560x1440", {0, 0, 2560, 1440}, titleBar, {1400, 900}},
        // Exactly as tall as needed.
        {"1400x937", {0, 0, 1400, 937}, titleBar, {1400, 900}},
        // Common laptops: cut to the screen, title bar included.
        {"1366x768 below a 27-pixel panel", {0, 27, 1366, 741}, titleBar, {1366, 704}},
        {"1366x768 with a side dock", {70, 0, 1296, 768}, {1, 30, 1, 1}, {1294, 737}},
        {"1280x800", {0, 0, 1280, 800}, titleBar, {1280, 763}},
        {"1024x600 netbook", {0, 0, 1024, 600}, titleBar, {1024, 563}},
        // A second screen to the right of the first.
        {"1366x768 right of a 1920 screen", {1920, 0, 1366, 768}, titleBar, {1366, 731}},
        // No frame known or drawn.
        {"1440x900 frameless", {0, 0, 1440, 900}, {}, {1400, 900}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowPlacement placement = placeWindow(wanted, c.available, c.frame);
        EXPECT_EQ(placement.size, c.size);
        EXPECT_EQ(placement.minimumSize, c.size);
        const QRect outer(placement.framePosition, placement.size.grownBy(c.frame));
        EXPECT_TRUE(c.available.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        // Centred to the pixel (rounding aside).
        EXPECT_LE(std::abs(outer.center().x() - c.available.center().x()), 1);
        EXPECT_LE(std::abs(outer.center().y() - c.available.center().y()), 1);
    }
}

} // namespace
} // namespace qorvin
