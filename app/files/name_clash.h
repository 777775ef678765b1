#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace qorvin {

// An import refused before it wrote anything: the export already holds different files under
// some of the incoming names, and those may be the only copies. The export stays as it was, so
// the refusal belongs to the import that asked, not to the export.
class NameClash : public std::runtime_error {
public:
    NameClash(const QString &exportDir, QStringList names)
        : std::runtime_error(textFor(exportDir, names).toStdString())
        , names_(std::move(names)) {}

    // The incoming names whose files differ from the export's.
    const QStringList &names() const { return names_; }

    static QString textFor(const QString &exportDir, const QStringList &names) {
        return QStringLiteral("Refused: ") + exportDir +
               QStringLiteral(" already holds different files of the same name: ") +
               names.join(QStringLiteral(", "));
    }

private:
    QStringList names_;
};

} // namespace qorvin
