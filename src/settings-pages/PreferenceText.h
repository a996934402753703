#pragma once

#include "settings-pages/PreferenceEntry.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// One text in the preference store, for a page that keeps a value of its own: `value` reads
// the stored text (the default while none is stored, or while another type is stored) and
// a write stores it at once. Follows writes made elsewhere.
class PreferenceText : public PreferenceEntry
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue NOTIFY valueChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    // Over UserDefaults::standard().
    explicit PreferenceText(QObject* parent = nullptr);
    PreferenceText(UserDefaults& defaults, QObject* parent = nullptr);

    QString defaultValue() const { return defaultValue_; }
    void setDefaultValue(const QString& value);
    QString value() const;
    void setValue(const QString& value);

private:
    QString defaultValue_;
};

} // namespace orvane
