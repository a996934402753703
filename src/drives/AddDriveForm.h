#pragma once

#include "drives/DriveHttp.h"
#include "drives/DriveType.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class AddDriveViewModel;
class ORVXOneDriveAction;
struct AlistSignIn;

// What the add-drive dialog holds and does: the kind chosen, the typed fields, and the
// confirm that checks WebDAV and Alist credentials against the server before the drive is
// added, or starts a OneDrive sign-in in the browser. The drive itself is made by its
// AddDriveViewModel, created with the form.
//
// Confirm does nothing while a check runs: a second press would add a second drive. A
// refused check keeps the dialog open with everything typed and says why in `failure`, in the
// kinds the drive page names a failed listing by.
// GUI thread only.
class AddDriveForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The raw value of the kind chosen: the first kind offered.
    Q_PROPERTY(QString selectedType READ selectedType WRITE setSelectedType NOTIFY selectedTypeChanged)
    Q_PROPERTY(QStringList types READ types CONSTANT)
    Q_PROPERTY(bool showsServerFields READ showsServerFields NOTIFY selectedTypeChanged)
    Q_PROPERTY(QString serverPlaceholder READ serverPlaceholder NOTIFY selectedTypeChanged)
    Q_PROPERTY(QString remark MEMBER remark_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString serverUrl MEMBER serverUrl_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER username_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER password_ NOTIFY fieldsChanged)
    Q_PROPERTY(bool ongoing READ ongoing NOTIFY ongoingChanged)
    // The string-table key of the line under the confirm button, "" when there is none.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    // The HTTP status or service code the line names (its "%1"), 0 when it names none.
    Q_PROPERTY(int failureStatus READ failureStatus NOTIFY failureChanged)

public:
    static inline const QString oneDriveMissingKey = QStringLiteral("onedrive_not_configured");

    struct Services
    {
        // Why a WebDAV server does not answer with these credentials; nothing when it does.
        std::function<QCoro::Task<std::optional<DriveFailure>>(QString server, QString username,
                                                               QString password)>
            webdavCheck;
        // The token of an Alist sign-in, or why there is none.
        std::function<QCoro::Task<AlistSignIn>(QString server, QString username, QString password)>
            alistSignIn;
        // The OneDrive sign-in address for a sign-in that reports to `listener`, "" when
        // OneDrive sign-in is not configured.
        std::function<QString(std::shared_ptr<ORVXOneDriveAction> listener)> oneDriveAuth;
        // Hands an address to the desktop's browser.
        std::function<void(const QString& url)> openUrl;
        // Whether the build can sign in to OneDrive (it has an application id); a build that
        // cannot offers no OneDrive.
        bool offersOneDrive = true;
    };

    // Over the drive clients and the desktop.
    static Services standardServices();

    explicit AddDriveForm(QObject* parent = nullptr);
    explicit AddDriveForm(Services services, QObject* parent = nullptr);
    ~AddDriveForm() override;

    QString selectedType() const { return rawValue(type_); }
    // A kind that is not offered is not chosen.
    void setSelectedType(const QString& type);
    DriveType type() const { return type_; }
    // The raw values of the kinds offered, in tile order.
    QStringList types() const;
    bool showsServerFields() const { return needsServerFields(type_); }
    QString serverPlaceholder() const { return orvane::serverPlaceholder(type_); }
    bool ongoing() const { return ongoing_; }
    QString failure() const { return failure_; }
    int failureStatus() const { return failureStatus_; }

    // The key of the line that names a refused check, and the status it shows.
    static std::pair<QString, int> failureLine(const DriveFailure& failure);

    // The tile symbol of a kind's raw value.
    Q_INVOKABLE QString symbolFor(const QString& type) const;

    void setFields(const QString& remark, const QString& serverUrl, const QString& username,
                   const QString& password);

    const std::shared_ptr<AddDriveViewModel>& viewModel() const { return viewModel_; }

    // Confirm; a WebDAV or Alist check is awaited by the task.
    QCoro::Task<> confirm();
    Q_INVOKABLE void startConfirm();

Q_SIGNALS:
    void selectedTypeChanged();
    void fieldsChanged();
    void ongoingChanged();
    void failureChanged();
    // The dialog closes.
    void dismissRequested();

private:
    QCoro::Task<> checkAndAdd();
    void confirmOneDrive();
    void setOngoing(bool ongoing);
    void setFailure(const QString& key, int status = 0);
    QList<DriveType> offeredTypes() const;

    Services services_;
    std::shared_ptr<AddDriveViewModel> viewModel_;
    DriveType type_ = DriveType::oneDrive;
    QString remark_;
    QString serverUrl_;
    QString username_;
    QString password_;
    bool ongoing_ = false;
    QString failure_;
    int failureStatus_ = 0;
};

} // namespace orvane
