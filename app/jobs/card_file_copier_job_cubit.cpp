#include "jobs/card_file_copier_job_cubit.h"

#include "app_logger.h"
#include "files/lmr_metadata_extractor.h"
#include "jobs/util/job_context.h"
#include "jobs/util/sd_cards.h"
#include "l10n/s.h"

#include <QCoroTimer>
#include <QPointer>

namespace qorvin {

namespace {

constexpr int kRsyncOutOfSpace = 12;

// The context noted at the start is still the mounted one.
bool stillMounted(RootContext *noted) {
    return noted && currentRootContext() == noted;
}

// Identifies the recorder from the first copied recording; a header that cannot be read, or no
// recording at all, fails the job with the reason.
JobState finishCopied(const QString &stagingDir, RootContext *noted) {
    try {
        const LmrMetadata metadata = extractMetadata(stagingDir);
        AppLogger &log = AppLogger::instance();
        log.debug(QStringLiteral("=== CPU ID Long: ") + metadata.cpuIdLong);
        log.debug(QStringLiteral("=== CPU ID: ") + metadata.cpuId);
        log.debug(QStringLiteral("=== Dir: ") + stagingDir);
    } catch (const std::exception &error) {
        return JobState::failed(QString::fromUtf8(error.what()));
    }
    return stillMounted(noted) ? JobState::completed(stagingDir) : JobState::failed();
}

} // namespace

CardFileCopierJobCubit::CardFileCopierJobCubit(SdCardInfo cardInfo, QObject *parent,
                                               std::shared_ptr<SdCardPlatform> platform)
    : JobCubit(parent)
    , cardInfo_(std::move(cardInfo))
    , platform_(std::move(platform)) {}

QCoro::Task<QString> CardFileCopierJobCubit::failureText(RsyncResponse response) {
    if (response.exitCode == kRsyncOutOfSpace)
        co_return S().fileCopyingNotEnoughSpaceError();
    // A card pulled out makes rsync fail like any other read error; what it moved so far waits
    // in the staging list, which is where the user finds it again.
    QCoro::Task<bool> checking = isCardStillInserted(cardInfo_, platform_);
    if (co_await checking)
        co_return S().fileCopyingGenericError();
    if (getCardRecordings(response.outputDir).isEmpty())
        co_return S().fileCopyingCardRemovedNothingCopied();
    co_return S().fileCopyingCardRemoved(S().stagingTitle());
}

QCoro::Task<> CardFileCopierJobCubit::run() {
    QPointer<CardFileCopierJobCubit> self(this);
    ended_ = false;
    stagingDirectory_.reset();
    emit(JobState::running(0));
    co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    if (!self)
        co_return;

    RootContext *noted = currentRootContext();
    const auto onProgress = [self](int percentage) {
        if (self && !self->ended_)
            self->emit(JobState::running(percentage));
    };
    QCoro::Task<RsyncResponse> copying = copyQorvinFilesToLocalStorage(cardInfo_, onProgress);
    const RsyncResponse response = co_await copying;
    if (!self)
        co_return;
    if (!response.outputDir.isEmpty())
        stagingDirectory_ = response.outputDir;

    JobState last;
    std::optional<QString> message;
    if (response.startError) {
        // The copy never started (no staging folder): the reason is all the user can act on.
        last = JobState::failed(response.startError);
        if (stillMounted(noted))
            message = response.startError;
    } else if (!response.isSuccess) {
        if (stillMounted(noted)) {
            QCoro::Task<QString> explaining = failureText(response);
            message = co_await explaining;
            if (!self)
                co_return;
        }
        last = JobState::failed(message);
    } else {
        last = finishCopied(response.outputDir, noted);
    }
    ended_ = true;
    emit(std::move(last));
    if (message && stillMounted(noted))
        noted->showMessage(*message, false);
}

} // namespace qorvin
