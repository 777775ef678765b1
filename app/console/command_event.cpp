#include "console/command_event.h"

namespace qorvin {

CommandEvent CommandEvent::stageStarted(QString stage, QString label, QString subject) {
    return stageEnded(std::move(stage), std::move(label), StageStatus::started, std::move(subject));
}

CommandEvent CommandEvent::stageEnded(QString stage, QString label, StageStatus status,
                                      QString subject) {
    CommandEvent event;
    event.kind = Kind::stage;
    event.stage = std::move(stage);
    event.label = std::move(label);
    event.status = status;
    event.subject = std::move(subject);
    return event;
}

CommandEvent CommandEvent::progress(QString stage, QString label, qint64 done, qint64 total,
                                    Unit unit, QString subject) {
    CommandEvent event;
    event.kind = Kind::progress;
    event.stage = std::move(stage);
    event.label = std::move(label);
    event.done = done;
    event.total = total;
    event.unit = unit;
    event.subject = std::move(subject);
    return event;
}

CommandEvent CommandEvent::result(QString summary, QJsonObject fields, QStringList lines,
                                  QString subject) {
    CommandEvent event;
    event.kind = Kind::result;
    event.message = std::move(summary);
    event.fields = std::move(fields);
    event.lines = std::move(lines);
    event.subject = std::move(subject);
    return event;
}

CommandEvent CommandEvent::error(QString message, int code, QJsonObject fields, QStringList lines,
                                 QString subject) {
    CommandEvent event;
    event.kind = Kind::error;
    event.message = std::move(message);
    event.code = code;
    event.fields = std::move(fields);
    event.lines = std::move(lines);
    event.subject = std::move(subject);
    return event;
}

QString stageStatusName(CommandEvent::StageStatus status) {
    switch (status) {
    case CommandEvent::StageStatus::started:
        return QStringLiteral("started");
    case CommandEvent::StageStatus::done:
        return QStringLiteral("done");
    case CommandEvent::StageStatus::failed:
        return QStringLiteral("failed");
    case CommandEvent::StageStatus::interrupted:
        break;
    }
    return QStringLiteral("interrupted");
}

} // namespace qorvin
