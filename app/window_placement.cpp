#include "window_placement.h"

#include <algorithm>

namespace qorvin {

WindowPlacement placeWindow(QSize wanted, const QRect &available, const QMargins &frame) {
    const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                     std::max(1, available.height() - frame.top() - frame.bottom()));
    const QSize size = wanted.boundedTo(room);
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(available.center());
    // Centring rounds; the frame still starts inside the area.
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    return WindowPlacement{size, size, outer.topLeft()};
}

} // namespace qorvin
