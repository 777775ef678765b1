#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace qorvin {

// Our own word when a web page cannot be loaded, in place of the engine's English error page:
// an icon, a message in the interface language, "Retry" and, when the caller can give up,
// "Cancel". Nothing on it moves while it waits for the user.
class LoadFailurePanel : public QWidget {
    Q_OBJECT
public:
    // `message` gives the text in the current language. Without `onCancel` there is no Cancel.
    LoadFailurePanel(std::function<QString()> message, std::function<void()> onRetry,
                     std::function<void()> onCancel = {}, QWidget *parent = nullptr);

    QLabel *message() const { return message_; }
    QPushButton *retryButton() const { return retry_; }
    // Null when the panel was made without a way to cancel.
    QPushButton *cancelButton() const { return cancel_; }

    // Shows the panel and moves the focus to Retry when it was inside `area` (or nowhere), so
    // a keyboard or screen-reader user lands on the way out.
    void showFor(QWidget *area);

private:
    QLabel *message_;
    QPushButton *retry_;
    QPushButton *cancel_ = nullptr;
};

} // namespace qorvin
