#pragma once

#include "core/storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QVariant>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << (value.isValid() ? value.typeName() : "invalid") << '(' << value.toString().toStdString() << ')';
}

namespace orvane::test {

// One preference-backed property of a store, as a reader, a writer and the file see it.
struct PropertyCase
{
    const char* property;
    QString key;
    QVariant fallback;     // what a fresh install reads
    QVariantList unusable; // stored values that must read as the fallback
    QVariant written;      // a value set through the property
    QVariant storedForm;   // what then lies under the key
};

// Checks every case against a store over `prefs`: defaults on a fresh install, unusable
// stored values read as the default and are left as they are, a write stores the stored
// form and announces itself once, and a write that bypasses the store is announced too.
inline void checkProperties(QObject& store, UserDefaults& prefs, const std::vector<PropertyCase>& cases)
{
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.property);
        const QMetaObject* meta = store.metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
        ASSERT_TRUE(property.isValid());
        ASSERT_TRUE(property.hasNotifySignal());

        EXPECT_EQ(store.property(c.property), c.fallback);
        EXPECT_FALSE(prefs.contains(c.key));

        for (const QVariant& stored : c.unusable) {
            SCOPED_TRACE(stored.toString().toStdString());
            prefs.setValue(c.key, stored);
            EXPECT_EQ(store.property(c.property), c.fallback);
            EXPECT_EQ(prefs.object(c.key), stored); // the default is not written back
        }
        prefs.remove(c.key);

        QSignalSpy spy(&store, property.notifySignal());
        ASSERT_TRUE(store.setProperty(c.property, c.written));
        EXPECT_EQ(spy.count(), 1);
        const QVariant stored = prefs.object(c.key);
        EXPECT_EQ(stored.typeId(), c.storedForm.typeId());
        EXPECT_EQ(stored, c.storedForm);
        EXPECT_EQ(store.property(c.property), c.written);

        prefs.setValue(c.key, c.storedForm);
        EXPECT_EQ(spy.count(), 2);
    }
}

} // namespace orvane::test
