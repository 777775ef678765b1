#pragma once

#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "jobs/job_cubit.h"
#include "settings/settings_cubit.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

namespace qorvin::test {

// A root context over a preference store in its own file, installed through a fresh
// registry's navigator key. Messages are recorded.
class TestRootContext : public QObject, public RootContext {
public:
    explicit TestRootContext(const QString &settingsFile);
    SettingsCubit &settings() override { return settings_; }
    void showMessage(const QString &text, bool isError) override;
    void showMessageFor(const QString &text, bool isError,
                        std::chrono::milliseconds shownFor) override;
    QStringList messages;
    // Whether each message was shown as an error.
    QList<bool> errors;
    // How long each message was asked to stay; zero for the bar's usual time.
    QList<std::chrono::milliseconds> shownFor;

private:
    PreferenceStore store_;
    SettingsCubit settings_;
};

// Resets the service registry and registers a navigator key; with `withContext` also a
// context (loaded) attached to it. The returned context lives until the next reset.
TestRootContext *installRegistry(const QString &settingsFile, bool withContext = true);

// Every state a job publishes from now on.
class StateRecorder : public QObject {
public:
    explicit StateRecorder(JobCubit *job);
    QList<JobState> states;
};

struct ZipEntry {
    QByteArray name;
    QByteArray content;
    bool deflate = false;
    bool symlink = false;
};

// Writes a ZIP archive with libzip holding `entries` in order.
void writeZip(const QString &path, const std::vector<ZipEntry> &entries);

// A shell script `name` in `dir` with `body` after the #!/bin/sh line, made executable.
QString writeScript(const QString &dir, const QString &name, const QByteArray &body);

} // namespace qorvin::test
