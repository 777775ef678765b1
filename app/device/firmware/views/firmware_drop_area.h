#pragma once

#include <QFrame>
#include <QList>
#include <QUrl>

#include <functional>

#include <QCoroTask>

class QLabel;

namespace qorvin {

class AsyncButton;

// The dashed box a firmware file is dropped on. It tells whether a file is being dragged over
// it and hands each drop, as the list of dropped files, to its handler. Its button chooses the
// file with the file chooser instead, for the keyboard and assistive technology.
class FirmwareDropArea : public QFrame {
    Q_OBJECT
public:
    explicit FirmwareDropArea(QWidget *parent = nullptr);

    bool isDragging() const { return isDragging_; }
    void setOnDrop(std::function<void(const QList<QUrl> &)> onDrop) { onDrop_ = std::move(onDrop); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDragging(bool dragging);
    QCoro::Task<> chooseFile();

    bool isDragging_ = false;
    QLabel *title_;
    QLabel *hint_;
    AsyncButton *choose_;
    std::function<void(const QList<QUrl> &)> onDrop_;
};

} // namespace qorvin
