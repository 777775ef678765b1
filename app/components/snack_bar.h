#pragma once

#include <QQueue>
#include <QWidget>

#include <chrono>

class QLabel;
class QTimer;

namespace qorvin {

// Messages at the bottom of the window, one at a time, each for four seconds unless the caller
// asks for another time: errors on the error colour, everything else on the primary colour.
class SnackBarMessenger : public QWidget {
    Q_OBJECT
public:
    explicit SnackBarMessenger(QWidget *parent);

    static constexpr std::chrono::milliseconds kDefaultShownFor{4000};

    void showMessage(const QString &text, bool isError,
                     std::chrono::milliseconds shownFor = kDefaultShownFor);

    // The bar showing the current message; hidden when there is none.
    QLabel *bar() const { return bar_; }
    int queued() const { return int(waiting_.size()); }
    // How long the current message stays.
    std::chrono::milliseconds shownFor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message {
        QString text;
        bool isError;
        std::chrono::milliseconds shownFor;
    };
    void showNext();
    void place();

    QLabel *bar_;
    QTimer *timer_;
    QQueue<Message> waiting_;
};

} // namespace qorvin
