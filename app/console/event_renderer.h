#pragma once

#include "console/command_event.h"

#include <QTextStream>

#include <functional>
#include <vector>

namespace qorvin {

// Draws a command's events in one of three faces:
// - terminal: one progress line per subject, redrawn in place (stage, percentage, done of
//   total, rate, time left); a permanent line as each stage ends, and a summary at the end;
// - plain (output is not a terminal): one line per stage as it starts and as it ends, no
//   carriage returns, no escape sequences;
// - json: one object per line with an "event" key (stage, progress, result, error).
// Results go to the output stream; errors to the error stream, except in JSON, where every
// event is on the output stream so that a script reads one stream.
class EventRenderer {
public:
    enum class Mode { terminal, plain, json };
    struct Options {
        Mode mode = Mode::plain;
        // Milliseconds on a steady clock; absent: the process's own.
        std::function<qint64()> clock;
        // The terminal's columns; progress lines are cut to fit (0: never cut).
        int width = 0;
        // The least time between two redraws of the progress lines; a stage reaching its
        // total is always drawn.
        qint64 redrawIntervalMs = 100;
    };

    EventRenderer(QTextStream &out, QTextStream &err, Options options);

    void render(const CommandEvent &event);
    // Erases the progress lines; nothing is drawn in place afterwards (Ctrl-C).
    void stop();
    Mode mode() const { return options_.mode; }

    // The face for a command: JSON when asked for, in place when standard output is a terminal.
    static Mode modeFor(bool json, bool outputIsTerminal);

    // "2.6 MB", "512 B": decimal units, as file managers and rsync count.
    static QString sizeText(qint64 bytes);
    // "12 s", "3 min 05 s", "1 h 02 min".
    static QString durationText(qint64 ms);

private:
    struct Line {
        QString subject;
        QString stage;
        QString text;
        qint64 startedMs = 0;
        qint64 firstDone = -1;
        qint64 firstDoneMs = 0;
    };

    void renderJson(const CommandEvent &event);
    void renderStage(const CommandEvent &event);
    void renderProgress(const CommandEvent &event);
    void renderResult(const CommandEvent &event);
    void renderError(const CommandEvent &event);
    // A line that stays, above the progress lines.
    void printPermanent(QTextStream &stream, const QString &text);
    void erase();
    void draw();
    Line &lineFor(const QString &subject);
    QString progressText(Line &line, const CommandEvent &event, qint64 now) const;
    QString fitted(const QString &text) const;
    qint64 now() const;

    QTextStream &out_;
    QTextStream &err_;
    Options options_;
    qint64 startedMs_ = 0;
    qint64 lastDrawMs_ = -1;
    int drawnLines_ = 0;
    bool stopped_ = false;
    std::vector<Line> lines_;
};

} // namespace qorvin
