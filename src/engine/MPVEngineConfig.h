#pragma once

#include "engine/ORVXVideoRender.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace orvane {

// The settings the libmpv engine reads when it is created. A changed setting takes effect
// at the next engine.
struct MPVEngineConfig
{
    QString httpUserAgent;       // other settings; empty sends "Orvane"
    QString mpvConfPath;         // video settings; empty loads no configuration
    QString lastUseSubtitleFont; // language settings
    bool enableLuaJIT = false;
    bool enableYTDLP = true;
    QString ytdlpPath = QStringLiteral("/usr/bin");
    bool audioDisable = false;
    QString renderProfile = QStringLiteral("none");
    QString hwdec = QStringLiteral("auto-safe"); // the stored text
    bool enableCache = true;
    qint64 maxCacheSize = 300; // megabytes
    qint64 maxCacheTime = 600; // seconds

    // The current values of the local settings stores.
    static MPVEngineConfig fromSettings();
};

// One option set before the handle is initialised: a text, or a map given in node form.
struct MPVOption
{
    QByteArray name;
    QVariant value;

    bool operator==(const MPVOption&) const = default;
};

// Every option the engine sets at creation, in order, for a view drawing through `api`.
QList<MPVOption> mpvCreationOptions(const MPVEngineConfig& config, ORVXVideoRender::MPVRenderAPI api);

// The yt-dlp program for the stored path: a folder gets "yt-dlp" appended, a path that
// already names yt-dlp or youtube-dl is kept.
QString ytdlProgramPath(const QString& storedPath);

// The stored hardware-decoding text as libmpv's value.
QByteArray mpvHwdec(const QString& stored);

} // namespace orvane
