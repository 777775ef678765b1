#include "platform/linux/udev_recorder_port.h"

#include "platform/linux/stable_serial_path.h"

#include <QDebug>
#include <QLatin1String>

#include <algorithm>
#include <tuple>

#if __has_include(<libudev.h>)
#include <libudev.h>
#define QORVIN_HAVE_UDEV 1
#endif

namespace qorvin {

namespace {

// A tty name as its stem and trailing number (ttyACM10 -> ttyACM, 10), for an order in which
// ttyACM2 comes before ttyACM10.
std::tuple<QString, qulonglong, QString> nameOrder(const QString &name) {
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit() && name.at(digits - 1).unicode() < 128)
        --digits;
    return {name.left(digits), name.mid(digits).toULongLong(), name};
}

} // namespace

QStringList chooseRecorderTtys(QList<TtyCandidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TtyCandidate &a, const TtyCandidate &b) {
                         return nameOrder(a.name) < nameOrder(b.name);
                     });
    QStringList recorders;
    for (const TtyCandidate &candidate : candidates)
        if (candidate.onUsb && candidate.usbProduct == QLatin1String("USB-DEV"))
            recorders << candidate.name;
    if (!recorders.isEmpty())
        return recorders;
    for (const TtyCandidate &candidate : candidates)
        if (candidate.name.startsWith(QLatin1String("ttyACM")))
            recorders << candidate.name;
    return recorders;
}

QString chooseRecorderTty(QList<TtyCandidate> candidates) {
    return chooseRecorderTtys(std::move(candidates)).value(0);
}

namespace {

#ifdef QORVIN_HAVE_UDEV
QList<TtyCandidate> listTtyDevices() {
    QList<TtyCandidate> candidates;
    udev *context = udev_new();
    if (!context)
        return candidates;
    udev_enumerate *enumerate = udev_enumerate_new(context);
    if (enumerate && udev_enumerate_add_match_subsystem(enumerate, "tty") >= 0 &&
        udev_enumerate_scan_devices(enumerate) >= 0) {
        udev_list_entry *entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
            udev_device *device =
                udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            TtyCandidate candidate;
            candidate.name = QString::fromLocal8Bit(udev_device_get_sysname(device));
            // The parent is owned by the child device and goes with it.
            udev_device *usb =
                udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
            if (usb) {
                candidate.onUsb = true;
                candidate.usbProduct =
                    QString::fromUtf8(udev_device_get_sysattr_value(usb, "product"));
            }
            candidates.append(candidate);
            udev_device_unref(device);
        }
    }
    if (enumerate)
        udev_enumerate_unref(enumerate);
    udev_unref(context);
    return candidates;
}
#else
QList<TtyCandidate> listTtyDevices() {
    return {};
}
#endif

} // namespace

QCoro::Task<QString> UdevRecorderPort::checktty() {
    // Reading sysfs through udev takes a few milliseconds; it stays on the event loop.
    co_return chooseRecorderTty(listTtyDevices());
}

QCoro::Task<QStringList> UdevRecorderPort::checkttys() {
    co_return chooseRecorderTtys(listTtyDevices());
}

QString UdevRecorderPort::devicePath(const QString &ttyName) const {
    // The recorder restarts after a firmware change and may come back as another ttyACM.
    return recorderSerialPath(QStringLiteral("/dev/") + ttyName);
}

} // namespace qorvin
