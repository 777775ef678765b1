#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace qorvin {

// One entry of a navigation panel: a Tab stop that a click, Space or Return activates
// (clicked()), that marks whether its page is the current one, and that reports its label,
// its role and that mark to assistive technology. The label is drawn as given, never read as
// a shortcut marker.
class NavigationButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape {
        // Icon in an indicator above the label; the indicator marks the current page.
        stacked,
        // Icon before the label; the whole button marks the current page.
        inline_,
    };

    NavigationButton(const QPixmap &icon, Shape shape, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return label_; }
    // Marks this entry as the current page's (checked and selected for assistive technology).
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    Shape shape() const { return shape_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Activation navigates; only the current location decides the mark.
    void nextCheckState() override {}

private:
    QPixmap icon_;
    Shape shape_;
    QString label_;
};

} // namespace qorvin
