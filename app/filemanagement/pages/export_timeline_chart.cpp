#include "filemanagement/pages/export_timeline_chart.h"

#include "filemanagement/pages/overview_format.h"
#include "l10n/s.h"
#include "theme.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QKeyEvent>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qorvin {

namespace {

constexpr qint64 kHourMs = 60 * 60 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;
// The shortest view: a few minutes, so a mark never grows wider than the screen can tell.
constexpr qint64 kNarrowestViewMs = 5 * 60 * 1000;
// Of the usual spacing, what the largest recording's mark spans.
constexpr double kMarkShare = 0.9;
constexpr double kZoomStep = 1.25;
constexpr double kPanStep = 0.2;

// The recordings of one band as a row of pulses over the band's floor: the area between the
// two is the marks.
QAreaSeries *pulseSeries(const QList<TimeSpan> &spans, double floor, double top, qint64 from,
                         qint64 to, const QColor &colour, QObject *parent) {
    auto *area = new QAreaSeries(parent);
    auto *upper = new QLineSeries(area);
    auto *lower = new QLineSeries(area);
    QList<QPointF> points;
    points.reserve(spans.size() * 4);
    for (const TimeSpan &span : spans) {
        points << QPointF(span.fromMs, floor) << QPointF(span.fromMs, top)
               << QPointF(span.toMs, top) << QPointF(span.toMs, floor);
    }
    upper->replace(points);
    lower->replace(QList<QPointF>{QPointF(from, floor), QPointF(to, floor)});
    area->setUpperSeries(upper);
    area->setLowerSeries(lower);
    area->setBrush(colour);
    // A one-pixel outline keeps the shortest mark visible.
    area->setPen(QPen(colour, 1));
    return area;
}

// Where each readable recording's mark starts and ends, by recorder.
QList<TimeSpan> markSpans(const ExportOverview &overview, const OverviewRecorder &recorder) {
    QList<const OverviewRecording *> own;
    qint64 largest = 0;
    for (const OverviewRecording &recording : overview.recordings) {
        if (recording.readable() && recording.cpuIdLong == recorder.cpuIdLong) {
            own.append(&recording);
            largest = std::max(largest, recording.payloadSize);
        }
    }
    const qint64 spacing =
        recorder.rhythm.usualSpacingMs > 0 ? recorder.rhythm.usualSpacingMs : kHourMs;
    QList<TimeSpan> spans;
    spans.reserve(own.size());
    for (qsizetype i = 0; i < own.size(); ++i) {
        const qint64 start = own[i]->startMs;
        const double share =
            largest > 0 ? static_cast<double>(own[i]->payloadSize) / static_cast<double>(largest)
                        : 0.0;
        qint64 end = start + static_cast<qint64>(kMarkShare * share * static_cast<double>(spacing));
        // Marks never overlap: the row of pulses must go forward in time.
        if (i + 1 < own.size())
            end = std::min(end, own[i + 1]->startMs);
        spans.append({start, end});
    }
    return spans;
}

} // namespace

ExportTimelineChart::ExportTimelineChart(QWidget *parent)
    : QChartView(new QChart, parent)
    , timeAxis_(new QDateTimeAxis(this))
    , recorderAxis_(new QCategoryAxis(this)) {
    setObjectName(QStringLiteral("ExportTimelineChart"));
    setRenderHint(QPainter::Antialiasing, false);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(220);
    setStyleSheet(QStringLiteral("QChartView:focus { border: %1px solid %2; }")
                      .arg(theme::kFocusRingWidth)
                      .arg(theme::css(theme::focusRing)));
    QChart *chart = this->chart();
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    timeAxis_->setTickCount(6);
    timeAxis_->setLabelsFont(theme::font(theme::TextStyle::bodySmall));
    recorderAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    recorderAxis_->setLabelsFont(theme::font(theme::TextStyle::bodySmall));
    recorderAxis_->setGridLineVisible(false);
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    chart->addAxis(recorderAxis_, Qt::AlignLeft);
    retranslate();
}

void ExportTimelineChart::setOverview(const ExportOverview &overview) {
    QChart *chart = this->chart();
    chart->removeAllSeries();
    marks_.clear();
    gaps_.clear();
    for (const QString &label : recorderAxis_->categoriesLabels())
        recorderAxis_->remove(label);
    recordingCount_ = 0;
    gapCount_ = static_cast<int>(overview.gaps.size());
    firstStartMs_ = overview.firstStartMs;
    lastStartMs_ = overview.lastStartMs;

    QList<QList<TimeSpan>> spansByRecorder;
    fullFrom_ = overview.firstStartMs.value_or(0);
    fullTo_ = fullFrom_;
    for (const OverviewRecorder &recorder : overview.recorders) {
        spansByRecorder.append(markSpans(overview, recorder));
        for (const TimeSpan &span : spansByRecorder.last())
            fullTo_ = std::max(fullTo_, span.toMs);
    }
    const qint64 margin = std::max<qint64>((fullTo_ - fullFrom_) / 50, kHourMs / 2);
    fullFrom_ -= margin;
    fullTo_ += margin;

    QColor gapColour = theme::error;
    gapColour.setAlphaF(0.25f);
    const int bands = static_cast<int>(overview.recorders.size());
    for (int band = 0; band < bands; ++band) {
        const OverviewRecorder &recorder = overview.recorders[band];
        // Gaps first, so the marks draw over their edges.
        auto *gaps =
            pulseSeries(recorder.rhythm.gaps, band, band + 1, fullFrom_, fullTo_, gapColour, chart);
        gaps->setPen(Qt::NoPen);
        auto *marks = pulseSeries(spansByRecorder[band], band + 0.25, band + 0.75, fullFrom_,
                                  fullTo_, theme::primary, chart);
        for (QAreaSeries *series : {gaps, marks}) {
            chart->addSeries(series);
            series->attachAxis(timeAxis_);
            series->attachAxis(recorderAxis_);
        }
        gaps_.append(gaps);
        marks_.append(marks);
        recordingCount_ += static_cast<int>(spansByRecorder[band].size());
        // Labels sit on the middle of the band; the category ends at the band's top.
        recorderAxis_->append(recorder.cpuIdLong, band + 1);
    }
    recorderAxis_->setStartValue(0);
    recorderAxis_->setRange(0, std::max(bands, 1));
    recorderAxis_->setLabelsVisible(bands > 1);
    showAll();
    retranslate();
    relayOutTimeAxis();
}

void ExportTimelineChart::retranslate() {
    setAccessibleName(S().overviewTimelineTitle());
    // The graphics view makes its viewport a Tab stop of its own; it is the same timeline.
    viewport()->setAccessibleName(S().overviewTimelineTitle());
    if (firstStartMs_ && lastStartMs_)
        setAccessibleDescription(S().overviewTimelineDescription(
            S().overviewRecordingCount(recordingCount_), localDateTimeText(*firstStartMs_),
            localDateTimeText(*lastStartMs_), S().overviewGapCount(gapCount_)));
    else
        setAccessibleDescription(S().overviewNoRecordings());
    setToolTip(S().overviewTimelineHelp());
    updateAxisFormat();
}

int ExportTimelineChart::markCount() const {
    int count = 0;
    for (const QAreaSeries *series : marks_)
        count += static_cast<int>(series->upperSeries()->count() / 4);
    return count;
}

int ExportTimelineChart::shadedGapCount() const {
    int count = 0;
    for (const QAreaSeries *series : gaps_)
        count += static_cast<int>(series->upperSeries()->count() / 4);
    return count;
}

QPair<qint64, qint64> ExportTimelineChart::visibleRange() const {
    return {timeAxis_->min().toMSecsSinceEpoch(), timeAxis_->max().toMSecsSinceEpoch()};
}

void ExportTimelineChart::setVisibleRange(qint64 from, qint64 to) {
    const qint64 width =
        std::clamp(to - from, std::min(kNarrowestViewMs, fullTo_ - fullFrom_), fullTo_ - fullFrom_);
    // Kept inside the whole range: nothing lies outside it.
    from = std::clamp(from, fullFrom_, fullTo_ - width);
    showRange(from, from + width);
}

void ExportTimelineChart::zoomBy(double factor, std::optional<qint64> centreMs) {
    const auto [from, to] = visibleRange();
    const qint64 centre = centreMs.value_or(from + (to - from) / 2);
    const double left = static_cast<double>(centre - from) / factor;
    const double right = static_cast<double>(to - centre) / factor;
    setVisibleRange(centre - static_cast<qint64>(std::llround(left)),
                    centre + static_cast<qint64>(std::llround(right)));
}

void ExportTimelineChart::panBy(double fraction) {
    const auto [from, to] = visibleRange();
    const auto shift = static_cast<qint64>(std::llround(fraction * static_cast<double>(to - from)));
    setVisibleRange(from + shift, to + shift);
}

void ExportTimelineChart::showAll() {
    showRange(fullFrom_, fullTo_);
}

void ExportTimelineChart::showRange(qint64 from, qint64 to) {
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    updateAxisFormat();
}

void ExportTimelineChart::relayOutTimeAxis() {
    // Qt Charts ignores range changes of an axis it laid out with no room (as it does before the
    // chart has a size), so the time labels would never appear; a format change lays it out anew.
    timeAxis_->setFormat(QString());
    updateAxisFormat();
}

QString ExportTimelineChart::axisFormat(qint64 widthMs) {
    const QLocale locale;
    return widthMs > 3 * kDayMs ? locale.dateFormat(QLocale::ShortFormat)
                                : locale.dateTimeFormat(QLocale::ShortFormat);
}

void ExportTimelineChart::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    // From no size (hidden, or not yet laid out) to a real one.
    if (event->oldSize().isEmpty() && !event->size().isEmpty())
        relayOutTimeAxis();
}

void ExportTimelineChart::updateAxisFormat() {
    const auto [from, to] = visibleRange();
    timeAxis_->setFormat(axisFormat(to - from));
}

void ExportTimelineChart::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(kZoomStep);
        return;
    case Qt::Key_Minus:
        zoomBy(1 / kZoomStep);
        return;
    case Qt::Key_Left:
        panBy(-kPanStep);
        return;
    case Qt::Key_Right:
        panBy(kPanStep);
        return;
    case Qt::Key_0:
    case Qt::Key_Home:
        showAll();
        return;
    default:
        QChartView::keyPressEvent(event);
    }
}

void ExportTimelineChart::wheelEvent(QWheelEvent *event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0 || marks_.isEmpty()) {
        QChartView::wheelEvent(event);
        return;
    }
    const QPointF value = chart()->mapToValue(event->position(), marks_.first());
    zoomBy(std::pow(kZoomStep, steps), static_cast<qint64>(value.x()));
    event->accept();
}

void ExportTimelineChart::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->position().toPoint();
        dragRange_ = visibleRange();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ExportTimelineChart::mouseMoveEvent(QMouseEvent *event) {
    const double plotWidth = chart()->plotArea().width();
    if (!dragFrom_ || plotWidth <= 0) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    const double dx = event->position().x() - dragFrom_->x();
    const double msPerPixel = static_cast<double>(dragRange_.second - dragRange_.first) / plotWidth;
    const auto shift = static_cast<qint64>(std::llround(-dx * msPerPixel));
    setVisibleRange(dragRange_.first + shift, dragRange_.second + shift);
    event->accept();
}

void ExportTimelineChart::mouseReleaseEvent(QMouseEvent *event) {
    if (dragFrom_ && event->button() == Qt::LeftButton) {
        dragFrom_.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ExportTimelineChart::mouseDoubleClickEvent(QMouseEvent *event) {
    showAll();
    event->accept();
}

} // namespace qorvin
