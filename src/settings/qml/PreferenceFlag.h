#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class UserDefaults;

// One Boolean in the preference store, for a page that keeps a switch of its own: `value`
// reads the stored Boolean (the default while none, or another type, is stored) and a write
// stores it at once. Follows writes made elsewhere.
class PreferenceFlag : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(bool defaultValue READ defaultValue WRITE setDefaultValue NOTIFY valueChanged)
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    // Over UserDefaults::standard().
    explicit PreferenceFlag(QObject* parent = nullptr);
    PreferenceFlag(UserDefaults& defaults, QObject* parent = nullptr);

    QString key() const { return key_; }
    void setKey(const QString& key);
    bool defaultValue() const { return defaultValue_; }
    void setDefaultValue(bool value);
    bool value() const;
    void setValue(bool value);

Q_SIGNALS:
    void keyChanged();
    void valueChanged();

private:
    UserDefaults& defaults_;
    QString key_;
    bool defaultValue_ = false;
};

} // namespace orvane
