#pragma once

#include <QAccessible>
#include <QString>

class QAbstractButton;
class QWidget;

namespace qorvin {

// How screens tell assistive technology what a widget is. Every helper here must be called
// before the widget is first asked for its accessible interface (that is, in its constructor):
// Qt keeps the interface it made first.
namespace accessibility {

// An icon or picture that only decorates: screen readers skip it.
void markDecorative(QWidget *widget);
bool isDecorative(const QWidget *widget);

// An icon that carries meaning: its name, and optionally what it means in more words.
void nameIcon(QWidget *icon, const QString &name, const QString &description = {});

// Reports `role` instead of the one Qt would pick for the widget's class.
void setRole(QWidget *widget, QAccessible::Role role);

// A control that cannot be used here says why: the reason is its tooltip (hover) and its
// accessible description (screen readers).
void explainDisabled(QWidget *widget, const QString &reason);

// Installs the interface factory the helpers above rely on; safe to call more than once.
void install();

} // namespace accessibility

} // namespace qorvin
