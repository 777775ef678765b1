#pragma once

#include <QByteArray>

namespace qorvin {

// What is kept of a child's output stream: the first and the last `keep` bytes, with the size
// of what was cut between them. Bounded however much the child writes.
class BoundedOutput {
public:
    explicit BoundedOutput(qsizetype keep)
        : keep_(keep) {}

    void append(const QByteArray &bytes);
    // The kept bytes; when something was cut, a line between head and tail says how much.
    QByteArray text() const;
    qint64 cutBytes() const { return cut_; }

private:
    qsizetype keep_;
    QByteArray head_;
    QByteArray tail_;
    qint64 cut_ = 0;
};

} // namespace qorvin
