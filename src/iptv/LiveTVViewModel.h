#pragma once

#include "iptv/ChannelListModel.h"
#include "iptv/ChannelSearchIndex.h"
#include "iptv/DataSourceChangeReceiver.h"
#include "iptv/IPTVErrorHandler.h"
#include "model/IPTVServiceProtocol.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The state and operations behind the live-TV page: the stored channels narrowed by a
// category and a typed search, the category chips, the counts and texts of the footer, the
// two sheets and the alert, and loading, adding, refreshing and playing.
//
// The first chip, "all", is no category: a playlist category whose text reads the same is a
// category of its own. The lists are read from the IPTV service; what it answers is shown
// once the answer is in.
//
// GUI thread only; no operation throws. Every operation that waits for the service keeps
// working after the model was deleted meanwhile (it then stops).
class LiveTVViewModel : public QObject, public DataSourceChangeReceiver
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::ChannelListModel* filteredChannels READ filteredChannelModel CONSTANT)
    Q_PROPERTY(QStringList categories READ categoryTitles NOTIFY categoriesChanged)
    Q_PROPERTY(int selectedCategoryIndex READ selectedCategoryIndex NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategoryTitle NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The stored lists are being read.
    Q_PROPERTY(bool isReading READ isReading NOTIFY isReadingChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool showingAddDataSource READ showingAddDataSource WRITE setShowingAddDataSource NOTIFY
                   showingAddDataSourceChanged)
    Q_PROPERTY(bool showingManageDataSources READ showingManageDataSources WRITE setShowingManageDataSources
                   NOTIFY showingManageDataSourcesChanged)
    Q_PROPERTY(bool showingAlert READ showingAlert WRITE setShowingAlert NOTIFY showingAlertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(int dataSourceCount READ dataSourceCount NOTIFY dataSourceInfoChanged)
    Q_PROPERTY(int enabledDataSourceCount READ enabledDataSourceCount NOTIFY dataSourceInfoChanged)
    Q_PROPERTY(bool hasChannels READ hasChannels NOTIFY textsChanged)
    Q_PROPERTY(bool hasFilteredChannels READ hasFilteredChannels NOTIFY textsChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY textsChanged)
    Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY textsChanged)
    Q_PROPERTY(QString channelCountText READ channelCountText NOTIFY textsChanged)
    Q_PROPERTY(QString dataSourceText READ dataSourceText NOTIFY textsChanged)
    Q_PROPERTY(QString lastUpdateText READ lastUpdateText NOTIFY textsChanged)

public:
    using Channels = IPTVServiceProtocol::Channels;
    // Starts a channel; throws what the launcher throws.
    using Player = std::function<void(const std::shared_ptr<IPTVChannel>&)>;

    // Over the app's IPTV service and launcher.
    explicit LiveTVViewModel(QObject* parent = nullptr);
    // `play` empty: the shared IPTVPlayerIntegration.
    explicit LiveTVViewModel(std::shared_ptr<IPTVServiceProtocol> service, Player play = {},
                             QObject* parent = nullptr);
    ~LiveTVViewModel() override;

    // The localised name of the chip that shows every category.
    static QString allText();

    ChannelListModel* filteredChannelModel() { return &filtered_; }
    const Channels& channels() const { return channels_; }
    const Channels& filteredChannels() const { return filtered_.channels(); }
    // The stored categories, without the "all" chip.
    const QStringList& storedCategories() const { return categories_; }
    QStringList categoryTitles() const;
    // None: "all".
    const std::optional<QString>& selectedCategory() const { return selectedCategory_; }
    int selectedCategoryIndex() const;
    QString selectedCategoryTitle() const;
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool isLoading() const { return isLoading_; }
    bool isReading() const { return readsRunning_ > 0; }
    const QString& statusMessage() const { return statusMessage_; }
    bool showingAddDataSource() const { return showingAddDataSource_; }
    void setShowingAddDataSource(bool showing);
    bool showingManageDataSources() const { return showingManageDataSources_; }
    void setShowingManageDataSources(bool showing);
    bool showingAlert() const { return showingAlert_; }
    void setShowingAlert(bool showing);
    QString alertTitle() const;
    QString alertMessage() const;
    const std::optional<IPTVErrorHandler::AlertInfo>& alertInfo() const { return alert_; }
    int dataSourceCount() const { return int(dataSourceCount_); }
    int enabledDataSourceCount() const { return int(enabledDataSourceCount_); }
    const std::optional<QDateTime>& lastUpdateDate() const { return lastUpdateDate_; }

    bool hasChannels() const { return !channels_.isEmpty(); }
    bool hasFilteredChannels() const { return filtered_.size() > 0; }
    bool showsEmptyState() const { return channels_.isEmpty() && !isLoading_; }
    bool canRefresh() const { return !isLoading_ && dataSourceCount_ > 0; }
    QString channelCountText() const;
    QString dataSourceText() const;
    QString lastUpdateText() const;

    QCoro::Task<void> loadData();
    QCoro::Task<void> loadChannels();
    QCoro::Task<void> loadCategories();
    QCoro::Task<void> loadDataSourceInfo();
    void filterChannels();
    // None: "all".
    void selectCategory(std::optional<QString> category);
    Q_INVOKABLE void selectCategoryAt(int index);
    Q_INVOKABLE void clearSearch();
    QCoro::Task<void> addDataSource(QString name, QString url);
    QCoro::Task<void> refreshDataSources();
    QCoro::Task<bool> validateDataSourceUrl(QString url);
    void playChannel(const std::shared_ptr<IPTVChannel>& channel);
    Q_INVOKABLE void playChannelAt(int row);
    Q_INVOKABLE void showAddDataSource() { setShowingAddDataSource(true); }
    Q_INVOKABLE void hideAddDataSource() { setShowingAddDataSource(false); }
    Q_INVOKABLE void showManageDataSources() { setShowingManageDataSources(true); }
    Q_INVOKABLE void hideManageDataSources() { setShowingManageDataSources(false); }
    Q_INVOKABLE void dismissAlert();
    QCoro::Task<void> performBackgroundRefresh();
    QCoro::Task<void> cleanupData();

    // The page's buttons: each starts its operation and returns at once.
    Q_INVOKABLE void startLoadData();
    Q_INVOKABLE void startRefresh();

    // A change of the sources that one of the page's sheets started ended after the sheet
    // closed: the lists are read again when the store changed, and the outcome is shown.
    void takeLateOutcome(const IPTVErrorHandler::AlertInfo& outcome, bool changed) override;

Q_SIGNALS:
    void categoriesChanged();
    void selectedCategoryChanged();
    void searchTextChanged();
    void isLoadingChanged();
    void isReadingChanged();
    void statusMessageChanged();
    void showingAddDataSourceChanged();
    void showingManageDataSourcesChanged();
    void showingAlertChanged();
    void alertChanged();
    void dataSourceInfoChanged();
    void textsChanged();
    // The stored sources changed through the page: a refresh of them all ended, or a late
    // outcome that changed the store came in. What shows them (an open sheet) reads them again.
    void sourcesChanged();

private:
    void setLoading(bool loading);
    void setStatusMessage(const QString& message);
    void showAlert(IPTVErrorHandler::AlertInfo alert);
    void setReads(int delta);
    // The positions in `channels_` of the channels the category and this lower-cased query keep.
    ChannelListModel::Positions keptPositions(const QString& query);

    std::shared_ptr<IPTVServiceProtocol> service_;
    Player play_;
    Channels channels_;
    // The searched texts of `channels_`; the positions of all of them and of each category's.
    ChannelSearchIndex searchIndex_;
    ChannelListModel::Positions allPositions_;
    QHash<QString, ChannelListModel::Positions> categoryPositions_;
    // The searches typed in the category narrowed, each query holding the one before it: a
    // query that extends one of them filters only that one's channels, and one typed back
    // to (Backspace) is answered at once.
    struct Narrowing
    {
        QString query;
        ChannelListModel::Positions positions;
    };
    std::vector<Narrowing> narrowings_;
    std::optional<QString> narrowedCategory_;
    ChannelListModel filtered_;
    QStringList categories_;
    std::optional<QString> selectedCategory_;
    QString searchText_;
    bool isLoading_ = false;
    int readsRunning_ = 0;
    QString statusMessage_;
    bool showingAddDataSource_ = false;
    bool showingManageDataSources_ = false;
    bool showingAlert_ = false;
    std::optional<IPTVErrorHandler::AlertInfo> alert_;
    qsizetype dataSourceCount_ = 0;
    qsizetype enabledDataSourceCount_ = 0;
    std::optional<QDateTime> lastUpdateDate_;
    // A refresh is cancelled by starting another: each knows its number.
    quint64 refreshesStarted_ = 0;
    // The reads started of each list: only the newest one's answer is applied.
    quint64 channelReads_ = 0;
    quint64 categoryReads_ = 0;
    quint64 infoReads_ = 0;
};

} // namespace orvane
