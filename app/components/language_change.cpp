#include "components/language_change.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace qorvin {

namespace {

class LanguageChangeFilter : public QObject {
public:
    LanguageChangeFilter(QWidget *owner, std::function<void()> apply)
        : QObject(owner)
        , apply_(std::move(apply)) {
        owner->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LanguageChange)
            apply_();
        return false;
    }

private:
    std::function<void()> apply_;
};

} // namespace

void onLanguageChange(QWidget *owner, std::function<void()> apply) {
    apply();
    new LanguageChangeFilter(owner, std::move(apply));
}

void announceLanguageChange() {
    // A widget passes the event on to all its children, so the windows are enough.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &event);
    }
}

} // namespace qorvin
