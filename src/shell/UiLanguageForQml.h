#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The language of the shown texts for the views: what only one language shows (the about
// page's registration rows) binds to `chinese`.
class UiLanguageForQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UiLanguage)
    QML_SINGLETON
    Q_PROPERTY(bool chinese READ chinese NOTIFY changed)

public:
    static UiLanguageForQml* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool chinese() const;

Q_SIGNALS:
    void changed();

private:
    UiLanguageForQml();
};

} // namespace orvane
