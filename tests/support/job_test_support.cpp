#include "support/job_test_support.h"

#include "core/service_registry.h"
#include "support/test_support.h"

#include <QCoroTask>
#include <QFile>
#include <sys/stat.h>
#include <zip.h>

namespace qorvin::test {

TestRootContext::TestRootContext(const QString &settingsFile)
    : store_(settingsFile)
    , settings_(store_) {}

void TestRootContext::showMessage(const QString &text, bool isError) {
    messages.append(text);
    errors.append(isError);
    shownFor.append(std::chrono::milliseconds::zero());
}

void TestRootContext::showMessageFor(const QString &text, bool isError,
                                     std::chrono::milliseconds time) {
    messages.append(text);
    errors.append(isError);
    shownFor.append(time);
}

TestRootContext *installRegistry(const QString &settingsFile, bool withContext) {
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.reset();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    if (!withContext)
        return nullptr;
    auto &context = registry.registerEager(std::make_unique<TestRootContext>(settingsFile));
    registry.get<NavigatorKey>().attach(&context, &context);
    QCoro::waitFor(context.settings().waitUntilLoaded());
    return &context;
}

StateRecorder::StateRecorder(JobCubit *job) {
    QObject::connect(job, &StateHolderBase::changed, this,
                     [this, job] { states.append(job->state()); });
}

void writeZip(const QString &path, const std::vector<ZipEntry> &entries) {
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        qFatal("cannot create zip %s", qPrintable(path));
    for (const ZipEntry &entry : entries) {
        zip_source_t *source = zip_source_buffer(
            archive, entry.content.constData(), static_cast<zip_uint64_t>(entry.content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source,
                                               ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (index < 0)
            qFatal("cannot add %s: %s", entry.name.constData(), zip_strerror(archive));
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (entry.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    if (zip_close(archive) != 0)
        qFatal("cannot write zip %s", qPrintable(path));
}

QString writeScript(const QString &dir, const QString &name, const QByteArray &body) {
    const QString path = dir + QLatin1Char('/') + name;
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup |
                                    QFile::ExeOther);
    return path;
}

} // namespace qorvin::test
