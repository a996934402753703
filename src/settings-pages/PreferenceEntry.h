#pragma once

#include <QObject>
#include <QString>

namespace orvane {

class UserDefaults;

// One key of the preference store that a page keeps a value of its own under. Announces
// `valueChanged` when the key changes and when anything writes the key, here or elsewhere;
// subclasses give the value its type.
class PreferenceEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)

public:
    QString key() const { return key_; }
    void setKey(const QString& key);

Q_SIGNALS:
    void keyChanged();
    void valueChanged();

protected:
    PreferenceEntry(UserDefaults& defaults, QObject* parent);

    UserDefaults& defaults() const { return defaults_; }

private:
    UserDefaults& defaults_;
    QString key_;
};

} // namespace orvane
