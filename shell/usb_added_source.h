#pragma once

#include <QObject>
#include <QStringList>

namespace qorvin {
class UsbEventSource;
}

namespace qorvin::shell {

// Where the shell hears that USB devices were plugged in. One notification may carry several
// devices; each comes with its product name, empty when the device has none.
class UsbAddedSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Passes on every USB device plugged in that `source` tells of.
    void listenTo(UsbEventSource &source);

Q_SIGNALS:
    void devicesAdded(const QStringList &productNames);
};

} // namespace qorvin::shell
