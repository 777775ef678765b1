#pragma once

#include <QCoroTask>
#include <QDialog>

#include <optional>

class QFrame;

namespace qorvin {

class AsyncButton;

// A modal dialog with a title, any content, and confirm and cancel buttons. It covers its
// parent's window; a tap beside the panel, Escape or Cancel dismiss it.
class ConfirmationDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmationDialog(QString title, QWidget *content, QString confirmText, QString cancelText,
                       QWidget *parent = nullptr);

    // Shows a dialog and completes with true when the user confirms, and with no value when
    // the dialog is cancelled or dismissed in any other way.
    static QCoro::Task<std::optional<bool>> show(QWidget *parent, QString title, QWidget *content,
                                                 QString confirmText, QString cancelText);

    AsyncButton *confirmButton() const { return confirm_; }
    AsyncButton *cancelButton() const { return cancel_; }
    QFrame *panel() const { return panel_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFrame *panel_;
    AsyncButton *confirm_;
    AsyncButton *cancel_;
};

} // namespace qorvin
