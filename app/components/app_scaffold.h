#pragma once

#include <QWidget>

class QLabel;

namespace qorvin {

// The common page frame: a 50-pixel top bar with the title, the page body below it.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    AppScaffold(QString title, QWidget *child, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QWidget *child() const { return child_; }

private:
    QLabel *title_;
    QWidget *child_;
};

} // namespace qorvin
