// ZIP extraction on arbitrary archives: whatever the names inside, only regular files appear,
// and only directly in the export directory.
#include "files/file_system_error.h"
#include "jobs/util/zip_extraction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void checkOnlyFlatRegularFiles(const QString &sandbox, const QString &exportDir) {
    const QStringList top = QDir(sandbox).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
    for (const QString &name : top) {
        if (name != u"archive.zip" && name != u"export")
            __builtin_trap(); // something landed beside the export directory
    }
    QDirIterator it(exportDir,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink() || !info.isFile())
            __builtin_trap(); // a link or folder was written
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QTemporaryDir sandbox;
    const QString archive = sandbox.filePath(QStringLiteral("archive.zip"));
    const QString exportDir = sandbox.filePath(QStringLiteral("export"));
    QDir().mkpath(exportDir);
    {
        QFile file(archive);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    // As an import unpacks: the entries' and the archive's digests from one reading.
    std::map<QString, qorvin::FileDigest> digests;
    std::optional<qorvin::FileDigest> archiveDigest;
    try {
        qorvin::extractTopLevelEntries(archive, exportDir, &digests, &archiveDigest);
    } catch (const qorvin::FileSystemError &) {
    }
    checkOnlyFlatRegularFiles(sandbox.path(), exportDir);

    const QByteArray name(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (qorvin::isTopLevelEntryName(name) && (name.contains('/') || name.contains('\\') ||
                                              name == "." || name == ".." || name.isEmpty()))
        __builtin_trap();
    return 0;
}
