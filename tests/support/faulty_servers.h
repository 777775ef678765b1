#pragma once

#include <QJsonArray>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace qorvin::test {

// Stand-in servers that misbehave (tests/servers/faulty.mjs), on 127.0.0.1 with free ports,
// stopped with this object.
class FaultyServers {
public:
    FaultyServers();
    ~FaultyServers();

    // `kind` is "silent" (never answers), "endless" (a body without end), "redirect" (to the
    // same path on other()) or "held" (answered on release()); `rest` follows it.
    QUrl url(const QString &kind, const QString &rest = QString()) const;
    // Another origin, which answers everything and records it.
    QUrl other() const { return other_; }

    // Requests the "held" servers have received so far.
    int heldCount();
    // Answers every held request with fresh tokens.
    void release();
    // Every request that reached other(): {path, authorization}.
    QJsonArray seenByOther();

private:
    QByteArray http(const QByteArray &method, const QUrl &url);

    std::unique_ptr<QProcess> process_;
    QUrl base_;
    QUrl other_;
};

} // namespace qorvin::test
