/*
 * Drives the add-drive dialog: it holds the typed fields, asks the servers through replaceable
 * service functions and hands an accepted drive to the view model. confirm() branches on the
 * chosen kind: OneDrive opens a sign-in address and closes the dialog, while the other kinds go
 * through checkAndAdd(), which waits for the server's answer first. Both paths raise ongoing_,
 * which blocks a second confirm, and report to a form that still exists through dismissRequested
 * or a failure key.
 */
#include "drives/AddDriveForm.h"

#include "core/platform/Application.h"
#include "core/platform/LateOutcome.h"
#include "core/registry/BeanContainer.h"
#include "drives/AddDriveViewModel.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXOneDriveApi.h"
#include "drives/ORVXWebDavFileApi.h"

#include <QVariantMap>

namespace orvane {

AddDriveForm::Services AddDriveForm::standardServices()
{
    Services services;
    services.webdavCheck = [](QString server, QString username, QString password) {
        return ORVXWebDavFileApi::check(std::move(server), std::move(username), std::move(password));
    };
    services.alistSignIn = [](QString server, QString username, QString password) {
        return ORVXAlistDriveApi::signIn(std::move(server), std::move(username), std::move(password));
    };
    services.oneDriveAuth = [](std::shared_ptr<ORVXOneDriveAction> listener) {
        // The pending sign-in keeps the listener until the redirect reaches ORVXDriveHelper,
        // long after the dialog is gone.
        return ORVXOneDriveApi::auth(OneDriveEndpoints::standard(), std::move(listener));
    };
    services.openUrl = [](const QString& url) { Application::shared().open(url); };
    services.offersOneDrive = !OneDriveEndpoints::standard().clientId.isEmpty();
    return services;
}

AddDriveForm::AddDriveForm(QObject* parent)
    : AddDriveForm(standardServices(), parent)
{}

// offeredTypes() reads services_, so services_ has to stay declared before type_ in the class.
// constFirst() needs at least one offered kind.
AddDriveForm::AddDriveForm(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , viewModel_(std::make_shared<AddDriveViewModel>())
    , type_(offeredTypes().constFirst())
{}

AddDriveForm::~AddDriveForm() = default;

// An unknown or already chosen kind also returns early, without a signal.
void AddDriveForm::setSelectedType(const QString& type)
{
    const std::optional<DriveType> chosen = driveTypeFromRawValue(type);
    if (!chosen || *chosen == type_ || !offeredTypes().contains(*chosen))
        return;
    type_ = *chosen;
    // The failure line was about the former kind, so it is cleared with the change.
    setFailure({});
    Q_EMIT selectedTypeChanged();
}

QList<DriveType> AddDriveForm::offeredTypes() const
{
    QList<DriveType> types = allDriveTypes();
    if (!services_.offersOneDrive)
        types.removeAll(DriveType::oneDrive);
    return types;
}

QStringList AddDriveForm::types() const
{
    QStringList names;
    for (DriveType type : offeredTypes())
        names.append(rawValue(type));
    return names;
}

QString AddDriveForm::symbolFor(const QString& type) const
{
    const std::optional<DriveType> kind = driveTypeFromRawValue(type);
    return kind ? symbolName(*kind) : QString();
}

void AddDriveForm::setFields(const QString& remark, const QString& serverUrl, const QString& username,
                             const QString& password)
{
    remark_ = remark;
    serverUrl_ = serverUrl;
    username_ = username;
    password_ = password;
    Q_EMIT fieldsChanged();
}

void AddDriveForm::setOngoing(bool ongoing)
{
    if (ongoing == ongoing_)
        return;
    ongoing_ = ongoing;
    Q_EMIT ongoingChanged();
}

// Both parts are compared, so the same key with a new status, say 500 and then 503, still signals.
void AddDriveForm::setFailure(const QString& key, int status)
{
    if (key == failure_ && status == failureStatus_)
        return;
    failure_ = key;
    failureStatus_ = status;
    Q_EMIT failureChanged();
}

// Only serverFailed can carry a number: status 503 gives the "_status" key with 503, status 0 the
// plain key with 0. noAnswer leaves the switch and takes the last return.
std::pair<QString, int> AddDriveForm::failureLine(const DriveFailure& failure)
{
    switch (failure.kind) {
    case DriveFailure::Kind::credentials:
        return {QStringLiteral("drive_check_credentials"), 0};
    case DriveFailure::Kind::noAccess:
        return {QStringLiteral("drive_check_no_access"), 0};
    case DriveFailure::Kind::notFound:
        return {QStringLiteral("drive_check_not_found"), 0};
    case DriveFailure::Kind::serverFailed:
        if (failure.status > 0)
            return {QStringLiteral("drive_check_server_failed_status"), failure.status};
        return {QStringLiteral("drive_check_server_failed"), 0};
    case DriveFailure::Kind::tooLarge:
        return {QStringLiteral("drive_check_too_large"), 0};
    case DriveFailure::Kind::noAnswer:
        break;
    }
    return {QStringLiteral("drive_check_no_answer"), 0};
}

void AddDriveForm::startConfirm()
{
    (void)confirm();
}

QCoro::Task<> AddDriveForm::confirm()
{
    if (ongoing_)
        co_return;
    // Set before the branch because both paths rely on it: checkAndAdd() copies it into the
    // dictionary, and the view model falls back on it when a dictionary has no remark. An empty
    // field becomes the raw value of the kind.
    viewModel_->remark = remark_.isEmpty() ? rawValue(type_) : remark_;
    if (type_ == DriveType::oneDrive) {
        confirmOneDrive();
        co_return;
    }
    auto check = checkAndAdd();
    co_await std::move(check);
}

void AddDriveForm::confirmOneDrive()
{
    setOngoing(true);
    setFailure({});
    BeanContainer::shared().setBean<ORVXOneDriveAction>(viewModel_);
    const QString address = services_.oneDriveAuth(viewModel_);
    if (address.isEmpty()) {
        // No application id in this build: there is no sign-in to open.
        setOngoing(false);
        setFailure(oneDriveMissingKey);
        return;
    }
    // ongoing_ stays true from here on, so a further confirm on this form does nothing while it
    // closes.
    services_.openUrl(address);
    Q_EMIT dismissRequested();
}

QCoro::Task<> AddDriveForm::checkAndAdd()
{
    // The form may be destroyed during the await below; self tells afterwards whether it still
    // exists.
    const auto self = LateOutcome<AddDriveForm>::drop(this);
    setOngoing(true);
    setFailure({});
    // Local copies keep the values of this confirm: the fields can be edited, or vanish with the
    // form, before the server answers.
    const DriveType type = type_;
    const QString server = serverUrl_;
    const QString username = username_;
    const QString password = password_;
    // Kept by the task: the dialog may close while the server is asked.
    const std::shared_ptr<AddDriveViewModel> viewModel = viewModel_;

    QVariantMap dictionary{{QStringLiteral("remark"), viewModel->remark},
                           {QStringLiteral("username"), username},
                           {QStringLiteral("password"), password}};
    // Stays empty when the server accepts; every later decision rests on that.
    std::optional<DriveFailure> failure;
    if (type == DriveType::webdav) {
        auto checking = services_.webdavCheck(server, username, password);
        failure = co_await std::move(checking);
        dictionary.insert(QStringLiteral("url"), server);
    } else {
        auto signingIn = services_.alistSignIn(server, username, password);
        const AlistSignIn signedIn = co_await std::move(signingIn);
        // The presence of a token decides, so the failure is read only when there is none.
        if (!signedIn.token)
            failure = signedIn.failure;
        // The keys differ by kind because the view model reads them so: webdavCreated() takes
        // "url", alistCreated() takes "server" and "token".
        dictionary.insert(QStringLiteral("server"), server);
        dictionary.insert(QStringLiteral("token"), signedIn.token.value_or(QString()));
    }
    // A drive the server accepted is added even when the dialog was closed meanwhile.
    if (!failure && type == DriveType::webdav) {
        BeanContainer::shared().setBean<ORVXWebDavAction>(viewModel);
        viewModel->webdavCreated(dictionary);
    } else if (!failure) {
        BeanContainer::shared().setBean<ORVXAlistAction>(viewModel);
        viewModel->alistCreated(dictionary);
    }
    // From here on members of the form are touched, which is why the check stands after the drive
    // is added and before the first signal.
    if (!self)
        co_return;
    setOngoing(false);
    if (!failure) {
        Q_EMIT dismissRequested();
        co_return;
    }
    const auto [key, status] = failureLine(*failure);
    setFailure(key, status);
}

} // namespace orvane
