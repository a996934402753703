#pragma once

#include "model/ORVXMediaModel.h"
#include "pages/DetailRequests.h"
#include "shell/MediaListModel.h"
#include "shell/SeasonPageArgs.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

// The state and the actions of the season page: the episodes handed over by the detail
// page at once, then the season's episodes from the facade registered under IApiCompat.
// GUI thread only.
class SeasonPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::SeasonPageArgs args READ args WRITE setArgs NOTIFY argsChanged)
    Q_PROPERTY(orvane::MediaListModel* episodes READ episodes CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(bool showsScrollBar READ showsScrollBar CONSTANT)
    Q_PROPERTY(QString listNotice READ listNotice NOTIFY listNoticeChanged)

public:
    explicit SeasonPageState(QObject* parent = nullptr);

    const SeasonPageArgs& args() const { return args_; }
    void setArgs(const SeasonPageArgs& args);
    // How items are played; by default through the shared media launcher.
    void setLauncher(VideoLauncher launcher) { launcher_ = std::move(launcher); }

    MediaListModel* episodes() { return &episodes_; }
    bool isLoading() const { return isLoading_; }
    // The season's name, else the series' name, else empty.
    QString title() const;
    // False when the viewer hides list scroll bars.
    bool showsScrollBar() const;
    // Why the server's list is not whole (cut at the client's cap, or a page missing); empty
    // when it is.
    const QString& listNotice() const { return listNotice_; }

    // Shows the handed-over episodes, then replaces them with the server's list when one
    // comes (an empty list too).
    QCoro::Task<> loadEpisodes();
    // The appearance task: loads only while no episode is shown.
    QCoro::Task<> loadIfNeeded();
    QCoro::Task<> refresh();

    Q_INVOKABLE void appeared() { loadIfNeeded(); }
    Q_INVOKABLE void refreshPressed() { refresh(); }
    // Plays the episode at that row.
    Q_INVOKABLE void play(int row);
    // Empties the notice. The page never calls it while the list is shown: a list that is not
    // whole says so for as long as it is there.
    Q_INVOKABLE void clearListNotice() { setListNotice(QString()); }

Q_SIGNALS:
    void argsChanged();
    void isLoadingChanged();
    void listNoticeChanged();

private:
    void setIsLoading(bool loading);
    void setListNotice(const QString& notice);

    SeasonPageArgs args_;
    MediaListModel episodes_;
    VideoLauncher launcher_;
    bool isLoading_ = false;
    QString listNotice_;
};

} // namespace orvane
