#pragma once

#include <QLabel>

namespace qorvin {

// An information icon whose explanation a mouse user reads on hover and a keyboard user when
// Tab reaches it; screen readers hear its name and the explanation as its description.
class InfoIcon : public QLabel {
    Q_OBJECT
public:
    InfoIcon(int pixelSize, const QColor &color, QWidget *parent = nullptr);

    void setTexts(const QString &name, const QString &explanation);
    QString explanation() const { return toolTip(); }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showExplanation();
};

} // namespace qorvin
