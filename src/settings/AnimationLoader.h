#pragma once

#include "settings/SettingsTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace orvane {

// Turns a loading animation's name, file or address into the address of a local file that
// was checked to be an animation document, for the loading view and the preview sheet.
// Checked sources are remembered in one cache shared by both; downloads are kept on disk
// under a name made from a hash of their address. GUI thread only; reading and checking a
// document runs on the thread pool.
class AnimationLoader : public QObject
{
    Q_OBJECT

public:
    // A checked document, or why there is none.
    struct Result
    {
        QUrl source;
        std::optional<AnimationError> error;
    };

    // The largest document accepted, how long a download may go without data, and how long it
    // may take in all (a server sending headers or bytes without end is cut off).
    static constexpr qint64 maximumBytes = 8 * 1024 * 1024;
    static constexpr int transferTimeoutMs = 30'000;
    static constexpr std::chrono::seconds wholeTransferLimit{60};
    // The animation shown when the chosen one cannot be had.
    static constexpr auto fallbackName = "loading-sandclock";

    // `resourceFolder` holds the bundled animations as <name>.json; downloads go to
    // `cacheFolder`.
    AnimationLoader(QString resourceFolder, QString cacheFolder, QObject* parent = nullptr);
    ~AnimationLoader() override;

    // Over the app's bundled animations and defaultCacheFolder().
    static AnimationLoader& shared();
    // $XDG_CACHE_HOME/orvane/animations
    static QString defaultCacheFolder();

    // A bundled animation by name; FileNotFound when there is none.
    Result builtin(const QString& name) const;
    // The bundled fallback, or an empty result when even that is missing.
    QUrl fallback() const;
    // A document at a local path: FileNotFound when no file is there, InvalidFormat when it
    // is no animation.
    QCoro::Task<Result> file(QString path);
    // A document from an http(s) address: InvalidURL for text that is no such address,
    // NetworkError when the download fails, is too large or stalls, InvalidFormat when the
    // body is no animation. The download is cancelled when `owner` goes.
    QCoro::Task<Result> url(QString text, QPointer<QObject> owner);

    // How long a download may go without data; tests shorten it.
    void setTransferTimeout(int milliseconds) { transferTimeoutMs_ = milliseconds; }

    // Whether `bytes` is an animation document: a JSON object with a version, a frame rate,
    // in and out points, a size and a list of layers.
    static bool isAnimationDocument(const QByteArray& bytes);

private:
    QString resourceFolder_;
    QString cacheFolder_;
    QNetworkAccessManager* network_;
    int transferTimeoutMs_ = transferTimeoutMs;
    // Checked documents by source ("file:<path>", "url:<address>").
    QHash<QString, QUrl> checked_;
};

} // namespace orvane
