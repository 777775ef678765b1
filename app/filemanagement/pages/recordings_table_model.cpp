#include "filemanagement/pages/recordings_table_model.h"

#include "filemanagement/pages/overview_format.h"
#include "l10n/s.h"
#include "store/unreadable_text.h"

namespace qorvin {

RecordingsTableModel::RecordingsTableModel(QObject *parent)
    : QAbstractTableModel(parent) {}

void RecordingsTableModel::setRecordings(QList<OverviewRecording> recordings) {
    beginResetModel();
    recordings_ = std::move(recordings);
    endResetModel();
}

void RecordingsTableModel::retranslate() {
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
    if (!recordings_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

int RecordingsTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(recordings_.size());
}

int RecordingsTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RecordingsTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= recordings_.size())
        return {};
    const OverviewRecording &recording = recordings_[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() == size)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (static_cast<Column>(index.column())) {
    case file:
        return recording.file;
    case start:
        return recording.readable() ? localDateTimeText(recording.startMs)
                                    : S().overviewUnreadable(headerProblemText(recording.problem));
    case size:
        return sizeText(recording.size);
    case recorder:
        return recording.readable() ? recorderText(recording.cpuIdLong, recording.cpuId)
                                    : QString();
    case software:
        return recording.softwareVersion;
    case columnCount_:
        break;
    }
    return {};
}

QVariant RecordingsTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (static_cast<Column>(section)) {
    case file:
        return S().overviewColumnFile();
    case start:
        return S().overviewColumnStart();
    case size:
        return S().overviewColumnSize();
    case recorder:
        return S().overviewColumnRecorder();
    case software:
        return S().overviewColumnSoftware();
    case columnCount_:
        break;
    }
    return {};
}

} // namespace qorvin
