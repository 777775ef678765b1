#include "console/event_renderer.h"

#include "utils/terminal_text.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>

namespace qorvin {

namespace {

// Erase the whole line, move one line up.
constexpr auto kEraseLine = "\r\x1b[2K";
constexpr auto kLineUp = "\x1b[1A";

qint64 processClock() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

QString withSubject(const QString &subject, const QString &text) {
    return subject.isEmpty() ? text : escapeField(subject) + QStringLiteral(": ") + text;
}

QString unitName(CommandEvent::Unit unit) {
    switch (unit) {
    case CommandEvent::Unit::bytes:
        return QStringLiteral("bytes");
    case CommandEvent::Unit::steps:
        return QStringLiteral("steps");
    case CommandEvent::Unit::percent:
        break;
    }
    return QStringLiteral("percent");
}

QString endWord(CommandEvent::StageStatus status) {
    switch (status) {
    case CommandEvent::StageStatus::started:
    case CommandEvent::StageStatus::done:
        return QStringLiteral("done in");
    case CommandEvent::StageStatus::failed:
        return QStringLiteral("failed after");
    case CommandEvent::StageStatus::interrupted:
        break;
    }
    return QStringLiteral("interrupted after");
}

} // namespace

EventRenderer::EventRenderer(QTextStream &out, QTextStream &err, Options options)
    : out_(out)
    , err_(err)
    , options_(std::move(options)) {
    startedMs_ = now();
}

EventRenderer::Mode EventRenderer::modeFor(bool json, bool outputIsTerminal) {
    if (json)
        return Mode::json;
    return outputIsTerminal ? Mode::terminal : Mode::plain;
}

qint64 EventRenderer::now() const {
    return options_.clock ? options_.clock() : processClock();
}

QString EventRenderer::sizeText(qint64 bytes) {
    if (bytes < 1000)
        return QStringLiteral("%1 B").arg(bytes);
    static const char *const units[] = {"kB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = -1;
    while (value >= 1000 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', value < 10 ? 1 : 0).arg(
        QLatin1String(units[unit]));
}

QString EventRenderer::durationText(qint64 ms) {
    if (ms < 10000)
        return QStringLiteral("%1 s").arg(double(ms) / 1000, 0, 'f', 1);
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

void EventRenderer::render(const CommandEvent &event) {
    if (options_.mode == Mode::json) {
        renderJson(event);
        return;
    }
    switch (event.kind) {
    case CommandEvent::Kind::stage:
        renderStage(event);
        break;
    case CommandEvent::Kind::progress:
        renderProgress(event);
        break;
    case CommandEvent::Kind::result:
        renderResult(event);
        break;
    case CommandEvent::Kind::error:
        renderError(event);
        break;
    }
}

void EventRenderer::renderJson(const CommandEvent &event) {
    QJsonObject json;
    switch (event.kind) {
    case CommandEvent::Kind::stage:
        json = {{QStringLiteral("event"), QStringLiteral("stage")},
                {QStringLiteral("stage"), event.stage},
                {QStringLiteral("status"), stageStatusName(event.status)}};
        break;
    case CommandEvent::Kind::progress:
        json = {{QStringLiteral("event"), QStringLiteral("progress")},
                {QStringLiteral("stage"), event.stage},
                {QStringLiteral("done"), event.done},
                {QStringLiteral("total"), event.total},
                {QStringLiteral("unit"), unitName(event.unit)}};
        break;
    case CommandEvent::Kind::result:
        json = event.fields;
        json.insert(QStringLiteral("event"), QStringLiteral("result"));
        json.insert(QStringLiteral("ok"), true);
        json.insert(QStringLiteral("seconds"), double(now() - startedMs_) / 1000);
        break;
    case CommandEvent::Kind::error:
        json = event.fields;
        json.insert(QStringLiteral("event"), QStringLiteral("error"));
        json.insert(QStringLiteral("ok"), false);
        json.insert(QStringLiteral("message"), event.message);
        json.insert(QStringLiteral("code"), event.code);
        break;
    }
    if (!event.subject.isEmpty())
        json.insert(QStringLiteral("subject"), event.subject);
    out_ << QJsonDocument(json).toJson(QJsonDocument::Compact) << '\n';
    out_.flush();
}

EventRenderer::Line &EventRenderer::lineFor(const QString &subject) {
    const auto found = std::find_if(lines_.begin(), lines_.end(),
                                    [&](const Line &line) { return line.subject == subject; });
    if (found != lines_.end())
        return *found;
    lines_.push_back(Line{subject, {}, {}, now()});
    return lines_.back();
}

void EventRenderer::renderStage(const CommandEvent &event) {
    const QString label = escapeMessage(event.label);
    if (event.status == CommandEvent::StageStatus::started) {
        Line &line = lineFor(event.subject);
        line.stage = event.stage;
        line.startedMs = now();
        line.firstDone = -1;
        line.text = withSubject(event.subject, label);
        if (options_.mode == Mode::plain || stopped_)
            printPermanent(out_, withSubject(event.subject, label + QStringLiteral(" ...")));
        else
            draw();
        return;
    }
    qint64 startedMs = startedMs_;
    const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const Line &line) {
        return line.subject == event.subject && line.stage == event.stage;
    });
    if (found != lines_.end()) {
        startedMs = found->startedMs;
        erase();
        lines_.erase(found);
    }
    printPermanent(out_, withSubject(event.subject, label + QStringLiteral(": ") +
                                                        endWord(event.status) + u' ' +
                                                        durationText(now() - startedMs)));
    draw();
}

QString EventRenderer::progressText(Line &line, const CommandEvent &event, qint64 time) const {
    const qint64 total = std::max<qint64>(event.total, 0);
    const qint64 done = std::clamp<qint64>(event.done, 0, total);
    if (line.firstDone < 0) {
        line.firstDone = done;
        line.firstDoneMs = time;
    }
    QString text = withSubject(event.subject, escapeMessage(event.label));
    if (total == 0)
        return text;
    const int percent = int(done * 100 / total);
    text += QStringLiteral("  %1%").arg(percent, 3);
    if (event.unit == CommandEvent::Unit::bytes)
        text += QStringLiteral("  %1 of %2").arg(sizeText(done), sizeText(total));
    else if (event.unit == CommandEvent::Unit::steps)
        text += QStringLiteral("  step %1 of %2").arg(done).arg(total);
    // The rate from the first report on, once there is a second to go by.
    const qint64 elapsed = time - line.firstDoneMs;
    const qint64 gained = done - line.firstDone;
    if (elapsed >= 1000 && gained > 0 && done < total) {
        const double perSecond = double(gained) * 1000 / double(elapsed);
        if (event.unit == CommandEvent::Unit::bytes)
            text += QStringLiteral("  %1/s").arg(sizeText(qint64(perSecond)));
        const qint64 leftMs = qint64(double(total - done) * 1000 / perSecond);
        text += QStringLiteral("  %1 left").arg(durationText(leftMs));
    }
    return text;
}

void EventRenderer::renderProgress(const CommandEvent &event) {
    if (options_.mode != Mode::terminal || stopped_)
        return;
    Line &line = lineFor(event.subject);
    if (line.stage != event.stage) {
        line.stage = event.stage;
        line.startedMs = now();
        line.firstDone = -1;
    }
    const qint64 time = now();
    line.text = progressText(line, event, time);
    const bool finished = event.total > 0 && event.done >= event.total;
    if (!finished && lastDrawMs_ >= 0 && time - lastDrawMs_ < options_.redrawIntervalMs)
        return;
    draw();
}

void EventRenderer::renderResult(const CommandEvent &event) {
    if (!event.message.isEmpty())
        printPermanent(out_, withSubject(event.subject, escapeMessage(event.message)) +
                                 QStringLiteral(" in ") + durationText(now() - startedMs_));
    for (const QString &line : event.lines)
        printPermanent(out_, escapeMessage(line));
}

void EventRenderer::renderError(const CommandEvent &event) {
    for (const QString &line : event.lines)
        printPermanent(out_, escapeMessage(line));
    printPermanent(err_, withSubject(event.subject, escapeMessage(event.message.trimmed())));
}

void EventRenderer::printPermanent(QTextStream &stream, const QString &text) {
    const bool inPlace = options_.mode == Mode::terminal && !stopped_ && drawnLines_ > 0;
    if (inPlace)
        erase();
    stream << text << '\n';
    stream.flush();
    if (inPlace)
        draw();
}

void EventRenderer::erase() {
    if (drawnLines_ == 0)
        return;
    out_ << kEraseLine;
    for (int i = 1; i < drawnLines_; ++i)
        out_ << kLineUp << kEraseLine;
    out_.flush();
    drawnLines_ = 0;
}

void EventRenderer::draw() {
    if (options_.mode != Mode::terminal || stopped_)
        return;
    erase();
    QStringList texts;
    for (const Line &line : lines_)
        texts << fitted(line.text);
    if (texts.isEmpty())
        return;
    out_ << texts.join(u'\n');
    out_.flush();
    drawnLines_ = int(texts.size());
    lastDrawMs_ = now();
}

QString EventRenderer::fitted(const QString &text) const {
    // One column short of the width: a line that fills the last column wraps on some terminals,
    // and the cursor would no longer be where the erasing expects it.
    if (options_.width <= 1 || text.size() < options_.width)
        return text;
    return text.left(options_.width - 1);
}

void EventRenderer::stop() {
    if (options_.mode == Mode::terminal)
        erase();
    stopped_ = true;
}

} // namespace qorvin
