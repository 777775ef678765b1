// The three faces of a command's events: what a terminal, a pipe and a script see.
#include "console/event_renderer.h"
#include "console/exit_codes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <set>

namespace qorvin {
namespace {

using Event = CommandEvent;
using Mode = EventRenderer::Mode;

// A renderer writing into strings, on a clock the test moves.
struct Rendered {
    explicit Rendered(Mode mode, int width = 0) {
        EventRenderer::Options options;
        options.mode = mode;
        options.clock = [this] { return clockMs; };
        options.width = width;
        renderer = std::make_unique<EventRenderer>(outStream, errStream, options);
    }
    void at(qint64 ms, const Event &event) {
        clockMs = ms;
        renderer->render(event);
    }
    QString out;
    QString err;
    QTextStream outStream{&out};
    QTextStream errStream{&err};
    qint64 clockMs = 0;
    std::unique_ptr<EventRenderer> renderer;
};

// The text a terminal shows once it has interpreted the erase and cursor-up sequences the
// renderer writes.
QStringList screen(const QString &written) {
    QStringList lines{QString()};
    qsizetype i = 0;
    while (i < written.size()) {
        if (written.mid(i).startsWith(QStringLiteral("\r\x1b[2K"))) {
            lines.last().clear();
            i += 5;
        } else if (written.mid(i).startsWith(QStringLiteral("\x1b[1A"))) {
            lines.removeLast();
            i += 4;
        } else if (written[i] == u'\n') {
            lines.append(QString());
            ++i;
        } else {
            lines.last() += written[i];
            ++i;
        }
    }
    return lines;
}

void importWithProgress(Rendered &r) {
    const QString label = QStringLiteral("Importing recordings");
    r.at(0, Event::stageStarted(QStringLiteral("import"), label));
    r.at(0, Event::progress(QStringLiteral("import"), label, 0, 2'000'000'000, Event::Unit::bytes));
    r.at(2000, Event::progress(QStringLiteral("import"), label, 500'000'000, 2'000'000'000,
                               Event::Unit::bytes));
    r.at(8000, Event::progress(QStringLiteral("import"), label, 2'000'000'000, 2'000'000'000,
                               Event::Unit::bytes));
    r.at(8000, Event::stageEnded(QStringLiteral("import"), label, Event::StageStatus::done));
    r.at(8000, Event::result(QStringLiteral("Imported into /data/T"),
                             {{QStringLiteral("exportDir"), QStringLiteral("/data/T")}},
                             {QStringLiteral("export: /data/T")}));
}

TEST(EventRenderer, PipedOutputIsOneLinePerStageEdgeWithoutControlSequences) {
    Rendered r(Mode::plain);
    importWithProgress(r);
    EXPECT_EQ(r.out, QStringLiteral("Importing recordings ...\n"
                                    "Importing recordings: done in 8.0 s\n"
                                    "Imported into /data/T in 8.0 s\n"
                                    "export: /data/T\n"));
    EXPECT_FALSE(r.out.contains(u'\r'));
    EXPECT_FALSE(r.out.contains(u'\x1b'));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(EventRenderer, ATerminalShowsRateAndTimeLeftThenTheSummary) {
    Rendered r(Mode::terminal);
    const QString label = QStringLiteral("Importing recordings");
    r.at(0, Event::stageStarted(QStringLiteral("import"), label));
    r.at(0, Event::progress(QStringLiteral("import"), label, 0, 2'000'000'000, Event::Unit::bytes));
    r.at(2000, Event::progress(QStringLiteral("import"), label, 500'000'000, 2'000'000'000,
                               Event::Unit::bytes));
    EXPECT_EQ(screen(r.out).last(),
              QStringLiteral("Importing recordings   25%  500 MB of 2.0 GB  250 MB/s  6.0 s left"));
    r.at(8000, Event::progress(QStringLiteral("import"), label, 2'000'000'000, 2'000'000'000,
                               Event::Unit::bytes));
    EXPECT_EQ(screen(r.out).last(), QStringLiteral("Importing recordings  100%  2.0 GB of 2.0 GB"));
    r.at(8000, Event::stageEnded(QStringLiteral("import"), label, Event::StageStatus::done));
    r.at(8000, Event::result(QStringLiteral("Imported into /data/T"), {}, {}));
    EXPECT_EQ(screen(r.out), (QStringList{QStringLiteral("Importing recordings: done in 8.0 s"),
                                          QStringLiteral("Imported into /data/T in 8.0 s"),
                                          QString()}));
}

TEST(EventRenderer, ATerminalRedrawsAtMostTenTimesASecondButAlwaysShowsTheEnd) {
    Rendered r(Mode::terminal);
    const QString label = QStringLiteral("Copying");
    r.at(0, Event::progress(QStringLiteral("copy"), label, 1, 100, Event::Unit::percent));
    const QString afterFirst = r.out;
    r.at(50, Event::progress(QStringLiteral("copy"), label, 2, 100, Event::Unit::percent));
    EXPECT_EQ(r.out, afterFirst) << "redrawn within 100 ms";
    r.at(60, Event::progress(QStringLiteral("copy"), label, 100, 100, Event::Unit::percent));
    EXPECT_EQ(screen(r.out).last(), QStringLiteral("Copying  100%"));
}

TEST(EventRenderer, SeveralRecordersHaveALineEachAndEndOneByOne) {
    Rendered r(Mode::terminal);
    const QString label = QStringLiteral("Uploading the image");
    const QString upload = QStringLiteral("upload");
    r.at(0, Event::stageStarted(upload, label, QStringLiteral("A1")));
    r.at(0, Event::stageStarted(upload, label, QStringLiteral("B2")));
    r.at(200, Event::progress(upload, label, 10, 40, Event::Unit::steps, QStringLiteral("A1")));
    r.at(400, Event::progress(upload, label, 20, 40, Event::Unit::steps, QStringLiteral("B2")));
    EXPECT_EQ(screen(r.out), (QStringList{QStringLiteral("A1: Uploading the image   25%  step 10 of 40"),
                                          QStringLiteral("B2: Uploading the image   50%  step 20 of 40")}));
    r.at(1500, Event::stageEnded(upload, label, Event::StageStatus::failed, QStringLiteral("A1")));
    r.at(1500, Event::error(QStringLiteral("The recorder refused the upload."), kJobFailed, {}, {},
                            QStringLiteral("A1")));
    EXPECT_EQ(screen(r.out), (QStringList{QStringLiteral("A1: Uploading the image: failed after 1.5 s"),
                                          QStringLiteral("B2: Uploading the image   50%  step 20 of 40")}));
    EXPECT_EQ(r.err, QStringLiteral("A1: The recorder refused the upload.\n"));

    Rendered plain(Mode::plain);
    plain.at(0, Event::stageStarted(upload, label, QStringLiteral("A1")));
    plain.at(0, Event::stageStarted(upload, label, QStringLiteral("B2")));
    plain.at(900, Event::stageEnded(upload, label, Event::StageStatus::done, QStringLiteral("B2")));
    EXPECT_EQ(plain.out, QStringLiteral("A1: Uploading the image ...\n"
                                        "B2: Uploading the image ...\n"
                                        "B2: Uploading the image: done in 0.9 s\n"));
}

TEST(EventRenderer, StoppingErasesTheProgressLinesAndDrawsNoMore) {
    Rendered r(Mode::terminal);
    r.at(0, Event::progress(QStringLiteral("copy"), QStringLiteral("Copying"), 40, 100,
                            Event::Unit::percent));
    r.renderer->stop();
    r.at(5000, Event::progress(QStringLiteral("copy"), QStringLiteral("Copying"), 60, 100,
                               Event::Unit::percent));
    EXPECT_EQ(screen(r.out), QStringList{QString()});
    r.at(5000, Event::stageEnded(QStringLiteral("copy"), QStringLiteral("Copying"),
                                 Event::StageStatus::interrupted));
    EXPECT_EQ(screen(r.out).first(), QStringLiteral("Copying: interrupted after 5.0 s"));
}

TEST(EventRenderer, ALongLineIsCutToTheTerminalsWidth) {
    Rendered r(Mode::terminal, 20);
    r.at(0, Event::progress(QStringLiteral("copy"), QStringLiteral("Copying a great many things"),
                            4, 10, Event::Unit::percent));
    EXPECT_EQ(screen(r.out).last(), QStringLiteral("Copying a great man"));
}

TEST(EventRenderer, JsonIsOneObjectPerLineWithItsEventKey) {
    Rendered r(Mode::json);
    importWithProgress(r);
    r.at(9000, Event::error(QStringLiteral("Not enough disk space."), kJobFailed,
                            {{QStringLiteral("exportDir"), QStringLiteral("/data/T")}}));
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    QList<QJsonObject> events;
    for (const QString &line : lines) {
        QJsonParseError error{};
        events << QJsonDocument::fromJson(line.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }
    EXPECT_EQ(events[0], (QJsonObject{{"event", "stage"}, {"stage", "import"}, {"status", "started"}}));
    EXPECT_EQ(events[2], (QJsonObject{{"event", "progress"},
                                      {"stage", "import"},
                                      {"done", 500'000'000},
                                      {"total", 2'000'000'000},
                                      {"unit", "bytes"}}));
    EXPECT_EQ(events[4], (QJsonObject{{"event", "stage"}, {"stage", "import"}, {"status", "done"}}));
    EXPECT_EQ(events[5], (QJsonObject{{"event", "result"},
                                      {"ok", true},
                                      {"exportDir", "/data/T"},
                                      {"seconds", 8.0}}));
    EXPECT_EQ(events[7], (QJsonObject{{"event", "error"},
                                      {"ok", false},
                                      {"message", "Not enough disk space."},
                                      {"code", 1},
                                      {"exportDir", "/data/T"}}));
    EXPECT_TRUE(r.err.isEmpty()) << "a script reads one stream";
}

TEST(EventRenderer, OutsideTextNeverDrivesTheTerminal) {
    for (const Mode mode : {Mode::terminal, Mode::plain}) {
        Rendered r(mode);
        const QString hostile = QStringLiteral("a\u202Egpj.lmr\x1b[2J");
        r.at(0, Event::stageStarted(QStringLiteral("import"), hostile, hostile));
        r.at(0, Event::result(hostile, {}, {hostile}));
        r.at(0, Event::error(hostile, kJobFailed));
        for (const QString &written : {r.out, r.err}) {
            EXPECT_FALSE(written.contains(QStringLiteral("\x1b[2J")));
            EXPECT_FALSE(written.contains(QChar(0x202E)));
        }
    }
}

TEST(EventRenderer, SizesAndDurationsReadAsPeopleWriteThem) {
    const struct {
        qint64 bytes;
        const char *text;
    } sizes[] = {{0, "0 B"}, {999, "999 B"}, {1000, "1.0 kB"}, {2'600'000, "2.6 MB"},
                 {25'000'000, "25 MB"}, {2'000'000'000, "2.0 GB"}};
    for (const auto &size : sizes)
        EXPECT_EQ(EventRenderer::sizeText(size.bytes), QString::fromUtf8(size.text));
    const struct {
        qint64 ms;
        const char *text;
    } durations[] = {{0, "0.0 s"},         {2140, "2.1 s"},         {42'000, "42 s"},
                     {185'000, "3 min 05 s"}, {3'720'000, "1 h 02 min"}};
    for (const auto &duration : durations)
        EXPECT_EQ(EventRenderer::durationText(duration.ms), QString::fromUtf8(duration.text));
}

TEST(ExitCodes, EachStatusHasOneMeaningThatScriptsCanRelyOn) {
    const std::vector<std::pair<int, const char *>> expected{
        {0, "done"},
        {1, "the operation failed"},
        {2, "wrong usage, or an input that does not exist"},
        {3, "not signed in (qorvin login)"},
        {4, "no recorder found, or it cannot be reached"},
        {5, "the recorder is busy with another program"},
        {78, "a configuration problem"},
        {130, "stopped with Ctrl-C"}};
    ASSERT_EQ(exitCodeTable().size(), expected.size());
    std::set<int> seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(exitCodeTable()[i].code, expected[i].first);
        EXPECT_EQ(exitCodeTable()[i].meaning, QString::fromUtf8(expected[i].second));
        EXPECT_TRUE(seen.insert(exitCodeTable()[i].code).second);
    }
}

} // namespace
} // namespace qorvin
