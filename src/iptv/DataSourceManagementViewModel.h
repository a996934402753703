#pragma once

#include "core/platform/LateOutcome.h"
#include "iptv/DataSourceChangeReceiver.h"
#include "iptv/DataSourceListModel.h"
#include "iptv/IPTVErrorHandler.h"
#include "model/IPTVServiceProtocol.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace orvane {

// The state and operations behind the sheet that looks after the stored playlist sources:
// the list, enabling and disabling, refreshing, editing and deleting a source through the
// IPTV service, the summary line, the edit form's checks and a source's statistics. Every
// outcome becomes the alert the sheet shows; every change reaches the store.
//
// Disabling only saves the flag, so a source whose playlist is down can still be disabled;
// enabling downloads the playlist again and stores the flag only when that succeeds. A new
// address is stored only once its playlist has been read: values that wait to be confirmed
// are kept apart from the stored record, so another save made meanwhile cannot take them
// along. A switch sets the value asked for: a change asked while the same source's toggle
// runs is applied after it, so two quick changes end at the second.
//
// GUI thread only; no operation throws. An operation still waiting when the model is
// deleted (its sheet closed) finishes its store work and hands its outcome to the presenter.
class DataSourceManagementViewModel : public QObject, public DataSourceChangeReceiver
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::DataSourceListModel* sources READ sourceModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(bool hasDataSources READ hasDataSources NOTIFY statusTextChanged)
    Q_PROPERTY(bool showingEditSheet READ showingEditSheet WRITE setShowingEditSheet NOTIFY editingChanged)
    Q_PROPERTY(QString editingSourceId READ editingSourceId NOTIFY editingChanged)
    Q_PROPERTY(QString editingName READ editingName NOTIFY editingChanged)
    Q_PROPERTY(QString editingUrl READ editingUrl NOTIFY editingChanged)
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY isUpdatingChanged)
    Q_PROPERTY(bool showingDeleteConfirmation READ showingDeleteConfirmation NOTIFY deleteConfirmationChanged)
    Q_PROPERTY(QString deleteName READ deleteName NOTIFY deleteConfirmationChanged)
    Q_PROPERTY(bool showingAlert READ showingAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    // What presents the sheet: the outcome of a change that ends after the sheet has closed
    // goes there.
    Q_PROPERTY(QObject* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)

public:
    using Source = std::shared_ptr<IPTVDataSource>;

    // The statistics of one source.
    struct DataSourceStats
    {
        QString name;
        qsizetype channelCount = 0;
        bool isEnabled = true;
        QDateTime lastUpdate;
        // The distinct stored categories of its channels, in code point order.
        QStringList categories;
    };

    // Over the app's IPTV service.
    explicit DataSourceManagementViewModel(QObject* parent = nullptr);
    // Starts the first load at once.
    explicit DataSourceManagementViewModel(std::shared_ptr<IPTVServiceProtocol> service,
                                           QObject* parent = nullptr);

    DataSourceListModel* sourceModel() { return &sources_; }
    const DataSourceListModel::Sources& dataSources() const { return sources_.sources(); }
    bool isLoading() const { return isLoading_; }
    const QString& statusMessage() const { return statusMessage_; }
    QString statusText() const;
    bool hasDataSources() const { return !dataSources().isEmpty(); }
    qsizetype enabledDataSourceCount() const;
    qsizetype totalChannelCount() const;

    const Source& editingDataSource() const { return editing_; }
    bool showingEditSheet() const { return showingEditSheet_; }
    void setShowingEditSheet(bool showing);
    QString editingSourceId() const { return editing_ ? editing_->id : QString(); }
    QString editingName() const { return editing_ ? editing_->name : QString(); }
    QString editingUrl() const { return editing_ ? editing_->url : QString(); }
    bool isUpdating() const { return isUpdating_; }

    const Source& dataSourceToDelete() const { return toDelete_; }
    bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
    QString deleteName() const { return toDelete_ ? toDelete_->name : QString(); }

    bool showingAlert() const { return showingAlert_; }
    const std::optional<IPTVErrorHandler::AlertInfo>& alertInfo() const { return alert_; }
    QString alertTitle() const { return alert_ ? alert_->title : QString(); }
    QString alertMessage() const { return alert_ ? alert_->message : QString(); }

    QCoro::Task<void> loadDataSources();
    // Enables or disables the source, as asked.
    QCoro::Task<void> toggleSource(Source source, bool enabled);
    QCoro::Task<void> refreshSource(Source source);
    void startEditing(const Source& source);
    // Applies the edit to the source being edited: a new address downloads its playlist, a
    // new name alone is saved as it is.
    QCoro::Task<void> updateSource(QString name, QString url);
    void confirmDelete(const Source& source);
    QCoro::Task<void> deleteConfirmedSource();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void cancelEditing();
    Q_INVOKABLE void dismissAlert();

    // The first problem of the edit form, or an empty text when there is none.
    Q_INVOKABLE QString validateSource(const QString& name, const QString& url) const;
    static DataSourceStats getDataSourceStats(const IPTVDataSource& source);

    // The same operations for the sheet, by the source's id. Each change the sheet starts
    // ends with dataSourcesChanged(), whatever its outcome.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void setSourceEnabled(const QString& sourceId, bool enabled);
    Q_INVOKABLE void startRefresh(const QString& sourceId);
    Q_INVOKABLE void startEditing(const QString& sourceId);
    Q_INVOKABLE void startUpdate(const QString& name, const QString& url);
    Q_INVOKABLE void confirmDelete(const QString& sourceId);
    Q_INVOKABLE void startDelete();
    // Channel count, category count, categories and the creation date as shown.
    Q_INVOKABLE QVariantMap detailsOf(const QString& sourceId) const;

    QObject* presenter() const { return presenter_; }
    void setPresenter(QObject* presenter);
    // The outcome of a change of the add sheet it opened, which has closed: the list is read
    // again, the alert shown, and the presenter told.
    void takeLateOutcome(const IPTVErrorHandler::AlertInfo& outcome, bool changed) override;
    QObject* outcomePresenter() const override { return presenter_; }

Q_SIGNALS:
    void isLoadingChanged();
    void statusMessageChanged();
    void statusTextChanged();
    void editingChanged();
    void isUpdatingChanged();
    void deleteConfirmationChanged();
    void alertChanged();
    // A change the sheet started has finished.
    void dataSourcesChanged();
    void presenterChanged();

private:
    using Guard = LateOutcome<DataSourceManagementViewModel, IPTVErrorHandler::AlertInfo, bool>;
    // Checks on the model after a wait; once it has gone, an outcome goes to the presenter.
    Guard guardHandingOn();
    // After a change succeeded: reloads the list; false when the model has gone (the success
    // then went to the presenter).
    QCoro::Task<bool> reloadAfterSuccess(const Guard& self, IPTVErrorHandler::AlertInfo alert);

    // Makes one change of the flag and reports it.
    QCoro::Task<void> applyToggle(Source source, bool enabled);
    Source sourceWithId(const QString& sourceId) const;
    void setLoading(bool loading);
    void setStatusMessage(const QString& message);
    void setUpdating(bool updating);
    void showAlert(IPTVErrorHandler::AlertInfo alert);
    void sourceChanged(const IPTVDataSource& source);

    std::shared_ptr<IPTVServiceProtocol> service_;
    DataSourceListModel sources_;
    bool isLoading_ = false;
    QString statusMessage_;
    Source editing_;
    bool showingEditSheet_ = false;
    // Counts the edit sheets opened: an edit's success closes only the sheet it came from.
    quint64 editSheetsOpened_ = 0;
    bool isUpdating_ = false;
    Source toDelete_;
    bool showingDeleteConfirmation_ = false;
    std::optional<IPTVErrorHandler::AlertInfo> alert_;
    bool showingAlert_ = false;
    // The value last asked for each source whose toggle runs.
    QHash<QString, bool> wantedEnabled_;
    QPointer<QObject> presenter_;
};

} // namespace orvane
