#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace orvane {

class UserDefaults;

// Bytes kept in the preferences of the folder both programs share (the app group). Only byte
// strings are stored; any other value is ignored.
class ORVXGroupLocalStorage
{
public:
    inline static const QString kSuiteName = QStringLiteral("group.top.keltam.app.Orvane");

    // Over `client`, or over the group's own preference file, opened on first use.
    explicit ORVXGroupLocalStorage(UserDefaults* client = nullptr);
    ~ORVXGroupLocalStorage();
    ORVXGroupLocalStorage(const ORVXGroupLocalStorage&) = delete;
    ORVXGroupLocalStorage& operator=(const ORVXGroupLocalStorage&) = delete;

    static ORVXGroupLocalStorage& sharedInstance();

    void setObject(const QVariant& value, const QString& key);
    // Invalid when the key holds nothing.
    QVariant objectForKey(const QString& key);

    // $XDG_DATA_HOME/orvane/shared/group.top.keltam.app.Orvane.json unless set.
    UserDefaults& client();
    void setClient(UserDefaults& client) { client_ = &client; }

private:
    UserDefaults* client_;
    std::unique_ptr<UserDefaults> own_;
};

} // namespace orvane
