#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

namespace orvane {

class LanguageSettings;

// An anime the comment search found, as far as the player uses it.
struct DanDanAnime
{
    std::optional<QString> animeTitle;
};

// One episode of such an anime.
struct DanDanEpisode
{
    qint64 episodeId = 0;
};

// The comment scheduler of one player page. The player's event delegate moves its clock on
// every position event; the control layer sets the font and whether comments show. Until
// the comment service arrives, a search finds no episode and nothing is scheduled.
class DanmakuViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float currentTime READ currentTime WRITE updateTime NOTIFY currentTimeChanged)
    Q_PROPERTY(QString font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)

public:
    // The font starts as the last one the viewer used for comments.
    explicit DanmakuViewModel(QObject* parent = nullptr);
    explicit DanmakuViewModel(const LanguageSettings& language, QObject* parent = nullptr);

    float currentTime() const { return currentTime_; }
    // Seconds into the video.
    void updateTime(float time);

    QString font() const { return font_; }
    void setFont(const QString& font);

    bool isVisible() const { return isVisible_; }
    void setIsVisible(bool visible);

    // Looks for `keyword` (a series name) and loads the comments of the episode at
    // `episodeIndex` when there is one.
    QCoro::Task<void> loadDanmaku(QString keyword, int episodeIndex);
    // Loads the comments of `episode` of `anime`.
    QCoro::Task<void> loadDanmaku(DanDanAnime anime, DanDanEpisode episode);

Q_SIGNALS:
    void currentTimeChanged();
    void fontChanged();
    void isVisibleChanged();

private:
    float currentTime_ = 0;
    QString font_;
    bool isVisible_ = true;
};

} // namespace orvane
