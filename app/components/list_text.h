#pragma once

#include "store/processing_state.h"

#include <QWidget>

class QLabel;

namespace qorvin {

// An export's title; in the error state with a second line asking to try again.
class ListText : public QWidget {
    Q_OBJECT
public:
    ListText(QString text, ProcessingState status, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return title_; }
    // Absent unless the status is the error state.
    QLabel *errorLabel() const { return error_; }

private:
    QLabel *title_;
    QLabel *error_ = nullptr;
};

} // namespace qorvin
