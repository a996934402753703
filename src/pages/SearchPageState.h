#pragma once

#include "shell/MediaListModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

// The state and the actions of the search page: the keyword field's text, the suggested
// titles offered as chips while nothing is typed or shown, and the last search answer.
// Typed text that would play (a stream address, or one of the application's own links) plays
// instead of searching; any other text of the application's own links is refused with a
// notice. The facade registered under IApiCompat is looked up anew for every request. GUI
// thread only.
class SearchPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::MediaListModel* medias READ medias CONSTANT)
    Q_PROPERTY(QStringList recommendations READ recommendations NOTIFY recommendationsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isUrl READ isUrl NOTIFY isUrlChanged)
    // The chips show only while the field and the results are both empty.
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY showsChipsChanged)
    // What the viewer is told after a submission, until the page clears it; empty for nothing.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    using UrlLauncher = std::function<void(const QString& url)>;

    explicit SearchPageState(QObject* parent = nullptr);

    // Text counts as a link when it would play, exactly as typed (case matters, a leading
    // blank does not count): the application's own link that the deep-link resolver would
    // play, or a network stream address beginning with "http".
    static bool isUrlText(const QString& text);
    // Text beginning with "orvane" goes to the deep-link resolver, whatever follows.
    static bool isOwnLink(const QString& text);

    // How a typed link is played (also what the deep-link resolver plays); by default
    // through the shared URL launcher.
    void setUrlLauncher(UrlLauncher launcher) { urlLauncher_ = std::move(launcher); }

    MediaListModel* medias() { return &medias_; }
    const QStringList& recommendations() const { return recommendations_; }
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool isUrl() const { return isUrl_; }
    bool showsChips() const { return searchText_.isEmpty() && medias_.count() == 0; }
    const QString& notice() const { return notice_; }
    Q_INVOKABLE void clearNotice();

    // The field's Return and the search button: plays a link; says that an application link
    // which would not play cannot be opened; else searches the text as it is (an empty text
    // too) and returns at once.
    Q_INVOKABLE void submit();
    // A chip always searches its title, whatever it looks like: a server's title must never
    // start playback.
    Q_INVOKABLE void selectChip(const QString& title);
    // The page was shown: asks for the suggestions while there are none.
    Q_INVOKABLE void appeared() { loadRecommendations(); }

    // Only the answer to the newest search is applied: an earlier keyword answering late
    // must not replace newer results. A list (also an empty one) replaces the results;
    // nothing keeps them.
    QCoro::Task<> search(QString keyword);
    QCoro::Task<> loadRecommendations();

Q_SIGNALS:
    void recommendationsChanged();
    void searchTextChanged();
    void isUrlChanged();
    void showsChipsChanged();
    void noticeChanged();

private:
    void updateShowsChips();
    void setNotice(const QString& notice);

    MediaListModel medias_;
    QStringList recommendations_;
    QString searchText_;
    bool isUrl_ = false;
    bool showsChips_ = true;
    QString notice_;
    // One suggestions request at a time: the page may be shown again before it answers.
    bool recommendationsAsked_ = false;
    // Counts the searches started; an answer applies only while its own is the latest.
    quint64 searchGeneration_ = 0;
    UrlLauncher urlLauncher_;
};

} // namespace orvane
