#include "filemanagement/pages/upload_size.h"

namespace qorvin {

QString uploadSizeNumber(qint64 bytes) {
    return QString::number(double(bytes) / 1024.0 / 1024.0 / 1000.0, 'f', 2);
}

} // namespace qorvin
