#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QQmlComponent;

namespace orvane {

// Pages made before they are asked for, so that a key that opens one shows it in the next
// frame instead of waiting for the whole page to be built. For each page the route table keeps
// ready, one instance waits hidden under `holder`: its component compiled off the key's path
// and the instance incubated in the event loop's spare time. `take` hands it over with the
// route's properties set, and another is made a little later the same way. A page taken and
// later put back under the holder (its stack let it go) is deleted.
class ReadyPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Where waiting pages live, hidden; their QML context is the holder's.
    Q_PROPERTY(QQuickItem* holder READ holder WRITE setHolder NOTIFY holderChanged)
    // Pages are made only while true.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // How long after becoming active the first pages are begun: start-up goes first.
    Q_PROPERTY(int firstDelay READ firstDelay WRITE setFirstDelay NOTIFY firstDelayChanged)
    // How long after a page was taken the next is begun: the page's opening goes first.
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)

public:
    explicit ReadyPages(QObject* parent = nullptr);
    ~ReadyPages() override;

    QQuickItem* holder() const { return holder_; }
    void setHolder(QQuickItem* holder);
    bool active() const { return active_; }
    void setActive(bool active);
    int firstDelay() const { return firstDelay_; }
    void setFirstDelay(int delay);
    int delay() const { return delay_; }
    void setDelay(int delay);

    // The waiting page of that address with `properties` written to it, finished at once if
    // it is still being made; null when none is kept for the address or it could not be made.
    // The caller shows it; it is deleted once put back under the holder.
    Q_INVOKABLE QQuickItem* take(const QUrl& page, const QVariantMap& properties);
    // Whether a page of that address waits, fully made.
    Q_INVOKABLE bool isReady(const QUrl& page) const;

Q_SIGNALS:
    void holderChanged();
    void activeChanged();
    void firstDelayChanged();
    void delayChanged();

private:
    class Slot;

    // Begins the missing pages `after` ms from now, or never while inactive.
    void schedule(int after);
    void makeMissing();
    void given(QQuickItem* page);

    QPointer<QQuickItem> holder_;
    bool active_ = false;
    int firstDelay_ = 5000;
    int delay_ = 1000;
    QTimer timer_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

} // namespace orvane
