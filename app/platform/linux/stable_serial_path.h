#pragma once

#include <QString>

namespace qorvin {

// A name for a serial device node that survives re-enumeration: the link in `linkDir` (udev's
// /dev/serial/by-id, named after the USB device's maker, product and serial number) that points
// at `node`, first in name order; `node` itself when no link points at it.
QString stableSerialPath(const QString &node,
                         const QString &linkDir = QStringLiteral("/dev/serial/by-id"));

// The recorder's own name: the link qorvin-recorder-<serial number> in `devDir` that the
// package's udev rule gives each recorder and that points at `node`; else stableSerialPath's
// answer (the by-id link in `byIdDir`, or the node itself).
QString recorderSerialPath(const QString &node, const QString &devDir = QStringLiteral("/dev"),
                           const QString &byIdDir = QStringLiteral("/dev/serial/by-id"));

} // namespace qorvin
