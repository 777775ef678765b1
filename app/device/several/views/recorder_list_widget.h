#pragma once

#include "device/several/recorder_reading.h"
#include "device/several/several_recorders.h"
#include "platform/recorder_port.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace qorvin {

// The device page's list of every attached recorder, shown while more than one is attached: a
// card per recorder (CPU id, battery, versions, registration, port) with a check box, "Select
// all", and for the selected ones a firmware update (one image), the clock, the registration and
// a reset, each run side by side with its own progress and result, a summary that names every
// failure by CPU id, and the session's record saved as CSV.
class RecorderListWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<RecorderPort> port = systemRecorderPort();
        SeveralRecordersOptions several;
        // Whether the signed-in user may register recorders, and how; absent: no Register.
        RegisterRecorder registrar;
        // Asks for the firmware image (empty: cancelled) and for the report's file.
        std::function<QString(QWidget *)> chooseImage;
        std::function<QString(QWidget *)> chooseReport;
        // Asks before a reset; true to go on.
        std::function<QCoro::Task<bool>(QWidget *)> confirmReset;
    };

    explicit RecorderListWidget(Options options, QWidget *parent = nullptr);

    // Looks for every recorder and, when there are two or more, reads them; the list shows them
    // when it completes (and is empty with one recorder or none).
    QCoro::Task<> refresh();
    // Readings of the list still waiting for their child processes, across every list: they
    // run on after their list has gone and need the event loop to end.
    static int refreshesInFlight();
    // Runs `action` on the selected recorders (an update with `image`); completes at its end.
    QCoro::Task<> run(RecorderAction action, QString image = {});

    int recorderCount() const { return static_cast<int>(cards_.size()); }
    QCheckBox *selectAll() const { return selectAll_; }
    QCheckBox *selectBox(int index) const;
    QLabel *cardText(int index) const;
    QLabel *cardStatus(int index) const;
    QPushButton *updateButton() const { return update_; }
    QPushButton *clockButton() const { return clock_; }
    QPushButton *registerButton() const { return register_; }
    QPushButton *resetButton() const { return reset_; }
    QPushButton *reportButton() const { return report_; }
    QLabel *summary() const { return summary_; }
    const QList<RecorderOutcome> &outcomes() const { return outcomes_; }

signals:
    // The number of attached recorders changed (the page shows the list only for two or more).
    void recordersChanged(int count);
    void actionEnded();

private:
    struct Card {
        RecorderReading reading;
        QWidget *frame = nullptr;
        QCheckBox *select = nullptr;
        QLabel *text = nullptr;
        QLabel *status = nullptr;
        QProgressBar *progress = nullptr;
        QString registration;
    };

    // The card of the recorder at `index` among those the running action was given.
    Card *runningCard(int index);
    void rebuildCards(const QList<RecorderReading> &readings);
    void retranslate();
    void updateSelection();
    void setBusy(bool busy);
    QString describe(const Card &card) const;
    QString localSummary(RecorderAction action) const;
    QCoro::Task<> chooseAndRun(RecorderAction action);
    void saveReport();

    Options options_;
    SeveralRecorders several_;
    QList<Card> cards_;
    // The cards the running action works on, by their place in its list.
    QList<int> running_;
    QList<RecorderOutcome> outcomes_;
    RecorderAction lastAction_ = RecorderAction::syncClock;
    bool busy_ = false;
    QLabel *title_;
    QCheckBox *selectAll_;
    QVBoxLayout *cardColumn_;
    QPushButton *update_;
    QPushButton *clock_;
    QPushButton *register_;
    QPushButton *reset_;
    QPushButton *report_;
    QLabel *summary_;
};

} // namespace qorvin
