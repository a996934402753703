#pragma once

#include "iptv/IPTVErrorHandler.h"
#include "model/IPTVServiceProtocol.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace orvane {

// The form that adds a playlist source: a name and an address, the address checked first
// by downloading and parsing it through the IPTV service, the outcome shown as a status,
// then the source added.
//
// Only the newest check counts: a newer edit, clearing a field or a reset stops the check
// that runs (its download is abandoned) and ignores its answer.
//
// An add goes on when the form closes while its playlist downloads: the source is stored,
// and the outcome goes to the form's presenter.
//
// GUI thread only; no operation throws.
class AddDataSourceViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY isValidatingChanged)
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY isAddingChanged)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationChanged)
    Q_PROPERTY(orvane::AddDataSourceViewModel::ValidationStatus validationStatus READ validationStatus NOTIFY
                   validationChanged)
    Q_PROPERTY(QString statusIconName READ statusIconName NOTIFY validationChanged)
    Q_PROPERTY(QString statusColor READ statusColor NOTIFY validationChanged)
    Q_PROPERTY(bool showingAlert READ showingAlert WRITE setShowingAlert NOTIFY showingAlertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(bool canAddDataSource READ canAddDataSource NOTIFY formChanged)
    Q_PROPERTY(bool hasRequiredFields READ hasRequiredFields NOTIFY formChanged)
    Q_PROPERTY(bool hasURL READ hasURL NOTIFY formChanged)
    Q_PROPERTY(QVariantList predefinedDataSources READ predefinedDataSourceRows CONSTANT)
    // What presents the form: an add that ends after the form has closed hands its outcome
    // there.
    Q_PROPERTY(QObject* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)

public:
    enum class ValidationStatus
    {
        none,
        validating,
        valid,
        invalid,
    };
    Q_ENUM(ValidationStatus)

    struct PredefinedDataSource
    {
        QString name;
        QString url;
        QString description;
    };

    static constexpr const char* exampleUrl = "https://iptv.example.com/playlist.m3u";

    // Over the app's IPTV service.
    explicit AddDataSourceViewModel(QObject* parent = nullptr);
    explicit AddDataSourceViewModel(std::shared_ptr<IPTVServiceProtocol> service, QObject* parent = nullptr);
    ~AddDataSourceViewModel() override;

    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QString& url() const { return url_; }
    void setUrl(const QString& url);
    bool isValidating() const { return isValidating_; }
    bool isAdding() const { return isAdding_; }
    const QString& validationMessage() const { return validationMessage_; }
    ValidationStatus validationStatus() const { return validationStatus_; }
    QString statusIconName() const { return iconName(validationStatus_); }
    QString statusColor() const { return color(validationStatus_); }
    bool showingAlert() const { return showingAlert_; }
    void setShowingAlert(bool showing);
    const std::optional<IPTVErrorHandler::AlertInfo>& alertInfo() const { return alert_; }
    QString alertTitle() const { return alert_ ? alert_->title : QString(); }
    QString alertMessage() const { return alert_ ? alert_->message : QString(); }

    QObject* presenter() const { return presenter_; }
    void setPresenter(QObject* presenter);

    bool canAddDataSource() const;
    bool hasRequiredFields() const;
    bool hasURL() const { return !trimmed(url_).isEmpty(); }

    // Called after every successful add.
    std::function<void()> onDataSourceAdded;

    // Re-checks the form: a blank field clears the status, a malformed address is refused at
    // once, a well-formed one is checked over the network.
    Q_INVOKABLE void validateInput();
    QCoro::Task<void> addDataSource();
    Q_INVOKABLE void startAdd();
    void resetForm();
    static QList<PredefinedDataSource> predefinedDataSources();
    QVariantList predefinedDataSourceRows() const;
    void selectPredefinedDataSource(const PredefinedDataSource& source);
    Q_INVOKABLE void selectPredefinedDataSourceAt(int index);
    // The clipboard's text becomes the address, completed and checked; an empty clipboard
    // changes nothing.
    Q_INVOKABLE void pasteFromClipboard();
    void useExampleURL();
    QCoro::Task<bool> checkURLReachable();
    Q_INVOKABLE void dismissAlert();

    // Without the white space at both ends; a text without "http://" or "https://" in front
    // gets "http://".
    Q_INVOKABLE static QString normalizeURL(const QString& text);
    static QString trimmed(const QString& text) { return text.trimmed(); }
    static QString iconName(ValidationStatus status);
    static QString color(ValidationStatus status);

Q_SIGNALS:
    void nameChanged();
    void urlChanged();
    void isValidatingChanged();
    void isAddingChanged();
    void validationChanged();
    void showingAlertChanged();
    void alertChanged();
    void formChanged();
    void dataSourceAdded();
    void presenterChanged();

private:
    void startValidation(const QString& url);
    QCoro::Task<void> validate(QString url, quint64 check, std::stop_token stop);
    void stopValidation();
    void setValidation(ValidationStatus status, const QString& message, bool validating);
    void setAdding(bool adding);
    void showAlert(IPTVErrorHandler::AlertInfo alert);

    std::shared_ptr<IPTVServiceProtocol> service_;
    QString name_;
    QString url_;
    bool isValidating_ = false;
    bool isAdding_ = false;
    QString validationMessage_;
    ValidationStatus validationStatus_ = ValidationStatus::none;
    bool showingAlert_ = false;
    std::optional<IPTVErrorHandler::AlertInfo> alert_;
    // The running check: its number (only the newest may answer) and how to stop it.
    quint64 checksStarted_ = 0;
    std::optional<std::stop_source> runningCheck_;
    QPointer<QObject> presenter_;
};

} // namespace orvane
