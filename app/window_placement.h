#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace qorvin {

// Where a window goes on a screen: its size (without the frame), its minimum size, and the
// top-left corner of its frame.
struct WindowPlacement {
    QSize size;
    QSize minimumSize;
    QPoint framePosition;

    bool operator==(const WindowPlacement &) const = default;
};

// The window's frame as drawn by the window manager, assumed until the real one is known: a
// title bar.
inline constexpr QMargins kAssumedWindowFrame{0, 40, 0, 0};

// Places a window that wants `wanted` (also its minimum) on a screen whose usable area is
// `available`: both sizes shrink to what fits there with `frame` around the window, and the
// frame is centred in the area, never beyond its edges.
WindowPlacement placeWindow(QSize wanted, const QRect &available, const QMargins &frame);

} // namespace qorvin
