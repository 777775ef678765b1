#pragma once

#include "store/export_overview.h"

#include <QChartView>
#include <QPoint>

#include <optional>

class QAreaSeries;
class QCategoryAxis;
class QDateTimeAxis;

namespace qorvin {

// The recordings of an export on a time axis: one band per recorder, one mark per readable
// recording at its start, as long as its payload is large (the largest of a recorder's
// recordings spans most of the usual spacing), and the gaps shaded. Zooms and pans on the time
// axis with the wheel, a drag and the keyboard (+, -, arrows, 0 or Home for everything).
class ExportTimelineChart : public QChartView {
    Q_OBJECT
public:
    explicit ExportTimelineChart(QWidget *parent = nullptr);

    void setOverview(const ExportOverview &overview);
    // The axis format and accessible texts again in the interface language.
    void retranslate();

    // What the chart holds: marks and shaded gaps, over all recorders.
    int markCount() const;
    int shadedGapCount() const;
    // The shown and the whole time range, in milliseconds since the epoch.
    QPair<qint64, qint64> visibleRange() const;
    QPair<qint64, qint64> fullRange() const { return {fullFrom_, fullTo_}; }

    // `factor` > 1 zooms in, around `centreMs` (the middle of the view when absent).
    void zoomBy(double factor, std::optional<qint64> centreMs = std::nullopt);
    // Moves the view by this fraction of its width; positive moves later in time.
    void panBy(double fraction);
    void showAll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setVisibleRange(qint64 from, qint64 to);
    void showRange(qint64 from, qint64 to);
    void relayOutTimeAxis();
    static QString axisFormat(qint64 widthMs);
    void updateAxisFormat();

    QDateTimeAxis *timeAxis_;
    QCategoryAxis *recorderAxis_;
    QList<QAreaSeries *> marks_;
    QList<QAreaSeries *> gaps_;
    qint64 fullFrom_ = 0;
    qint64 fullTo_ = 0;
    int recordingCount_ = 0;
    int gapCount_ = 0;
    std::optional<qint64> firstStartMs_;
    std::optional<qint64> lastStartMs_;
    std::optional<QPoint> dragFrom_;
    QPair<qint64, qint64> dragRange_;
};

} // namespace qorvin
