#pragma once

#include <QLabel>

namespace qorvin {

// A one-line label that keeps its full text and shows it cut with an ellipsis when narrow.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return full_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QString full_;
};

} // namespace qorvin
