#pragma once

#include <QList>
#include <QString>

namespace qorvin {

// What is done to each selected recorder.
enum class RecorderAction { update, syncClock, registration, reset };

// How one recorder of a several-recorder action ended, and what it was before and after: one
// row of the session's record.
struct RecorderOutcome {
    enum class Result {
        done,
        failed,
        // Another program (or another operation of this one) had the recorder: nothing was sent.
        busy,
    };
    QString port;
    // Empty when the recorder could not be read.
    QString cpuID;
    // The version in slot 0 before the action and after it (the same when the action does not
    // change it; empty when it could not be read).
    QString versionBefore;
    QString versionAfter;
    // When its clock was set (local time with its offset from UTC), empty when it was not.
    QString clockSetAt;
    // "registered", "already registered", or empty when not asked.
    QString registration;
    QString deviceId;
    Result result = Result::failed;
    // Why it failed; empty when it was done.
    QString reason;

    bool succeeded() const { return result == Result::done; }
    bool operator==(const RecorderOutcome &) const = default;
};

// "done", "failed" or "busy": the record's and the command line's word for a result.
QString resultWord(RecorderOutcome::Result result);

// One line for the end of an action: "3 of 4 updated; 3000000099: <reason>", each failure named
// by its CPU id (its port when it has none) with its reason.
QString summaryText(RecorderAction action, const QList<RecorderOutcome> &outcomes);

// The outcomes as CSV (RFC 4180, CRLF line ends, a header row): cpu id, port, version before,
// version after, clock set at, registration, device id, result, reason.
QByteArray outcomesCsv(const QList<RecorderOutcome> &outcomes);

// Writes outcomesCsv to `path` whole or not at all (a file already there stays as it was when
// writing fails). Returns the system's reason on failure, an empty text on success.
QString saveOutcomesCsv(const QString &path, const QList<RecorderOutcome> &outcomes);

} // namespace qorvin
