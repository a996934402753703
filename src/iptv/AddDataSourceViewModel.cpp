/*
 * Holds the form for a new playlist source, checks its address and adds it through the service.
 * Edits and picks lead to validateInput(), which settles simple cases at once and otherwise starts
 * a check in the background; a newer check or a reset stops the running one. Adding is a second
 * background task, with its own flag. Both tasks may outlive the form, so after waiting they look
 * at a guard before touching members: a late check is dropped, while the result of a late add goes
 * to the presenter.
 */
#include "iptv/AddDataSourceViewModel.h"

#include "core/net/NetworkUtility.h"
#include "core/platform/LateOutcome.h"
#include "iptv/DataSourceChangeReceiver.h"
#include "iptv/IPTVText.h"
#include "iptv/TaskFailure.h"
#include "model/IPTVServiceError.h"
#include "shell/ViewStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace orvane {

AddDataSourceViewModel::AddDataSourceViewModel(QObject* parent)
    : AddDataSourceViewModel(ViewStore::shared().iptvService(), parent)
{}

AddDataSourceViewModel::AddDataSourceViewModel(std::shared_ptr<IPTVServiceProtocol> service, QObject* parent)
    : QObject(parent)
    , service_(std::move(service))
{}

AddDataSourceViewModel::~AddDataSourceViewModel()
{
    // Only asks the check to stop. Its coroutine may still resume later, and then finds the form
    // gone.
    stopValidation();
}

void AddDataSourceViewModel::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    Q_EMIT nameChanged();
    Q_EMIT formChanged();
    // A form whose address came first waits for its name: the name completes it.
    if (validationStatus_ == ValidationStatus::none)
        validateInput();
}

void AddDataSourceViewModel::setUrl(const QString& url)
{
    if (url == url_)
        return;
    url_ = url;
    Q_EMIT urlChanged();
    Q_EMIT formChanged();
}

void AddDataSourceViewModel::setShowingAlert(bool showing)
{
    if (showing == showingAlert_)
        return;
    showingAlert_ = showing;
    Q_EMIT showingAlertChanged();
}

void AddDataSourceViewModel::setPresenter(QObject* presenter)
{
    if (presenter == presenter_)
        return;
    presenter_ = presenter;
    Q_EMIT presenterChanged();
}

bool AddDataSourceViewModel::canAddDataSource() const
{
    // A valid status is required, so the form cannot be submitted while its check is running or
    // after it has failed.
    return hasRequiredFields() && validationStatus_ == ValidationStatus::valid && !isAdding_ &&
           !isValidating_;
}

bool AddDataSourceViewModel::hasRequiredFields() const
{
    return !trimmed(name_).isEmpty() && !trimmed(url_).isEmpty();
}

void AddDataSourceViewModel::validateInput()
{
    const QString name = trimmed(name_);
    const QString url = trimmed(url_);
    // Stops the old check on every path, including those that start no new one, so its answer
    // cannot overwrite the state set below.
    stopValidation();
    if (name.isEmpty() || url.isEmpty()) {
        setValidation(ValidationStatus::none, QString(), false);
        return;
    }
    if (!NetworkUtility::isValidURL(url)) {
        setValidation(ValidationStatus::invalid, iptvText("invalid_url_format"), false);
        return;
    }
    startValidation(url);
}

void AddDataSourceViewModel::startValidation(const QString& url)
{
    // The state and the stop source are in place before validate() is called, because the
    // coroutine starts running at once and, if it ended without waiting, would otherwise have its
    // result overwritten here.
    setValidation(ValidationStatus::validating, iptvText("正在验证播放列表..."), true);
    // Copies of a stop source share one state, so a request through runningCheck_ reaches the
    // token handed out below.
    std::stop_source stop;
    runningCheck_ = stop;
    (void)validate(url, ++checksStarted_, stop.get_token());
}

// Address and token are taken by value because the coroutine goes on after its caller has returned
// and needs its own copies.
QCoro::Task<void> AddDataSourceViewModel::validate(QString url, quint64 check, std::stop_token stop)
{
    // A copy of its own keeps the service alive for this call even when the form goes away
    // meanwhile.
    const auto service = service_;
    const auto self = LateOutcome<AddDataSourceViewModel>::drop(this);
    QCoro::Task<IPTVAddressCheck> checking = service->checkDataSourceUrl(std::move(url), stop);
    const std::exception_ptr failure = (co_await std::move(checking)).failure;
    // The guard comes first, since the counter is a member. The number tells this check from a
    // later one: if check 1 resumes after check 2 has started, 1 differs from 2 and it leaves
    // without a trace.
    if (!self || stop.stop_requested() || self->checksStarted_ != check)
        co_return;
    runningCheck_.reset();
    if (!failure) {
        setValidation(ValidationStatus::valid, iptvText("playlist_validation_successful"), false);
        co_return;
    }
    // The reason the alerts of a refresh or an edit give: the download's failure with its
    // status, or why the list could not be read.
    const QString reason = IPTVErrorHandler::alertInfo(failure).message;
    // Falls back to a general text so that an invalid status always comes with an explanation.
    setValidation(ValidationStatus::invalid,
                  reason.isEmpty() ? iptvText("cannot_access_or_parse_playlist") : reason, false);
}

// Leaves status and flag alone. A stopped check no longer updates them either, so a caller that
// keeps the form must call setValidation() afterwards.
void AddDataSourceViewModel::stopValidation()
{
    if (!runningCheck_)
        return;
    runningCheck_->request_stop();
    runningCheck_.reset();
}

QCoro::Task<void> AddDataSourceViewModel::addDataSource()
{
    // Local copies, because the name is still needed for the log and the alert when the form has
    // been reset or is gone.
    const QString name = trimmed(name_);
    const QString url = trimmed(url_);
    // Tested again here, as startAdd() can be called without asking canAddDataSource().
    if (name.isEmpty() || url.isEmpty() || !NetworkUtility::isValidURL(url)) {
        showAlert(IPTVErrorHandler::alertInfo(IPTVServiceError::invalidUrl()));
        co_return;
    }
    setAdding(true);
    const auto service = service_;
    // The receiver is taken before waiting, since presenter_ cannot be read once the form is gone.
    const auto self = LateOutcome<AddDataSourceViewModel, IPTVErrorHandler::AlertInfo, bool>::handOn(
        this, lateOutcomeReceiver(presenter_));
    QCoro::Task<void> adding = service->addDataSource(name, url);
    QCoro::Task<TaskOutcome> outcome = failureOf(std::move(adding));
    const TaskOutcome ended = co_await std::move(outcome);
    const std::exception_ptr failure = ended.failure;
    // A failure leaves name and address in the form, so the user can correct them and try again.
    // The flag passed on with the alert tells the presenter whether a source was added.
    if (failure) {
        const auto alert = IPTVErrorHandler::logFailure(QStringLiteral("Add data source"), failure, name);
        if (!self) {
            self.passOn(alert, false);
            co_return;
        }
        showAlert(alert);
        setAdding(false);
        co_return;
    }
    IPTVErrorHandler::logSuccess(QStringLiteral("Add data source"), name);
    if (!self) {
        // Nobody saw the form's own answer (it closes on success): the presenter shows it.
        self.passOn(IPTVErrorHandler::successAlert(iptvText("add_successful"),
                                                   iptvText("数据源 %1 已成功添加").arg(name)),
                    true);
        co_return;
    }
    // Runs while isAdding_ is still set, so the form does not offer adding again in between.
    resetForm();
    if (onDataSourceAdded)
        onDataSourceAdded();
    Q_EMIT dataSourceAdded();
    // A handler of the signal may have closed the form, so the guard is asked once more.
    if (self)
        setAdding(false);
}

void AddDataSourceViewModel::startAdd()
{
    (void)addDataSource();
}

void AddDataSourceViewModel::resetForm()
{
    // Read before stopValidation(), which clears runningCheck_. A check stopped here will not
    // lower the validating flag itself, so that is done below.
    const bool checking = runningCheck_.has_value();
    stopValidation();
    url_.clear();
    Q_EMIT urlChanged();
    // Cleared directly: setName() could start a validation in the middle of the reset.
    name_.clear();
    Q_EMIT nameChanged();
    setValidation(ValidationStatus::none, QString(), checking ? false : isValidating_);
    Q_EMIT formChanged();
}

QList<AddDataSourceViewModel::PredefinedDataSource> AddDataSourceViewModel::predefinedDataSources()
{
    return {
        {iptvText("example_datasource"), QString::fromLatin1(exampleUrl), iptvText("example_m3u_playlist")}};
}

QVariantList AddDataSourceViewModel::predefinedDataSourceRows() const
{
    QVariantList rows;
    for (const PredefinedDataSource& source : predefinedDataSources())
        rows.append(QVariantMap{{QStringLiteral("name"), source.name},
                                {QStringLiteral("url"), source.url},
                                {QStringLiteral("description"), source.description}});
    return rows;
}

void AddDataSourceViewModel::selectPredefinedDataSource(const PredefinedDataSource& source)
{
    // Both fields are written before any signal, and not through setName(), which could validate
    // the new name together with the old address.
    name_ = source.name;
    url_ = source.url;
    Q_EMIT nameChanged();
    Q_EMIT urlChanged();
    Q_EMIT formChanged();
    validateInput();
}

void AddDataSourceViewModel::selectPredefinedDataSourceAt(int index)
{
    const QList<PredefinedDataSource> sources = predefinedDataSources();
    // An index outside the list is ignored.
    if (index >= 0 && index < sources.size())
        selectPredefinedDataSource(sources[index]);
}

void AddDataSourceViewModel::pasteFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? normalizeURL(clipboard->text()) : QString();
    if (text.isEmpty())
        return;
    setUrl(text);
    // Needed because setUrl() does not validate. It also runs when the pasted address equals the
    // old one, so pasting again repeats the check.
    validateInput();
}

void AddDataSourceViewModel::useExampleURL()
{
    url_ = QString::fromLatin1(exampleUrl);
    Q_EMIT urlChanged();
    Q_EMIT formChanged();
    // The name is left as it is; while it is empty this sets the status to none, and setName()
    // starts the check later.
    validateInput();
}

QCoro::Task<bool> AddDataSourceViewModel::checkURLReachable()
{
    const QString url = trimmed(url_);
    if (!NetworkUtility::isValidURL(url))
        co_return false;
    // After the wait only locals are used, so this needs no guard. The answer goes to the caller
    // alone and leaves the form's validation state as it was.
    const auto service = service_;
    QCoro::Task<bool> checking = service->validateDataSourceUrl(url);
    const bool reachable = co_await std::move(checking);
    co_return reachable;
}

void AddDataSourceViewModel::dismissAlert()
{
    // Hidden before its content is dropped, the reverse of showAlert(), so the alert is not marked
    // as showing without content.
    setShowingAlert(false);
    alert_.reset();
    Q_EMIT alertChanged();
}

QString AddDataSourceViewModel::normalizeURL(const QString& text)
{
    const QString trimmedText = text.trimmed();
    if (trimmedText.isEmpty() || trimmedText.startsWith(QLatin1String("http://")) ||
        trimmedText.startsWith(QLatin1String("https://")))
        return trimmedText;
    // Text with neither prefix is taken as an http address. Empty text returned above without one,
    // which lets the paste see that there is nothing to use.
    return QStringLiteral("http://") + trimmedText;
}

QString AddDataSourceViewModel::iconName(ValidationStatus status)
{
    switch (status) {
    case ValidationStatus::none:
        return {};
    case ValidationStatus::validating:
        return QStringLiteral("clock");
    case ValidationStatus::valid:
        return QStringLiteral("checkmark.circle");
    case ValidationStatus::invalid:
        return QStringLiteral("xmark.circle");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new status is not handled.
    return {};
}

QString AddDataSourceViewModel::color(ValidationStatus status)
{
    switch (status) {
    case ValidationStatus::none:
        return QStringLiteral("#99ffffff");
    case ValidationStatus::validating:
        return QStringLiteral("#0A84FF");
    case ValidationStatus::valid:
        return QStringLiteral("#34C759");
    case ValidationStatus::invalid:
        return QStringLiteral("#FF453A");
    }
    return {};
}

void AddDataSourceViewModel::setValidation(ValidationStatus status, const QString& message, bool validating)
{
    // Compared before the members are overwritten. Status and message are then stored before the
    // first signal, so a listener to isValidatingChanged already reads the new ones.
    const bool changed = status != validationStatus_ || message != validationMessage_;
    validationStatus_ = status;
    validationMessage_ = message;
    if (validating != isValidating_) {
        isValidating_ = validating;
        Q_EMIT isValidatingChanged();
    }
    if (changed)
        Q_EMIT validationChanged();
    // Sent on every call, even when nothing changed.
    Q_EMIT formChanged();
}

void AddDataSourceViewModel::setAdding(bool adding)
{
    if (adding == isAdding_)
        return;
    isAdding_ = adding;
    Q_EMIT isAddingChanged();
    Q_EMIT formChanged();
}

void AddDataSourceViewModel::showAlert(IPTVErrorHandler::AlertInfo alert)
{
    // Content first, then the flag, so whoever reacts to the alert being shown finds its text in
    // place.
    alert_ = std::move(alert);
    Q_EMIT alertChanged();
    setShowingAlert(true);
}

} // namespace orvane
