#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qorvin {

// What a long command tells while it runs. One renderer draws the same events as a progress
// line on a terminal, as plain lines when the output goes elsewhere, or as one JSON object per
// line (--json).
struct CommandEvent {
    enum class Kind { stage, progress, result, error };
    enum class StageStatus { started, done, failed, interrupted };
    // What `done` and `total` count.
    enum class Unit { bytes, steps, percent };

    Kind kind = Kind::stage;
    // The stage's stable machine name ("import", "analysis", "upload", ...).
    QString stage;
    // The stage's words for a person ("Importing recordings").
    QString label;
    // Which recorder (or other item) the event is about, when a command handles several; empty
    // for a command about one.
    QString subject;
    StageStatus status = StageStatus::started;
    qint64 done = 0;
    qint64 total = 0;
    Unit unit = Unit::percent;
    // error: the sentence for a person. result: what was done, where ("Imported 3 recordings
    // into DIR"); the renderer adds how long it took.
    QString message;
    // error: the exit status the command ends with.
    int code = 0;
    // result (and error): the command's result fields, under their stable keys.
    QJsonObject fields;
    // result (and error): lines for a person and for scripts reading text, below the summary
    // ("export: DIR").
    QStringList lines;

    static CommandEvent stageStarted(QString stage, QString label, QString subject = {});
    static CommandEvent stageEnded(QString stage, QString label, StageStatus status,
                                   QString subject = {});
    static CommandEvent progress(QString stage, QString label, qint64 done, qint64 total,
                                 Unit unit, QString subject = {});
    static CommandEvent result(QString summary, QJsonObject fields, QStringList lines = {},
                               QString subject = {});
    // `fields` and `lines` tell what was done before the failure (the export it left).
    static CommandEvent error(QString message, int code, QJsonObject fields = {},
                              QStringList lines = {}, QString subject = {});
};

// The machine name of a stage status ("started", "done", "failed", "interrupted").
QString stageStatusName(CommandEvent::StageStatus status);

} // namespace qorvin
