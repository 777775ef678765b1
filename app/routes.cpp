/*
 * Translates between location strings and routes. matchLocation separates path and query, descends
 * from the outermost route and returns one match per level, or nothing when a segment names no
 * route. Splitting happens on the encoded text and decoding afterwards, value by value, so
 * separators inside a value survive. The two route structs write their arguments into a location
 * with location() and read them back from a match with fromMatch(), so both sides must agree on
 * order and names.
 */
#include "routes.h"

#include <QUrl>

namespace qorvin {

namespace {

QString decode(const QString &encoded) {
    // Only percent escapes are decoded; a "+" stays a "+" and does not become a space.
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

QString encodeQueryValue(const QString &value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

RouteMatch matchOf(RouteId id, const QStringList &encodedSegments, qsizetype count) {
    // Rebuilds the location of one level: from auth, extractorHistory, process with a count of 2
    // comes "/auth/extractorHistory". The segments stay encoded, so the result can be compared
    // with other locations as plain text.
    return RouteMatch{id, u'/' + encodedSegments.mid(0, count).join(u'/'), {}, {}};
}

QList<QPair<QString, QString>> parseQuery(const QString &query) {
    QList<QPair<QString, QString>> parameters;
    if (query.isEmpty())
        return parameters;
    // Splits before decoding: "files=a%26b&dir" gives files with "a&b" and dir with a null string.
    // Only the first "=" separates, so "a=b=c" gives a with "b=c". Repeated names are kept in
    // order.
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            parameters.append({decode(pair), QString()});
        else
            parameters.append({decode(pair.left(equals)), decode(pair.mid(equals + 1))});
    }
    return parameters;
}

// Matches the routes below "/auth/extractorHistory" or "/auth/settings"; false when the
// remaining segments name no route.
bool matchChildren(const QStringList &segments, QList<RouteMatch> &chain) {
    const qsizetype n = segments.size();
    // The caller has already appended the parent's match, so two segments need nothing more. Fewer
    // than two must not be passed, as segments[1] is read next.
    if (n == 2)
        return true;
    if (segments[1] == QStringLiteral("extractorHistory")) {
        if (n == 3 && segments[2] == QStringLiteral("process")) {
            chain.append(matchOf(RouteId::extractorProcess, segments, 3));
            return true;
        }
        // Seven segments are the three fixed ones plus path, date, name and status, in the order
        // that FileDownloaderRoute::fromMatch() reads them.
        if (n == 7 && segments[2] == QStringLiteral("download")) {
            RouteMatch download = matchOf(RouteId::fileDownloader, segments, 7);
            for (qsizetype i = 3; i < 7; ++i) {
                // An empty value makes the whole location unknown; the caller then drops the
                // chain, so the match is appended only after all four have passed.
                if (segments[i].isEmpty())
                    return false;
                download.pathParameters.append(decode(segments[i]));
            }
            chain.append(download);
            return true;
        }
        return false;
    }
    if (segments[1] == QStringLiteral("settings") && n == 3) {
        if (segments[2] == QStringLiteral("privacyPolicy")) {
            chain.append(matchOf(RouteId::privacyPolicy, segments, 3));
            return true;
        }
        if (segments[2] == QStringLiteral("termsAndConditions")) {
            chain.append(matchOf(RouteId::termsAndConditions, segments, 3));
            return true;
        }
    }
    return false;
}

} // namespace

QStringList RouteMatch::queryValues(const QString &name) const {
    QStringList values;
    for (const auto &[key, value] : query) {
        if (key == name)
            values.append(value);
    }
    return values;
}

QString encodeSegment(const QString &value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::optional<QList<RouteMatch>> matchLocation(const QString &location) {
    const qsizetype queryStart = location.indexOf(u'?');
    QString path = queryStart < 0 ? location : location.left(queryStart);
    const QString query = queryStart < 0 ? QString() : location.mid(queryStart + 1);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    // Drops a single trailing slash: "/auth/" matches like "/auth", but "/auth//" keeps an empty
    // second segment and matches nothing. A lone "/" is left as it is.
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    // Splitting an empty string still gives one empty segment, so segments[0] exists even for "/".
    const QStringList segments = path.mid(1).split(u'/');
    const qsizetype n = segments.size();

    QList<RouteMatch> chain;
    if (n == 1 && segments[0] == QStringLiteral("privacy")) {
        chain.append(matchOf(RouteId::publicPrivacyPolicy, segments, 1));
    } else if (n == 1 && segments[0] == QStringLiteral("terms-conditions")) {
        chain.append(matchOf(RouteId::publicTermsAndConditions, segments, 1));
    } else if (segments[0] == QStringLiteral("auth")) {
        // Each level adds its match before the next is examined: "/auth/settings/privacyPolicy"
        // yields auth, settings and privacyPolicy, outermost first. Router::go() relies on this
        // order for its stack.
        chain.append(matchOf(RouteId::auth, segments, 1));
        if (n >= 2) {
            static const QList<QPair<QString, RouteId>> children{
                {QStringLiteral("home"), RouteId::home},
                {QStringLiteral("device"), RouteId::device},
                {QStringLiteral("extractorHistory"), RouteId::extractorHistory},
                {QStringLiteral("help"), RouteId::help},
                {QStringLiteral("settings"), RouteId::settings},
            };
            const auto child = std::find_if(children.begin(), children.end(),
                                            [&](const auto &c) { return c.first == segments[1]; });
            if (child == children.end())
                return std::nullopt;
            const bool hasChildren =
                child->second == RouteId::extractorHistory || child->second == RouteId::settings;
            // Routes without children take exactly two segments, so "/auth/help/x" is unknown
            // rather than shown as help.
            if (!hasChildren && n > 2)
                return std::nullopt;
            chain.append(matchOf(child->second, segments, 2));
            if (hasChildren && !matchChildren(segments, chain))
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Only the innermost match gets the query. The outer locations stay the same when just the
    // query changes, which lets the router keep their pages. Every branch that gets here has
    // appended a match, so last() is valid.
    chain.last().query = parseQuery(query);
    if (!query.isEmpty())
        chain.last().location += u'?' + query;
    return chain;
}

RouteTransition transitionOf(RouteId id) {
    switch (id) {
    case RouteId::extractorHistory:
    case RouteId::fileDownloader:
    case RouteId::extractorProcess:
        return RouteTransition::size;
    // A route not listed above appears without a transition, and routePages therefore makes its
    // texts selectable.
    default:
        return RouteTransition::none;
    }
}

bool hasSideNavigation(RouteId id) {
    switch (id) {
    case RouteId::publicPrivacyPolicy:
    case RouteId::publicTermsAndConditions:
    case RouteId::auth:
        return false;
    // A new route gets the side navigation unless it is listed as public above.
    default:
        return true;
    }
}

QString FileDownloaderRoute::location() const {
    // Encoding turns a "/" inside a value into %2F, so a path such as "/data/x" stays one segment
    // and the count stays at seven. All four values must be non-empty, or matchLocation() rejects
    // the result.
    return QStringLiteral("/auth/extractorHistory/download/") +
           QStringList{encodeSegment(path), encodeSegment(date), encodeSegment(name),
                       encodeSegment(status)}
               .join(u'/');
}

std::optional<FileDownloaderRoute> FileDownloaderRoute::fromMatch(const RouteMatch &match) {
    if (match.id != RouteId::fileDownloader || match.pathParameters.size() != 4)
        return std::nullopt;
    FileDownloaderRoute route;
    route.path = match.pathParameters[0];
    route.date = match.pathParameters[1];
    route.name = match.pathParameters[2];
    route.status = match.pathParameters[3];
    return route;
}

QString ExtractorProcessRoute::location() const {
    // Files "a b" and "c" with dir "/x" give "?files=a%20b&files=c&dir=%2Fx". An empty list of
    // files writes nothing and is read back as no list.
    QStringList query;
    if (files) {
        for (const QString &file : *files)
            query.append(QStringLiteral("files=") + encodeQueryValue(file));
    }
    if (archive)
        query.append(QStringLiteral("archive=") + encodeQueryValue(*archive));
    if (dir)
        query.append(QStringLiteral("dir=") + encodeQueryValue(*dir));
    const QString path = QStringLiteral("/auth/extractorHistory/process");
    return query.isEmpty() ? path : path + u'?' + query.join(u'&');
}

ExtractorProcessRoute ExtractorProcessRoute::fromMatch(const RouteMatch &match) {
    ExtractorProcessRoute route;
    const QStringList files = match.queryValues(QStringLiteral("files"));
    if (!files.isEmpty())
        route.files = files;
    const QStringList archives = match.queryValues(QStringLiteral("archive"));
    // When a name is repeated the first value counts, for archive and dir alike. "archive=" sets
    // an empty string, while a missing name leaves the field unset.
    if (!archives.isEmpty())
        route.archive = archives.first();
    const QStringList dirs = match.queryValues(QStringLiteral("dir"));
    if (!dirs.isEmpty())
        route.dir = dirs.first();
    return route;
}

} // namespace qorvin
