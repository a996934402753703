#pragma once

#include "danmaku/DanDanAnime.h"
#include "danmaku/DanDanEpisode.h"
#include "danmaku/DanmakuComment.h"
#include "danmaku/DanmakuItemModel.h"
#include "danmaku/DanmakuSchedulerClock.h"
#include "danmaku/ORVXDanDanPlayApi.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <bitset>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include <QCoro/QCoroTask>

namespace orvane {

class LanguageSettings;

// The comment scheduler of one player page. The player's event delegate reports the media
// time on every position event; the scheduler then puts the comments due in the next second
// on the lowest free of fifteen lanes, where each stays ten seconds. The control layer sets
// the font and whether comments show.
class DanmakuViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float currentTime READ currentTime WRITE updateTime NOTIFY currentTimeChanged)
    Q_PROPERTY(QString font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(orvane::DanmakuItemModel* activeItems READ activeItems CONSTANT)

public:
    static constexpr double animationDuration = 10.0;
    static constexpr int maxLanes = 15;

    // The font starts as the last one the viewer used for comments.
    explicit DanmakuViewModel(QObject* parent = nullptr);
    explicit DanmakuViewModel(const LanguageSettings& language, QObject* parent = nullptr);
    DanmakuViewModel(const LanguageSettings& language, DanmakuSchedulerClock clock,
                     QObject* parent = nullptr);
    ~DanmakuViewModel() override;

    float currentTime() const { return currentTime_; }
    // Seconds into the video. Each call queues one scheduling pass at that time.
    void updateTime(float time);

    QString font() const { return font_; }
    void setFont(const QString& font);

    bool isVisible() const { return isVisible_; }
    void setIsVisible(bool visible);
    Q_INVOKABLE void toggleVisibility();

    DanmakuItemModel* activeItems() const { return activeItems_; }
    // The loaded episode's comments, in the service's order.
    const QList<DanmakuComment>& comments() const;

    // Looks for `keyword` (a series name) and loads the comments of the episode at
    // `episodeIndex` of its first series. Stops without a change when any step finds nothing.
    // Of all loads, the one started last wins: the answer of an older one is dropped once a
    // newer one has begun its download.
    QCoro::Task<void> loadDanmaku(QString keyword, int episodeIndex);
    // Loads the comments of `episode` of `anime`; a failed download leaves none.
    QCoro::Task<void> loadDanmaku(DanDanAnime anime, DanDanEpisode episode);
    // Another episode plays: its predecessor's comments leave the screen and the list at once,
    // and no load begun before (a search, a download, a pick) applies any more.
    void clearComments();
    // The two loads for QML, which cannot wait for a task: each starts and returns at once.
    // The anime and episode are maps as DanDanVariant.h gives them.
    Q_INVOKABLE void startLoadDanmaku(const QString& keyword, int episodeIndex);
    Q_INVOKABLE void startLoadDanmakuEpisode(const QVariantMap& anime, const QVariantMap& episode);

Q_SIGNALS:
    void currentTimeChanged();
    void fontChanged();
    void isVisibleChanged();

private:
    struct Loaded;

    void update(float time);
    int assignLane(bool& marked);
    void place(const std::vector<qsizetype>& taken, double now);
    // Takes off the oldest items once older than animationDuration (or, from the removal
    // timer, as old as that).
    void expire(double now, bool includeDue);
    void removeFront(qsizetype count);
    void clearScreen();
    void armRemoval();
    bool repeatsOnScreen(const QString& key, float time) const;
    QCoro::Task<void> download(quint64 load, QString episodeId, QString function, QString logTail);

    DanmakuSchedulerClock clock_;
    std::unique_ptr<DanmakuRemovalTimer> removalTimer_;
    float currentTime_ = 0;
    QString font_;
    bool isVisible_ = true;
    DanmakuItemModel* activeItems_;
    std::shared_ptr<const Loaded> loaded_;

    std::bitset<maxLanes> usedLanes_;
    float lastUpdateTime_ = -1.0f;
    // Where the last pass's window ended, while passes follow each other in forward play.
    std::optional<float> windowEnd_;
    // Per item on screen, in the order of activeItems: whether it marked its lane busy and
    // the text it is compared by.
    struct OnScreen
    {
        bool marksLane = false;
        QString key;
    };
    QList<OnScreen> onScreen_;
    // The comment times on screen per text, for spotting a repeat.
    QHash<QString, QList<float>> timesOnScreen_;
    // Every load is numbered as it starts; only the answer of the newest load that has begun
    // its download is applied, so a keyword load that finds nothing drops no earlier one.
    quint64 lastLoad_ = 0;
    quint64 newestDownload_ = 0;
    // Ends the newest download when a newer one begins.
    std::stop_source downloadStop_;
    // Its requests end when the player closes.
    ORVXDanDanPlayApi api_;
};

} // namespace orvane
