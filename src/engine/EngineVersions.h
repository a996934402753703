#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The version texts of the two engines' libraries, for the settings pages. Asking libmpv
// starts a whole handle, so the texts are read once, on a pool thread, the first time a
// page asks; until they arrive both are empty.
class EngineVersions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString mpv READ mpv NOTIFY versionsChanged)
    Q_PROPERTY(QString vlc READ vlc NOTIFY versionsChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY versionsChanged)

public:
    static EngineVersions& shared();
    static EngineVersions* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QString mpv() const { return mpv_; }
    QString vlc() const { return vlc_; }
    bool ready() const { return ready_; }

    // Starts the one read unless it has started; never waits.
    Q_INVOKABLE void fetch();

Q_SIGNALS:
    void versionsChanged();

private:
    // Only shared(): QML would make a second one through a constructor it can reach.
    EngineVersions() = default;

    QString mpv_;
    QString vlc_;
    bool ready_ = false;
    bool started_ = false;
};

} // namespace orvane
