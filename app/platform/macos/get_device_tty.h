#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace qorvin {

// The property-list text was not a well-formed XML document.
class PropertyListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both readers walk the XML property list that `ioreg -a` prints: every <key> element, in
// document order and at any depth, whose text is "IOTTYDevice" and whose next sibling element
// is a <string>. An empty text gives the empty string; text that is not well-formed XML throws
// PropertyListError. An external DTD named by the document is never fetched.

// The first such value, whatever it holds; the empty string when there is none.
QString getDeviceTty(const QString &xml);

// The first such value that is "usbmodem" followed by digits only; the empty string when none.
QString getNumericModemTty(const QString &xml);

// Every such value in document order (several recorders attached); the first is what
// getDeviceTty gives.
QStringList getDeviceTtys(const QString &xml);
// Every numbered USB modem among them, in document order; the first is getNumericModemTty's.
QStringList getNumericModemTtys(const QString &xml);

} // namespace qorvin
