#pragma once

#include "settings-pages/PreferenceEntry.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// One Boolean in the preference store, for a page that keeps a switch of its own: `value`
// reads the stored Boolean (the default while none, or another type, is stored) and a write
// stores it at once. Follows writes made elsewhere.
class PreferenceFlag : public PreferenceEntry
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool defaultValue READ defaultValue WRITE setDefaultValue NOTIFY valueChanged)
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    // Over UserDefaults::standard().
    explicit PreferenceFlag(QObject* parent = nullptr);
    PreferenceFlag(UserDefaults& defaults, QObject* parent = nullptr);

    bool defaultValue() const { return defaultValue_; }
    void setDefaultValue(bool value);
    bool value() const;
    void setValue(bool value);

private:
    bool defaultValue_ = false;
};

} // namespace orvane
