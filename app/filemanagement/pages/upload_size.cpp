#include "filemanagement/pages/upload_size.h"

#include <QLocale>

namespace qorvin {

QString uploadSizeNumber(qint64 bytes) {
    return QLocale().toString(double(bytes) / 1024.0 / 1024.0 / 1000.0, 'f', 2);
}

QString withLocaleDecimalPoint(QString text) {
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace qorvin
