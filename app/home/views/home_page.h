#pragma once

#include <QWidget>

class QLabel;

namespace qorvin {

// The landing page: the logo and the tagline.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);

    QLabel *tagline() const { return tagline_; }

private:
    QLabel *tagline_;
};

} // namespace qorvin
