#include "appcast.h"

#include <QXmlStreamReader>

namespace qorvin::shell {

namespace {

QUrl webLink(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") &&
        !url.host().isEmpty())
        return url;
    return {};
}

struct ItemFields {
    QString version;
    QString shortVersion;
    QString releaseNotes;
    QString link;
};

std::optional<AppcastItem> toItem(const ItemFields &fields) {
    // The version shown to people wins over the build number when both are given.
    const QString text = !fields.shortVersion.trimmed().isEmpty() ? fields.shortVersion.trimmed()
                                                                  : fields.version.trimmed();
    qsizetype suffix = 0;
    const QVersionNumber version = QVersionNumber::fromString(text, &suffix);
    if (version.isNull() || suffix != text.size())
        return std::nullopt;
    AppcastItem item{version, text, webLink(fields.releaseNotes)};
    if (item.releaseNotesLink.isEmpty())
        item.releaseNotesLink = webLink(fields.link);
    return item;
}

} // namespace

std::optional<AppcastItem> Appcast::newerThan(const QVersionNumber &current) const {
    std::optional<AppcastItem> best;
    for (const AppcastItem &item : items) {
        if (item.version > current && (!best || item.version > best->version))
            best = item;
    }
    return best;
}

Appcast parseAppcast(const QByteArray &xml) {
    Appcast appcast;
    QXmlStreamReader reader(xml);
    bool sawRss = false;
    std::optional<ItemFields> item;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (!sawRss) {
                if (name != u"rss") {
                    appcast.error = QStringLiteral("not an RSS feed");
                    return appcast;
                }
                sawRss = true;
            } else if (name == u"item") {
                item = ItemFields{};
            } else if (item && name == u"enclosure") {
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const QXmlStreamAttribute &attribute : attributes) {
                    if (attribute.name() == u"version" && item->version.isEmpty())
                        item->version = attribute.value().toString();
                    else if (attribute.name() == u"shortVersionString" &&
                             item->shortVersion.isEmpty())
                        item->shortVersion = attribute.value().toString();
                }
            } else if (item && name == u"version") {
                item->version = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (item && name == u"shortVersionString") {
                item->shortVersion = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (item && name == u"releaseNotesLink") {
                item->releaseNotes = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (item && name == u"link") {
                item->link = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (reader.isEndElement() && reader.name() == u"item" && item) {
            if (std::optional<AppcastItem> parsed = toItem(*item))
                appcast.items.push_back(*parsed);
            item.reset();
        }
    }
    if (reader.hasError()) {
        appcast.items.clear();
        appcast.error = reader.errorString();
    } else if (!sawRss) {
        appcast.error = QStringLiteral("not an RSS feed");
    }
    return appcast;
}

} // namespace qorvin::shell
