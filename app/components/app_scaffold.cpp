#include "components/app_scaffold.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qorvin {

namespace {
constexpr int kBarHeight = 50;
constexpr int kBodySpace = 10;
} // namespace

AppScaffold::AppScaffold(QString title, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , title_(new QLabel(std::move(title)))
    , child_(child) {
    setObjectName(QStringLiteral("AppScaffold"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("AppBar"));
    bar->setFixedHeight(kBarHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 16, 0);
    title_->setObjectName(QStringLiteral("AppBarTitle"));
    barLayout->addWidget(title_);
    layout->addWidget(bar);

    auto *body = new QVBoxLayout();
    body->setContentsMargins(0, kBodySpace, 0, kBodySpace);
    body->addWidget(child_);
    layout->addLayout(body, 1);
}

void AppScaffold::setTitle(const QString &title) {
    title_->setText(title);
}

QString AppScaffold::title() const {
    return title_->text();
}

} // namespace qorvin
