#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace qorvin {

class Router;

// One dropped item: its path and its name.
struct DroppedFile {
    QString path;
    QString name;
};

// The drop area for recordings and ZIP archives dragged from the file manager.
class DragDropWidget : public QWidget {
    Q_OBJECT
public:
    explicit DragDropWidget(Router &router, QWidget *parent = nullptr);

    // Size limit for one dropped file, in bytes.
    static constexpr qint64 maxFileSize = 10'000'000'000;

    bool isDragging() const { return isDragging_; }
    // A smaller picture and narrower spacing, for a page that must fit a small screen.
    void setCompact(bool compact);
    QFrame *dropZone() const { return zone_; }

    // Checks the dropped items in order (format, then size) and opens the extraction screen on
    // them, or tells what is wrong.
    void handleDrop(const QList<DroppedFile> &files);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool dragging);

    Router &router_;
    QFrame *zone_;
    QVBoxLayout *column_;
    QVBoxLayout *zoneColumn_;
    QLabel *icon_;
    bool isDragging_ = false;
};

} // namespace qorvin
