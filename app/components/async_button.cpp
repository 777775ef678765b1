#include "components/async_button.h"

#include "app_logger.h"
#include "components/circular_progress_indicator.h"
#include "components/literal_text.h"
#include "material_icons.h"
#include "theme.h"

#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <exception>

namespace qorvin {

namespace {

constexpr int kIndicatorDiameter = 15;
constexpr qreal kIndicatorStroke = 2.0;

QString styleName(AsyncButtonStyle style) {
    switch (style) {
    case AsyncButtonStyle::primary:
        return QStringLiteral("primary");
    case AsyncButtonStyle::normal:
        return QStringLiteral("normal");
    case AsyncButtonStyle::small:
        return QStringLiteral("small");
    }
    return QStringLiteral("primary");
}

QColor iconColour(AsyncButtonStyle style) {
    return style == AsyncButtonStyle::primary ? theme::secondary : theme::primary;
}

} // namespace

AsyncButton::AsyncButton(Options options, QWidget *parent)
    : QPushButton(escapeMnemonics(options.text), parent)
    , style_(options.style)
    , indicator_(new CircularProgressIndicator(kIndicatorDiameter, kIndicatorStroke, theme::primary,
                                               this)) {
    setObjectName(QStringLiteral("AsyncButton"));
    setProperty("asyncStyle", styleName(style_));
    setCursor(Qt::PointingHandCursor);
    if (!options.icon.isEmpty()) {
        setIcon(material_icons::icon(options.icon, iconColour(style_), 18));
        setIconSize(QSize(18, 18));
    }
    setSizePolicy(options.shrink ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    indicator_->hide();
    setOnPressed(std::move(options.onPressed));
    connect(this, &QPushButton::clicked, this, [this] { press(); });
}

void AsyncButton::setText(const QString &text) {
    setButtonText(this, text);
}

void AsyncButton::setOnPressed(Action action) {
    onPressed_ = std::move(action);
    setEnabled(bool(onPressed_));
}

QCoro::Task<> AsyncButton::press() {
    if (busy_ || !onPressed_ || !isVisible())
        co_return;
    QPointer<AsyncButton> self(this);
    setBusy(true);
    // The action is copied so it lives as long as this run, whatever happens to the button.
    const Action action = onPressed_;
    try {
        co_await action();
    } catch (const std::exception &error) {
        AppLogger::instance().debug(QString::fromUtf8(error.what()));
    } catch (...) {
        AppLogger::instance().debug(QStringLiteral("Unknown error in a button action"));
    }
    if (self)
        self->setBusy(false);
}

void AsyncButton::setBusy(bool busy) {
    busy_ = busy;
    indicator_->setVisible(busy);
    update();
}

void AsyncButton::paintEvent(QPaintEvent *event) {
    if (!busy_) {
        QPushButton::paintEvent(event);
        return;
    }
    // Busy: the content keeps its place but is not drawn, the button shows at half opacity.
    QStylePainter painter(this);
    painter.setOpacity(0.5);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void AsyncButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    QRect frame = indicator_->rect();
    frame.moveCenter(rect().center());
    indicator_->move(frame.topLeft());
}

} // namespace qorvin
