#pragma once

#include "core/storage/UserDefaults.h"

#include <QStringList>
#include <QVariantMap>

namespace orvane::test {

// Puts the standard preferences back as a test found them. The shared settings stores read
// them afresh on every get, so a test that sets a shared setting leaves the next test of
// the same process (a program run with --gtest_filter and no fork launcher) where it began.
class RestoredPreferences
{
public:
    RestoredPreferences()
        : saved_(UserDefaults::standard().dictionaryRepresentation())
    {}
    ~RestoredPreferences()
    {
        UserDefaults& defaults = UserDefaults::standard();
        const QVariantMap now = defaults.dictionaryRepresentation();
        QStringList added;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (!saved_.contains(it.key()))
                added.append(it.key());
        }
        defaults.remove(added);
        for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
            if (now.value(it.key()) != it.value())
                defaults.setValue(it.key(), it.value());
        }
    }
    RestoredPreferences(const RestoredPreferences&) = delete;
    RestoredPreferences& operator=(const RestoredPreferences&) = delete;

private:
    QVariantMap saved_;
};

} // namespace orvane::test
