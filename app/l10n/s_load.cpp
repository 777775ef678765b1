#include "l10n/message_lookup.h"
#include "l10n/s.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

namespace qorvin {

namespace {

// The locale's string table is shipped and must decode as a JSON object; nothing looks texts
// up in it.
void readStringTable(const QString &localeName) {
    const QString path =
        QDir(catalogueDirectory())
            .filePath(QStringLiteral("strings/") + QString(localeName).replace(u'_', u'-') +
                      QStringLiteral(".json"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LocaleLoadError(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw LocaleLoadError(QStringLiteral("Cannot decode %1: %2")
                                  .arg(path, error.error != QJsonParseError::NoError
                                                 ? error.errorString()
                                                 : QStringLiteral("not a JSON object"))
                                  .toStdString());
}

} // namespace

QCoro::Task<S> S::load(AppLocale locale) {
    const QString name = locale.name();
    co_await initializeMessages(name);
    readStringTable(name);
    // Dates and numbers follow the interface language too.
    QLocale::setDefault(QLocale(name));
    setCurrentMessageLocale(name);
    co_return S{};
}

S S::of(const QObject *) {
    return S{};
}

} // namespace qorvin
