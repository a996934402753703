#pragma once

#include "model/ORVXMediaModel.h"
#include "pages/DetailRequests.h"
#include "shell/MediaItem.h"
#include "shell/MediaListModel.h"
#include "shell/Navigator.h"
#include "shell/PageBackground.h"
#include "shell/RouterHolder.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QNetworkAccessManager;

namespace orvane {

// The state and the actions of the media detail page: the item, its seasons with their
// episodes, similar items, the favourite flag and the page's own background. Seasons,
// episodes and similar items come from the facade registered under IApiCompat, looked up
// for every load. The page keeps its own copy of the item; a favourite change is written
// there, and other pages see it at their next load. GUI thread only.
class MediaPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::MediaItem item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(orvane::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(orvane::MediaListModel* seasons READ seasons CONSTANT)
    Q_PROPERTY(orvane::MediaListModel* seasonEpisodes READ seasonEpisodes CONSTANT)
    Q_PROPERTY(orvane::MediaListModel* similarMedias READ similarMedias CONSTANT)
    Q_PROPERTY(orvane::PageBackground* style READ style CONSTANT)
    Q_PROPERTY(QStringList seasonTitles READ seasonTitles NOTIFY seasonsChanged)
    Q_PROPERTY(int tabIdx READ tabIdx WRITE setTabIdx NOTIFY tabIdxChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int selectedBackdropIndex READ selectedBackdropIndex WRITE setSelectedBackdropIndex NOTIFY
                   selectedBackdropIndexChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    // What the layout shows of the item.
    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY itemChanged)
    Q_PROPERTY(QStringList backdrops READ backdrops NOTIFY itemChanged)
    Q_PROPERTY(QString largeBackdrop READ largeBackdrop NOTIFY largeBackdropChanged)
    Q_PROPERTY(QString infoBackdrop READ infoBackdrop NOTIFY itemChanged)
    Q_PROPERTY(double playedFraction READ playedFraction NOTIFY itemChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY itemChanged)
    // Where the item was left, seconds; 0 when it has no place to resume from.
    Q_PROPERTY(double resumeSeconds READ resumeSeconds NOTIFY itemChanged)
    // "Resume from 0:53" in the viewer's language; empty without a place to resume from.
    Q_PROPERTY(QString resumeLabel READ resumeLabel NOTIFY resumeLabelChanged)
    Q_PROPERTY(bool hasActors READ hasActors NOTIFY itemChanged)
    Q_PROPERTY(bool hasGenres READ hasGenres NOTIFY itemChanged)
    Q_PROPERTY(QStringList genres READ genres NOTIFY itemChanged)
    Q_PROPERTY(bool showsScrollBar READ showsScrollBar CONSTANT)
    // A play of the item or one of its episodes waits for the server.
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY isStartingChanged)
    // Why the play the page waited for could not start; empty otherwise.
    Q_PROPERTY(QString playFailure READ playFailure NOTIFY playFailureChanged)
    // The line the page shows when what it shows of the series is not whole (more seasons
    // than it takes, a season cut short or missing a part); empty when it is.
    Q_PROPERTY(QString listNotice READ listNotice NOTIFY listNoticeChanged)

public:
    explicit MediaPageState(QObject* parent = nullptr);

    MediaItem item() const { return MediaItem(item_); }
    const ORVXMediaModel& record() const { return item_; }
    void setItem(const MediaItem& item);
    Navigator* navigator() const { return navigator_.data(); }
    void setNavigator(Navigator* navigator);
    // How items are played; by default through the shared media launcher.
    void setLauncher(VideoLauncher launcher) { launcher_ = std::move(launcher); }

    MediaListModel* seasons() { return &seasons_; }
    MediaListModel* seasonEpisodes() { return &seasonEpisodes_; }
    MediaListModel* similarMedias() { return &similarMedias_; }
    const QList<QList<ORVXMediaModel>>& seriesEpisodes() const { return seriesEpisodes_; }
    PageBackground* style() { return &style_; }
    QStringList seasonTitles() const;
    int tabIdx() const { return tabIdx_; }
    // A change runs selectTab with the new value.
    void setTabIdx(int tabIdx);
    bool isLoading() const { return isLoading_; }
    int selectedBackdropIndex() const { return selectedBackdropIndex_; }
    void setSelectedBackdropIndex(int index);
    bool isFavorite() const { return isFavorite_; }

    QString title() const { return item_.title.value_or(QString()); }
    QString overview() const { return item_.overview.value_or(QString()); }
    // The picker's entries: the item's backdrop list, or one entry holding its single
    // backdrop (the empty text without one).
    QStringList backdrops() const;
    // The selected entry of the backdrop list; empty without a list or outside it.
    QString largeBackdrop() const;
    // The backdrop above the overview: only an http(s) address.
    QString infoBackdrop() const;
    // 0 without user data or progress.
    double playedFraction() const;
    // The string-table key of the play button.
    QString playLabel() const;
    double resumeSeconds() const;
    QString resumeLabel() const;
    bool hasActors() const { return item_.actors.has_value(); }
    bool hasGenres() const { return item_.genres.has_value(); }
    QStringList genres() const { return item_.genres.value_or(QStringList()); }
    // False when the viewer hides list scroll bars.
    bool showsScrollBar() const;
    bool isStarting() const { return !startingId_.isEmpty(); }
    QString playFailure() const { return playFailure_; }
    // The viewer stops waiting for the play (Back): nothing opens when the answer comes.
    Q_INVOKABLE void cancelPlay();
    Q_INVOKABLE void dismissPlayFailure();
    QString listNotice() const { return listNotice_; }
    // The viewer closed the notice.
    Q_INVOKABLE void clearListNotice();

    // The appearance task: loads only while seasons, episodes and similar items are all empty.
    QCoro::Task<> loadIfNeeded();
    // Seasons and their episodes (all or nothing), then similar items.
    QCoro::Task<> loadData();
    QCoro::Task<> refresh();
    QCoro::Task<> toggleFavorite();
    // Tints the page with the image's average colour, worked out off the GUI thread.
    QCoro::Task<> updateBackground(QImage image, QUrl source);
    void updateBackground(const QUrl& source);
    QCoro::Task<> backgroundFromBytes(QByteArray bytes, QUrl source);

    Q_INVOKABLE void play();
    // Plays the item at `seconds` (0: from the beginning) rather than where it was left.
    Q_INVOKABLE void playFrom(double seconds);
    // A play of the item has ended: its progress is now the place this device stored.
    void takeStoredProgress(const QString& itemId);
    // The season card at that position of `seasons`, with the episodes loaded for it.
    Q_INVOKABLE void openSeason(int position);
    Q_INVOKABLE void openMedia(const orvane::MediaItem& media);
    void selectTab(int tabIdx);

    // The page starts to come onto the screen: its data loads unless it has.
    Q_INVOKABLE void appeared();
    // The page is on the screen, its fade-in over: the player's readiness starts (the play
    // button is a press away), after the fade's frames, which it would hold back.
    Q_INVOKABLE void settled();
    Q_INVOKABLE void refreshPressed() { refresh(); }
    Q_INVOKABLE void favoritePressed() { toggleFavorite(); }
    // The large backdrop has loaded from `source`: its copy in the image loader's cache is
    // read again, decoded and averaged off the GUI thread.
    Q_INVOKABLE void backdropLoaded(const QUrl& source) { updateBackground(source); }

    // "season-", "media-" followed by the item's id.
    static QString sourceId(const QString& kind, const ORVXMediaModel& media);

Q_SIGNALS:
    void itemChanged();
    void navigatorChanged();
    void seasonsChanged();
    void tabIdxChanged();
    void isLoadingChanged();
    void selectedBackdropIndexChanged();
    void largeBackdropChanged();
    void isFavoriteChanged();
    void isStartingChanged();
    // The item changed or the viewer's language did.
    void resumeLabelChanged();
    void playFailureChanged();
    void listNoticeChanged();

private:
    void applyBackground(const QColor& color, const QUrl& source);
    void setIsLoading(bool loading);
    void setIsFavorite(bool favorite);
    void push(const QVariant& data, const QString& source);
    // The page's item or one of its episodes.
    bool shows(const QString& itemId) const;
    void onLaunchingChanged(const QString& itemId);
    void onLaunchFailed(const QString& itemId, const QString& reason);
    void setPlayFailure(const QString& reason);
    void setListNotice(const QString& notice);
    void updateListNotice();

    ORVXMediaModel item_;
    QPointer<Navigator> navigator_;
    QNetworkAccessManager* network_ = nullptr;
    VideoLauncher launcher_;
    MediaListModel seasons_;
    MediaListModel seasonEpisodes_;
    MediaListModel similarMedias_;
    QList<QList<ORVXMediaModel>> seriesEpisodes_;
    // Each season's notice, in season order, and the seasons' own.
    QStringList seasonNotices_;
    QString seasonsNotice_;
    QString listNotice_;
    PageBackground style_;
    // The namespace the cards' transition ids are marked in.
    const QString ns_;
    int tabIdx_ = 0;
    bool isLoading_ = true;
    int selectedBackdropIndex_ = 0;
    bool isFavorite_ = false;
    // The item whose play the page waits for, and the last one it waited for (its failure
    // arrives after the wait has ended).
    QString startingId_;
    QString waitedId_;
    QString playFailure_;
};

} // namespace orvane
