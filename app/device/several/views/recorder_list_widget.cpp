/*
 * Shows the attached recorders as a column of cards with check boxes and runs an action on the
 * checked ones. A refresh finds the ports, reads them and rebuilds the cards; a button click
 * passes through a file choice or a confirmation where one is needed, then hands the checked ports
 * to the runner. The runner's signals carry positions in that list of ports, and running_ maps
 * them back to cards, so the cards must not be rebuilt during an action; busy_ makes a refresh
 * drop its result then. The outcomes of the last action are kept for the summary, for a change of
 * language and for the report.
 */
#include "device/several/views/recorder_list_widget.h"

#include "components/confirmation_dialog.h"
#include "components/file_dialog_setup.h"
#include "components/language_change.h"
#include "device/models/battery_model.h"
#include "device/views/page_messages.h"
#include "l10n/s.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace qorvin {

namespace {

QString chooseImageFile(QWidget *parent) {
    QFileDialog dialog(parent, S().deviceSeveralUpdate(), QString(),
                       S().deviceFirmwareChooseFile() + QStringLiteral(" (*.bin)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(&dialog);
    // Cancelling gives an empty path, which chooseAndRun takes as a request to do nothing.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString chooseReportFile(QWidget *parent) {
    QFileDialog dialog(parent, S().deviceSeveralSaveReport(), QStringLiteral("recorders.csv"),
                       QStringLiteral("CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without an ending: "ward" is saved as "ward.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    prepareFileDialog(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QCoro::Task<bool> confirmResetDialog(QWidget *parent) {
    auto *content = new QLabel(S().deviceManageResetSubtitle());
    content->setWordWrap(true);
    const std::optional<bool> confirmed = co_await ConfirmationDialog::show(
        rootWindow(parent), S().deviceManageResetTitle(), content, S().deviceManageResetConfirm(),
        S().deviceManageResetCancel());
    // A dialog that closes without an answer counts as a refusal, so a reset needs an explicit
    // yes.
    co_return confirmed.value_or(false);
}

} // namespace

// The runner is built from the member options_, because the parameter has been moved from by then.
// This needs options_ to be declared ahead of several_, since members are initialised in the order
// of their declaration.
RecorderListWidget::RecorderListWidget(Options options, QWidget *parent)
    : QWidget(parent)
    , options_(std::move(options))
    , several_(options_.several)
    , title_(new QLabel)
    , selectAll_(new QCheckBox)
    , cardColumn_(new QVBoxLayout)
    , update_(new QPushButton)
    , clock_(new QPushButton)
    , register_(new QPushButton)
    , reset_(new QPushButton)
    , report_(new QPushButton)
    , summary_(new QLabel) {
    setObjectName(QStringLiteral("RecorderListWidget"));
    // After these three checks each chooser is set, which is why chooseAndRun and saveReport call
    // them without testing. A caller can pass its own to avoid the dialogs.
    if (!options_.chooseImage)
        options_.chooseImage = chooseImageFile;
    if (!options_.chooseReport)
        options_.chooseReport = chooseReportFile;
    if (!options_.confirmReset)
        options_.confirmReset = confirmResetDialog;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    header->addWidget(title_, 1);
    header->addWidget(selectAll_);
    column->addLayout(header);
    cardColumn_->setSpacing(8);
    column->addLayout(cardColumn_);

    // Wraps on a narrow window (1366 wide less the side navigation) instead of widening it.
    auto *actions = new QHBoxLayout;
    for (QPushButton *button : {update_, clock_, register_, reset_, report_})
        actions->addWidget(button);
    actions->addStretch(1);
    column->addLayout(actions);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->hide();
    column->addWidget(summary_);

    // Without a registrar each registration would end as failed, so the button is not offered.
    register_->setVisible(static_cast<bool>(options_.registrar));
    // There are no outcomes to save yet; setBusy enables the button once an action has left some.
    report_->setEnabled(false);
    // A partly checked "Select all" is shown, never chosen: a click clears a full selection and
    // completes any other (the box's own next state would pass through "partly").
    connect(selectAll_, &QCheckBox::clicked, this, [this] {
        // With two of three cards checked, a click checks all three and the next click clears
        // them. The clicked signal comes only from the user, so the state that updateSelection
        // sets on this box does not lead back here.
        const bool allSelected = std::all_of(cards_.begin(), cards_.end(), [](const Card &card) {
            return card.select->isChecked();
        });
        for (Card &card : cards_)
            card.select->setChecked(!allSelected);
        // Needed even though each changed card calls it too: the click has already moved this
        // box's own state, and with no cards nothing else would put it right.
        updateSelection();
    });
    // The returned task is not kept; the coroutine starts at once and runs on by itself.
    connect(update_, &QPushButton::clicked, this, [this] { chooseAndRun(RecorderAction::update); });
    connect(clock_, &QPushButton::clicked, this,
            [this] { chooseAndRun(RecorderAction::syncClock); });
    connect(register_, &QPushButton::clicked, this,
            [this] { chooseAndRun(RecorderAction::registration); });
    connect(reset_, &QPushButton::clicked, this, [this] { chooseAndRun(RecorderAction::reset); });
    connect(report_, &QPushButton::clicked, this, &RecorderListWidget::saveReport);

    connect(&several_, &SeveralRecorders::stageStarted, this,
            [this](int index, const QString &stage) {
                if (Card *card = runningCard(index))
                    card->status->setText(S().deviceSeveralWorking(stage));
            });
    connect(&several_, &SeveralRecorders::progressed, this,
            [this](int index, qint64 done, qint64 total) {
                Card *card = runningCard(index);
                // A total of zero would divide by zero below, so such a report is ignored.
                if (!card || total <= 0)
                    return;
                QProgressBar *bar = card->progress;
                bar->setVisible(true);
                // Multiplies before dividing, since whole-number division the other way round
                // would stay at 0 until the end. 512 of 2048 bytes gives 25.
                bar->setValue(static_cast<int>(done * 100 / total));
            });
    connect(&several_, &SeveralRecorders::recorderEnded, this,
            [this](int index, const RecorderOutcome &outcome) {
                Card *running = runningCard(index);
                if (!running)
                    return;
                Card &card = *running;
                card.progress->setVisible(false);
                // Other actions leave this field empty, so a registration learned earlier stays on
                // the card. It must be stored before describe() runs below, which reads it.
                if (!outcome.registration.isEmpty())
                    card.registration = outcome.registration;
                card.status->setText(outcome.result == RecorderOutcome::Result::done
                                         ? S().deviceSeveralDone()
                                     : outcome.result == RecorderOutcome::Result::busy
                                         ? S().deviceSeveralBusy()
                                         : S().deviceSeveralFailed(outcome.reason));
                card.text->setText(describe(card));
            });
    retranslate();
    onLanguageChange(this, [this] { retranslate(); });
}

// Maps a position in the running action's ports to its card. With cards 0 and 2 checked, running_
// is [0, 2] and index 1 gives card 2. Gives null for an unknown position, as after the action when
// running_ is empty. The pointer goes into cards_, so it must not be kept across a rebuild.
RecorderListWidget::Card *RecorderListWidget::runningCard(int index) {
    const int card = running_.value(index, -1);
    return card >= 0 && card < cards_.size() ? &cards_[card] : nullptr;
}

// For an index outside the list, value() hands back a default Card, so this and the two accessors
// below never read past the end.
QCheckBox *RecorderListWidget::selectBox(int index) const {
    return cards_.value(index).select;
}

QLabel *RecorderListWidget::cardText(int index) const {
    return cards_.value(index).text;
}

QLabel *RecorderListWidget::cardStatus(int index) const {
    return cards_.value(index).status;
}

namespace {
// One count for the whole process, not one per widget: a refresh can outlive its widget and must
// still be able to count itself down.
int &refreshCount() {
    static int count = 0;
    return count;
}
} // namespace

int RecorderListWidget::refreshesInFlight() {
    return refreshCount();
}

QCoro::Task<> RecorderListWidget::refresh() {
    QPointer<RecorderListWidget> self(this);
    ++refreshCount();
    // Runs on every way out, early returns and exceptions included, so the count cannot stay too
    // high.
    const auto ended = qScopeGuard([] { --refreshCount(); });
    // Port and access are copied before the first wait, because options_ goes away with the widget
    // while the reading may still be under way.
    const std::shared_ptr<RecorderPort> port = options_.port;
    const RecorderAccess access = options_.several.access;
    const QStringList ports = co_await findRecorderPorts(port);
    if (ports.size() < 2) {
        // One recorder is the page's own cards' business: it is not read a second time.
        if (self && !busy_)
            rebuildCards({});
        co_return;
    }
    QCoro::Task<QList<RecorderReading>> reading = readRecorders(ports, access);
    const QList<RecorderReading> readings = co_await reading;
    // An action may have started during the reading, and its running_ holds positions in the
    // present cards. The new readings are then dropped, not kept for later.
    if (!self || busy_)
        co_return;
    rebuildCards(readings);
}

void RecorderListWidget::rebuildCards(const QList<RecorderReading> &readings) {
    // Deleting the frame also deletes the box, labels and bar inside it, which are its children,
    // and takes it out of the column.
    for (Card &card : cards_)
        delete card.frame;
    cards_.clear();
    // A recorder that could not be read still gets a card, with its port as the name and the
    // problem as its text.
    for (const RecorderReading &reading : readings) {
        // Gone between discovery and reading.
        if (reading.state.isDisconnected())
            continue;
        Card card;
        card.reading = reading;
        auto *frame = new QFrame;
        frame->setFrameShape(QFrame::StyledPanel);
        card.frame = frame;
        auto *row = new QHBoxLayout(card.frame);
        card.select = new QCheckBox;
        // Each rebuild starts with everything checked; an earlier selection, status and
        // registration are not carried over.
        card.select->setChecked(true);
        card.text = new QLabel;
        card.text->setWordWrap(true);
        card.text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        card.status = new QLabel;
        card.status->setWordWrap(true);
        card.progress = new QProgressBar;
        card.progress->setRange(0, 100);
        card.progress->setVisible(false);
        auto *details = new QVBoxLayout;
        details->addWidget(card.text);
        details->addWidget(card.progress);
        details->addWidget(card.status);
        row->addWidget(card.select, 0, Qt::AlignTop);
        row->addLayout(details, 1);
        // Connected after the box was checked above, so building a card does not trigger a
        // selection update while the list is incomplete.
        connect(card.select, &QCheckBox::toggled, this, [this] { updateSelection(); });
        cardColumn_->addWidget(card.frame);
        cards_ << card;
    }
    // Fills in the texts the new cards still lack. The signal comes last, so a listener finds the
    // list complete; its count leaves out recorders that have gone.
    retranslate();
    updateSelection();
    Q_EMIT recordersChanged(static_cast<int>(cards_.size()));
}

QString RecorderListWidget::describe(const Card &card) const {
    const device_state::Connected *connected = card.reading.state.connected();
    QStringList lines;
    if (!connected) {
        lines << S().deviceSeveralPort() + QStringLiteral(": ") + card.reading.port;
        lines << card.reading.problem;
        return lines.join(u'\n');
    }
    lines << S().deviceCpuID() + QStringLiteral(": ") + connected->cpuID;
    lines << getBatteryPercentage(this, connected->voltage) + QStringLiteral(" · ") +
                 S().deviceCurrentVersion() + QStringLiteral(": ") + connected->currentVersion +
                 QStringLiteral(" · ") + S().devicePreviousVersion() + QStringLiteral(": ") +
                 connected->previousVersion;
    // These are the exact words runOne stores in the outcome, not display text. Changing them
    // there without changing them here would make this line vanish from the card.
    if (card.registration == u"registered" || card.registration == u"already registered")
        lines << S().deviceRegistered();
    lines << S().deviceSeveralPort() + QStringLiteral(": ") + card.reading.port;
    return lines.join(u'\n');
}

void RecorderListWidget::retranslate() {
    title_->setText(S().deviceSeveralTitle(QString::number(cards_.size())));
    selectAll_->setText(S().deviceSeveralSelectAll());
    update_->setText(S().deviceSeveralUpdate());
    clock_->setText(S().deviceManageTimeButton());
    register_->setText(S().deviceRegister());
    reset_->setText(S().deviceManageResetTitle());
    report_->setText(S().deviceSeveralSaveReport());
    for (Card &card : cards_) {
        const device_state::Connected *connected = card.reading.state.connected();
        const QString name = connected ? connected->cpuID : card.reading.port;
        card.select->setText(name);
        card.select->setAccessibleName(S().deviceSeveralSelect(name));
        card.text->setText(describe(card));
    }
    // Rebuilt from the stored outcomes, so the summary follows a change of language, though
    // reasons within it stay in the words they were recorded in.
    if (!outcomes_.isEmpty())
        summary_->setText(localSummary(lastAction_));
}

void RecorderListWidget::updateSelection() {
    int selected = 0;
    for (const Card &card : cards_)
        selected += card.select->isChecked() ? 1 : 0;
    // Zero is tested first: with no cards, selected and size are both 0, and the box should be
    // clear, not checked.
    selectAll_->setCheckState(selected == 0               ? Qt::Unchecked
                              : selected == cards_.size() ? Qt::Checked
                                                          : Qt::PartiallyChecked);
    // Passing the present value changes no state, but it applies the enabled state to boxes that
    // were just rebuilt.
    setBusy(busy_);
    // setBusy enables the actions by the selection; nothing selected leaves them off.
    for (QPushButton *button : {update_, clock_, register_, reset_})
        button->setEnabled(!busy_ && selected > 0);
}

// Does not touch the four action buttons. They depend on the selection too, so run() follows each
// call with updateSelection().
void RecorderListWidget::setBusy(bool busy) {
    busy_ = busy;
    selectAll_->setEnabled(!busy);
    for (Card &card : cards_)
        card.select->setEnabled(!busy);
    report_->setEnabled(!busy && !outcomes_.isEmpty());
}

// Follows the pattern of summaryText but in the user's language. A busy recorder gets the
// translated wording, while other failures keep the reason from the outcome.
QString RecorderListWidget::localSummary(RecorderAction action) const {
    int done = 0;
    QStringList failures;
    for (const RecorderOutcome &outcome : outcomes_) {
        if (outcome.succeeded()) {
            ++done;
            continue;
        }
        const QString name = outcome.cpuID.isEmpty() ? outcome.port : outcome.cpuID;
        failures << name + QStringLiteral(": ") +
                        (outcome.result == RecorderOutcome::Result::busy ? S().deviceSeveralBusy()
                                                                         : outcome.reason);
    }
    const int total = static_cast<int>(outcomes_.size());
    QString text;
    switch (action) {
    case RecorderAction::update:
        text = S().deviceSeveralSummaryUpdate(done, total);
        break;
    case RecorderAction::syncClock:
        text = S().deviceSeveralSummaryClock(done, total);
        break;
    case RecorderAction::registration:
        text = S().deviceSeveralSummaryRegister(done, total);
        break;
    case RecorderAction::reset:
        text = S().deviceSeveralSummaryReset(done, total);
        break;
    }
    for (const QString &failure : failures)
        text += QStringLiteral("; ") + failure;
    return text;
}

QCoro::Task<> RecorderListWidget::chooseAndRun(RecorderAction action) {
    QPointer<RecorderListWidget> self(this);
    QString image;
    if (action == RecorderAction::update) {
        image = options_.chooseImage(this);
        if (image.isEmpty())
            co_return;
    }
    if (action == RecorderAction::reset) {
        // Copied into the frame because options_ disappears with the widget, which may happen
        // while the question is open.
        const auto confirm = options_.confirmReset;
        QCoro::Task<bool> asking = confirm(this);
        const bool confirmed = co_await asking;
        // The widget is tested as well as the answer, since run() below is a member and needs it
        // alive.
        if (!self || !confirmed)
            co_return;
    }
    QCoro::Task<> running = run(action, image);
    co_await running;
}

QCoro::Task<> RecorderListWidget::run(RecorderAction action, QString image) {
    QPointer<RecorderListWidget> self(this);
    // Tested after the dialogs, because another action may have started while one was open. The
    // later action is then dropped without a message.
    if (busy_)
        co_return;
    QStringList ports;
    // Filled in step with ports, so the same position means the same recorder in both. It must be
    // complete before several_.run, whose first signals arrive during that call.
    running_.clear();
    for (int i = 0; i < cards_.size(); ++i) {
        if (!cards_[i].select->isChecked())
            continue;
        ports << cards_[i].reading.port;
        running_ << i;
        cards_[i].status->clear();
    }
    if (ports.isEmpty())
        co_return;
    // Set before the runner starts, so a refresh that finishes from here on leaves the cards
    // alone.
    setBusy(true);
    updateSelection();
    summary_->hide();
    QCoro::Task<QList<RecorderOutcome>> running =
        several_.run(action, ports, image, options_.registrar);
    const QList<RecorderOutcome> outcomes = co_await running;
    if (!self)
        co_return;
    running_.clear();
    // Stored before setBusy(false), which enables the report button only when there are outcomes.
    outcomes_ = outcomes;
    lastAction_ = action;
    setBusy(false);
    updateSelection();
    summary_->setText(localSummary(action));
    summary_->show();
    // Sent last, so a listener finds the summary, the buttons and the outcomes already settled.
    Q_EMIT actionEnded();
}

void RecorderListWidget::saveReport() {
    const QString path = options_.chooseReport(this);
    if (path.isEmpty())
        return;
    // Covers the last finished action only, since each run replaces outcomes_.
    const QString problem = saveOutcomesCsv(path, outcomes_);
    if (problem.isEmpty())
        showPageMessage(S().deviceSeveralReportSaved(), false);
    else
        showPageMessage(S().deviceSeveralReportError(problem), true);
}

} // namespace qorvin
