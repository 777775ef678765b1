#pragma once

#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;

namespace qorvin {

// Messages at the bottom of the window, one at a time, each for four seconds: errors on the
// error colour, everything else on the primary colour.
class SnackBarMessenger : public QWidget {
    Q_OBJECT
public:
    explicit SnackBarMessenger(QWidget *parent);

    void showMessage(const QString &text, bool isError);

    // The bar showing the current message; hidden when there is none.
    QLabel *bar() const { return bar_; }
    int queued() const { return int(waiting_.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message {
        QString text;
        bool isError;
    };
    void showNext();
    void place();

    QLabel *bar_;
    QTimer *timer_;
    QQueue<Message> waiting_;
};

} // namespace qorvin
