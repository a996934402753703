#pragma once

#include <QNetworkReply>
#include <QObject>

namespace orvane {

// Whether the media server answers, as the server calls find out. A call that cannot reach
// its server (refused, no such host, no answer in time) marks it unreachable; any answer, an
// error status too, marks it reachable again. The viewer is to be told once per change to
// unreachable (`noticeShowing`), however many calls fail with it. Reports may come from any
// thread; the state and its signals live on the GUI thread.
class ServerReachability : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool reachable READ reachable NOTIFY reachableChanged)
    // Set when the server became unreachable, until the notice is cleared.
    Q_PROPERTY(bool noticeShowing READ noticeShowing NOTIFY noticeShowingChanged)

public:
    static ServerReachability& shared();

    explicit ServerReachability(QObject* parent = nullptr);

    bool reachable() const { return reachable_; }
    bool noticeShowing() const { return noticeShowing_; }

    // A call got an answer (`answered`) or could not reach its server.
    void report(bool answered);
    Q_INVOKABLE void clearNotice();

    // The transport errors that mean the server is not there: no connection, no such host,
    // no answer in time.
    static bool isUnreachable(QNetworkReply::NetworkError error);

Q_SIGNALS:
    void reachableChanged();
    void noticeShowingChanged();

private:
    void apply(bool answered);

    bool reachable_ = true;
    bool noticeShowing_ = false;
};

} // namespace orvane
