#pragma once

#include "store/export_overview.h"

#include <QAbstractTableModel>

namespace qorvin {

// The overview's recordings as rows, the same ones the timeline marks, for the table that
// assistive technology reads: file, start, size, recorder, software version.
class RecordingsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { file, start, size, recorder, software, columnCount_ };

    explicit RecordingsTableModel(QObject *parent = nullptr);

    void setRecordings(QList<OverviewRecording> recordings);
    // The headers and dates again in the interface language.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<OverviewRecording> recordings_;
};

} // namespace qorvin
