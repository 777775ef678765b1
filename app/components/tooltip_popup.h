#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;

namespace qorvin {

// Opens and closes a TooltipPopup; owned by the caller.
class TooltipController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isShowing() const { return showing_; }
    void show();
    void hide();

Q_SIGNALS:
    void showingChanged(bool showing);

private:
    bool showing_ = false;
};

// An anchored pop-up for error details: a zero-size anchor where it is placed, and, when its
// controller opens it, a panel with an arrow above the anchor over a lightly dimmed window.
// A tap on the panel, on its close icon, or beside it closes it.
class TooltipPopup : public QWidget {
    Q_OBJECT
public:
    TooltipPopup(QString title, QString message, TooltipController *controller,
                 QWidget *parent = nullptr);
    ~TooltipPopup() override;

    // The overlay while open; null while closed.
    QWidget *overlay() const { return overlay_; }
    QFrame *panel() const { return panel_; }

private:
    void open();
    void close();

    QString title_;
    QString message_;
    QPointer<TooltipController> controller_;
    QPointer<QWidget> overlay_;
    QFrame *panel_ = nullptr;
};

} // namespace qorvin
