#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class AppearancesSettings;

// Brings an animation file the viewer picked into the custom animations folder and makes it
// the file animation of the appearance settings.
class AnimationFileImport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AnimationFileImport(AppearancesSettings& settings, QObject* parent = nullptr);

    // Over AppearancesSettings::shared().
    static AnimationFileImport& shared();
    static AnimationFileImport* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Copies the file and stores the copy's path; answers an empty text. When the copy
    // fails, answers why and leaves the stored path as it was.
    Q_INVOKABLE QString importFile(const QUrl& source);

private:
    AppearancesSettings& settings_;
};

} // namespace orvane
