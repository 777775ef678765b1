#include "core/bounded_output.h"

namespace qorvin {

void BoundedOutput::append(const QByteArray &bytes) {
    QByteArrayView rest(bytes);
    if (head_.size() < keep_) {
        const qsizetype take = std::min(keep_ - head_.size(), rest.size());
        head_ += rest.first(take);
        rest = rest.sliced(take);
    }
    if (rest.isEmpty())
        return;
    tail_ += rest;
    // Trimmed in batches, so a chatty child does not cost a copy per read.
    if (tail_.size() > 2 * keep_) {
        const qsizetype drop = tail_.size() - keep_;
        cut_ += drop;
        tail_.remove(0, drop);
    }
}

QByteArray BoundedOutput::text() const {
    QByteArray tail = tail_;
    qint64 cut = cut_;
    if (tail.size() > keep_) {
        cut += tail.size() - keep_;
        tail.remove(0, tail.size() - keep_);
    }
    if (cut == 0)
        return head_ + tail;
    return head_ + "\n[... " + QByteArray::number(cut) + " bytes of output cut ...]\n" + tail;
}

} // namespace qorvin
