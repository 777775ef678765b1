#include "filemanagement/pages/overview_format.h"

#include "l10n/s.h"

#include <QLocale>

namespace qorvin {

QString localDateTimeText(qint64 msSinceEpoch) {
    return localDateTimeText(QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC));
}

QString localDateTimeText(const QDateTime &moment) {
    const QDateTime local = moment.toLocalTime();
    const QLocale locale;
    return locale.toString(local, locale.dateTimeFormat(QLocale::ShortFormat)) + u' ' +
           local.timeZoneAbbreviation();
}

QString sizeText(qint64 bytes) {
    return QLocale().formattedDataSize(bytes);
}

QString countText(qint64 count) {
    return QLocale().toString(count);
}

QString recorderText(const QString &cpuIdLong, const QString &cpuId) {
    bool isNumber = false;
    const qulonglong shortForm = cpuId.toULongLong(&isNumber);
    return QStringLiteral("%1 (%2)").arg(cpuIdLong,
                                         isNumber ? QLocale().toString(shortForm) : cpuId);
}

QString gapText(const OverviewGap &gap, bool nameRecorder) {
    const QLocale locale;
    const QDateTime from = gap.from().toLocalTime();
    const QDateTime to = gap.to().toLocalTime();
    QString text;
    if (from.date() == to.date()) {
        const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
        text = S().overviewGapSameDay(locale.toString(from.time(), timeFormat),
                                      locale.toString(to.time(), timeFormat),
                                      locale.toString(from.date(), QLocale::ShortFormat));
    } else {
        const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
        text =
            S().overviewGapAcrossDays(locale.toString(from, format), locale.toString(to, format));
    }
    return nameRecorder ? S().overviewGapOfRecorder(text, gap.cpuIdLong) : text;
}

} // namespace qorvin
