#pragma once

#include <QCoroTask>
#include <QPushButton>

#include <functional>

namespace qorvin {

class CircularProgressIndicator;

enum class AsyncButtonStyle { primary, normal, small };

// A button that runs an asynchronous action and shows that it is busy meanwhile. A tap while
// busy is ignored, so one button never runs its action twice at the same time. A failing
// action is logged at debug level and leaves the button usable.
class AsyncButton : public QPushButton {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    struct Options {
        QString text;
        // Material icon name shown before the label; empty for none.
        QString icon;
        AsyncButtonStyle style = AsyncButtonStyle::primary;
        // True: as wide as the content; false: takes the full width it is given.
        bool shrink = false;
        // Absent: the button is disabled.
        Action onPressed;
    };

    explicit AsyncButton(Options options, QWidget *parent = nullptr);

    // Sets the label exactly as given: a "&" in a catalogue text is no shortcut marker.
    // (Hides QAbstractButton::setText, which would read it as one.)
    void setText(const QString &text);

    bool isBusy() const { return busy_; }
    AsyncButtonStyle buttonStyle() const { return style_; }
    void setOnPressed(Action action);

    // Runs the action as a tap does; ignored while busy or when the button is not shown.
    QCoro::Task<> press();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setBusy(bool busy);

    AsyncButtonStyle style_;
    Action onPressed_;
    bool busy_ = false;
    CircularProgressIndicator *indicator_;
};

} // namespace qorvin
