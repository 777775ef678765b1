#include "core/network_reachability.h"

#include <QNetworkInformation>

namespace qorvin {

QCoro::Task<bool> isInternetReachable() {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        co_return true;
    const auto reachability = QNetworkInformation::instance()->reachability();
    co_return reachability != QNetworkInformation::Reachability::Disconnected &&reachability !=
        QNetworkInformation::Reachability::Local;
}

} // namespace qorvin
