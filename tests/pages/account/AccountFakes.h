#pragma once

// What the account page talks to besides the site manager, recorded for the tests.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvane::test {

// Stands in for the login manager: records the attempts and lets the test decide their end.
class AccountLoginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoggingIn MEMBER isLoggingIn NOTIFY changed)
    Q_PROPERTY(bool showError MEMBER showError NOTIFY changed)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage NOTIFY changed)

public:
    Q_INVOKABLE void startLogin(const QString& server, const QString& username, const QString&,
                                const QString&, int)
    {
        attempts.append(server + QLatin1Char('|') + username);
    }
    Q_INVOKABLE void clearError() {}

    bool isLoggingIn = false;
    bool showError = false;
    QString errorMessage;
    QStringList attempts;

Q_SIGNALS:
    void changed();
    void loginFinished(bool succeeded);
};

// What the page pushes.
class AccountNavigator : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void navigate(const QVariant& route) { routes.append(route); }
    QVariantList routes;
};

} // namespace orvane::test
