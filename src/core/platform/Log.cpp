#include "core/platform/Log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orvane::log {

namespace {

QMutex& sinkMutex()
{
    static QMutex mutex;
    return mutex;
}

// Installed capture sinks; the newest one receives entries. Guarded by sinkMutex().
std::vector<QStringList*>& captures()
{
    static std::vector<QStringList*> list;
    return list;
}

const QStringList& secretQueryKeys()
{
    static const QStringList keys{"api_key", "ApiKey", "X-Emby-Token", "token", "access_token", "sign"};
    return keys;
}

} // namespace

QString formatLine(const char* file, const QString& function, int line, const QString& message)
{
    return QStringLiteral("%1[%2]:%3 %4").arg(QString::fromUtf8(file), function).arg(line).arg(message);
}

QString formatLegacy(const char* file, int line, const QString& function, const QString& message)
{
    return QStringLiteral("[%1:%2]\n%3\n%4").arg(QString::fromUtf8(file)).arg(line).arg(function, message);
}

void write(const QString& entry)
{
    QMutexLocker lock(&sinkMutex());
    if (!captures().empty()) {
        captures().back()->append(entry);
        return;
    }
    const QByteArray bytes = entry.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString redactUrl(const QUrl& url)
{
    if (!url.isValid())
        return url.toString(QUrl::RemoveUserInfo);
    QUrl clean = url.adjusted(QUrl::RemoveUserInfo);
    if (clean.hasQuery()) {
        QUrlQuery query(clean);
        auto items = query.queryItems(QUrl::FullyEncoded);
        for (auto& [key, value] : items) {
            const QString decodedKey = QUrl::fromPercentEncoding(key.toUtf8());
            if (secretQueryKeys().contains(decodedKey))
                value = QStringLiteral("<redacted>");
        }
        QUrlQuery redacted;
        redacted.setQueryItems(items);
        clean.setQuery(redacted.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return clean.toString(QUrl::FullyEncoded);
}

QString redactUrl(const QString& url)
{
    return redactUrl(QUrl(url));
}

QString urlOrigin(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

QString urlOrigin(const QString& url)
{
    return urlOrigin(QUrl(url));
}

struct CaptureSink::State
{
    QStringList entries;
};

CaptureSink::CaptureSink()
    : state_(std::make_unique<State>())
{
    QMutexLocker lock(&sinkMutex());
    captures().push_back(&state_->entries);
}

CaptureSink::~CaptureSink()
{
    {
        QMutexLocker lock(&sinkMutex());
        std::erase(captures(), &state_->entries);
    }
}

QStringList CaptureSink::entries() const
{
    QMutexLocker lock(&sinkMutex());
    return state_->entries;
}

bool CaptureSink::contains(const QString& fragment) const
{
    const QStringList all = entries();
    return std::any_of(all.begin(), all.end(), [&](const QString& e) { return e.contains(fragment); });
}

void CaptureSink::clear()
{
    QMutexLocker lock(&sinkMutex());
    state_->entries.clear();
}

} // namespace orvane::log
