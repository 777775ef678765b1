#pragma once

class QWidget;

namespace qorvin {

// Marks a region (a navigation panel) whose controls a newly opened page does not focus first.
void markNavigationRegion(QWidget *region);

// The control a newly opened page gives focus to: its first Tab stop outside any navigation
// region; on a page without one, the navigation entry that marks the page (a checked button),
// else the first Tab stop at all. Null when the page has no Tab stop.
QWidget *firstControlOf(QWidget *page);

// Gives `page`'s first control the keyboard focus. The router calls this for every page it
// opens, so pages do nothing of their own.
void focusFirstControl(QWidget *page);

} // namespace qorvin
