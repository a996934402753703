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

// A query key names a secret when it does once its escapes are decoded ("api%5Fkey" is
// "api_key" to the server). A key a tolerant parse escaped again ("%255F") is decoded twice.
bool isSecretKey(const QString& encodedKey)
{
    const QString once = QUrl::fromPercentEncoding(encodedKey.toUtf8());
    if (secretQueryKeys().contains(once))
        return true;
    return once != encodedKey && secretQueryKeys().contains(QUrl::fromPercentEncoding(once.toUtf8()));
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool hasStrayPercent(const QString& text)
{
    for (qsizetype at = text.indexOf(u'%'); at >= 0; at = text.indexOf(u'%', at + 1)) {
        if (at + 2 >= text.size() || !isHexDigit(text.at(at + 1)) || !isHexDigit(text.at(at + 2)))
            return true;
    }
    return false;
}

// Whether the address's authority holds a second "@" or a control character. Readers disagree
// on where the user-info of such an authority ends: Qt ends it at the first "@", players and
// browsers at the last, and Qt reads a host cut short by a control character ("3\0..." as
// 0.0.0.3). What one of them takes for the host may be part of another's password.
bool hasAmbiguousUserInfo(const QString& text)
{
    const qsizetype slashes = text.indexOf(QLatin1String("//"));
    if (slashes < 0)
        return false;
    const qsizetype start = slashes + 2;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?' && text.at(end) != u'#')
        ++end;
    const QStringView authority = QStringView(text).sliced(start, end - start);
    return authority.count(u'@') > 1 || std::any_of(authority.begin(), authority.end(), [](QChar c) {
               return c.category() == QChar::Other_Control;
           });
}

QString redactedToScheme(const QUrl& url)
{
    return url.scheme().isEmpty() ? QString() : url.scheme() + QLatin1Char(':');
}

// Only where an address leads, for one that cannot be shown safely in full. Of an address
// that does not parse, only the scheme: what the parser took for its host may be part of
// its user-info.
QString schemeHostAndPort(const QUrl& url)
{
    if (!url.isValid())
        return redactedToScheme(url);
    QUrl bare;
    bare.setScheme(url.scheme());
    // Set decoded, an IPv6 zone's "]" or "@" would be written bare and end the host early.
    bare.setHost(url.host(QUrl::FullyEncoded), QUrl::StrictMode);
    bare.setPort(url.port());
    if (!bare.isValid())
        return redactedToScheme(bare);
    return bare.toString(QUrl::FullyEncoded);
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
        return schemeHostAndPort(url);
    QUrl clean = url.adjusted(QUrl::RemoveUserInfo);
    if (clean.hasQuery()) {
        QUrlQuery query(clean);
        auto items = query.queryItems(QUrl::FullyEncoded);
        for (auto& [key, value] : items) {
            if (isSecretKey(key))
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
    // A "%" that starts no escape makes tolerant parsing write every "%" of the text as
    // "%25", so an escaped key name would no longer read as itself: such a text, like one
    // that does not parse, shows no more than where it leads.
    const QUrl parsed(url, QUrl::TolerantMode);
    if (hasAmbiguousUserInfo(url))
        return redactedToScheme(parsed);
    if (hasStrayPercent(url))
        return schemeHostAndPort(parsed);
    return redactUrl(parsed);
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
