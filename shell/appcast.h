#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>
#include <vector>

namespace qorvin::shell {

// One release offered by an appcast (an RSS feed with one item per version).
struct AppcastItem {
    QVersionNumber version;
    // The version as the feed writes it, for the user.
    QString displayVersion;
    // Only http and https links are kept; anything else is left empty.
    QUrl releaseNotesLink;
};

struct Appcast {
    std::vector<AppcastItem> items;
    // Why the feed could not be read; empty when it could.
    QString error;

    // The highest version above `current`, if any.
    std::optional<AppcastItem> newerThan(const QVersionNumber &current) const;
};

// Reads an appcast. Items without a readable version are skipped; text that is not an RSS
// feed gives an error. External entities and DTDs are never fetched.
Appcast parseAppcast(const QByteArray &xml);

} // namespace qorvin::shell
