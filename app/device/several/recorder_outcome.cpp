/*
 * Turns the outcomes of an action into text: a one-line summary for a person and a CSV table that
 * can be written to a file. Both take the outcomes in the order given and leave them unchanged.
 * Saving builds the whole table in memory first, with each field quoted on its way into its row,
 * and only then replaces the target file.
 */
#include "device/several/recorder_outcome.h"

#include <QSaveFile>
#include <QStringList>

namespace qorvin {

namespace {

QString doneWord(RecorderAction action) {
    switch (action) {
    case RecorderAction::update:
        return QStringLiteral("updated");
    case RecorderAction::syncClock:
        return QStringLiteral("had their clock set");
    case RecorderAction::registration:
        return QStringLiteral("registered");
    case RecorderAction::reset:
        return QStringLiteral("reset");
    }
    // Only a value outside the enumerators gets here.
    return {};
}

QByteArray csvField(const QString &text) {
    QByteArray field = text.toUtf8();
    if (field.contains(',') || field.contains('"') || field.contains('\n') ||
        field.contains('\r')) {
        // Inner quotes are doubled before the outer ones are added; the other way round would
        // double the outer ones too. The text a"b comes out as "a""b".
        field.replace("\"", "\"\"");
        field = '"' + field + '"';
    }
    return field;
}

} // namespace

QString resultWord(RecorderOutcome::Result result) {
    switch (result) {
    case RecorderOutcome::Result::done:
        return QStringLiteral("done");
    case RecorderOutcome::Result::busy:
        return QStringLiteral("busy");
    case RecorderOutcome::Result::failed:
        break;
    }
    return QStringLiteral("failed");
}

QString summaryText(RecorderAction action, const QList<RecorderOutcome> &outcomes) {
    qsizetype done = 0;
    QStringList failures;
    for (const RecorderOutcome &outcome : outcomes) {
        if (outcome.succeeded()) {
            ++done;
            continue;
        }
        const QString name = outcome.cpuID.isEmpty() ? outcome.port : outcome.cpuID;
        failures << name + QStringLiteral(": ") + outcome.reason;
    }
    QString text =
        QStringLiteral("%1 of %2 %3").arg(done).arg(outcomes.size()).arg(doneWord(action));
    for (const QString &failure : failures)
        text += QStringLiteral("; ") + failure;
    return text;
}

QByteArray outcomesCsv(const QList<RecorderOutcome> &outcomes) {
    QByteArray csv = "cpu id,port,version before,version after,clock set at,registration,"
                     "device id,result,reason\r\n";
    for (const RecorderOutcome &o : outcomes) {
        // These nine fields must stay in the order of the header row above, since nothing else
        // ties a value to its column.
        const QStringList fields{
            o.cpuID,        o.port,     o.versionBefore,      o.versionAfter, o.clockSetAt,
            o.registration, o.deviceId, resultWord(o.result), o.reason};
        QByteArrayList row;
        for (const QString &field : fields)
            row << csvField(field);
        csv += row.join(',') + "\r\n";
    }
    return csv;
}

QString saveOutcomesCsv(const QString &path, const QList<RecorderOutcome> &outcomes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray csv = outcomesCsv(outcomes);
    // A short write returns before commit, and QSaveFile then discards its temporary file, so the
    // target changes only when every byte was written.
    if (file.write(csv) != csv.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace qorvin
