#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace orvane::log {

// The newer layer's line: "<file>[<function>]:<line> <message>".
QString formatLine(const char* file, const QString& function, int line, const QString& message);
// The older layer's line, "[%s:%d]\n%s\n%@" (file, line, function, message).
QString formatLegacy(const char* file, int line, const QString& function, const QString& message);

// Writes one already formatted entry. Each call reaches the sink whole, even when
// several threads log at once.
void write(const QString& entry);

inline void line(const char* file, const QString& function, int lineNumber, const QString& message)
{
    write(formatLine(file, function, lineNumber, message));
}

inline void legacy(const char* file, int lineNumber, const QString& function, const QString& message)
{
    write(formatLegacy(file, lineNumber, function, message));
}

// A URL as it may appear in a log: no user-info, and the values of the query keys that
// carry credentials (however their names are escaped) replaced by "<redacted>". An address
// whose escapes are broken is shown as scheme, host and port only; one that does not parse, or
// whose authority holds a second "@" or a control character, as its scheme only.
QString redactUrl(const QUrl& url);
QString redactUrl(const QString& url);
// Only the scheme, host and port of a URL, for addresses whose path or query may carry an
// account (playlists).
QString urlOrigin(const QUrl& url);
QString urlOrigin(const QString& url);

// Collects every entry written while it lives instead of sending it to stderr. For tests.
class CaptureSink
{
public:
    CaptureSink();
    ~CaptureSink();
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    QStringList entries() const;
    bool contains(const QString& fragment) const;
    void clear();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvane::log

// The function text is the operation's name as callers know it, for example "save()".
#define ORV_LOG(function, message) ::orvane::log::line(__FILE__, function, __LINE__, message)
#define ORVX_LOG(function, message) ::orvane::log::legacy(__FILE__, __LINE__, function, message)
