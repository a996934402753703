#pragma once

#include "iptv/ChannelSearchIndex.h"
#include "model/IPTVChannel.h"
#include "model/IPTVDataSource.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

namespace orvane {

class ModelContext;

// The store's playlist sources and channels as two lists held in memory, with the few
// changes and queries the IPTV service needs. The lists are snapshots: a change made through
// the context shows in them after the next load. They are loaded the first time they are
// asked for, not when the manager is made.
//
// Names sort in the user's language order (case-insensitive, numbers by value); categories
// by code point after canonical composition. A failed load is logged and leaves its list
// empty; a failed save throws SaveError and leaves the lists and the store as they were.
//
// Used on the GUI thread only.
class IPTVManager : public QObject
{
    Q_OBJECT

public:
    using Sources = QList<std::shared_ptr<IPTVDataSource>>;
    using Channels = QList<std::shared_ptr<IPTVChannel>>;

    // The store's message when a save wrote nothing.
    class SaveError : public std::exception
    {
    public:
        explicit SaveError(QString message)
            : message_(std::move(message))
            , what_(message_.toUtf8())
        {}
        const QString& localizedDescription() const { return message_; }
        const char* what() const noexcept override { return what_.constData(); }

    private:
        QString message_;
        QByteArray what_;
    };

    // Works on the main context of DataManager::shared().
    static IPTVManager& shared();

    explicit IPTVManager(ModelContext& context, QLocale locale = QLocale(), QObject* parent = nullptr);

    ModelContext& context() { return context_; }

    const Sources& dataSources();
    const Channels& channels();

    void loadDataSources();
    void loadChannels();
    // Both lists have been loaded.
    bool isLoaded() const { return sourcesLoaded_ && channelsLoaded_; }

    // A new enabled source with exactly these texts; saved, then the sources reload.
    std::shared_ptr<IPTVDataSource> addDataSource(const QString& name, const QString& url);
    // Stamps the source as changed and saves its edits.
    void updateDataSource(const std::shared_ptr<IPTVDataSource>& source);
    // Deletes the source with its channels.
    void deleteDataSource(const std::shared_ptr<IPTVDataSource>& source);
    void toggleDataSource(const std::shared_ptr<IPTVDataSource>& source);
    void addChannel(const std::shared_ptr<IPTVChannel>& channel);
    // The source's channels become the given ones, in their order.
    void replaceChannels(const Channels& channels, const std::shared_ptr<IPTVDataSource>& source);
    void deleteChannel(const std::shared_ptr<IPTVChannel>& channel);

    // Queries of the loaded lists; they keep list order.
    Channels channels(const std::shared_ptr<IPTVDataSource>& source);
    Channels channels(const QString& category);
    // Every channel for an empty query; else those IPTVChannel::matches() accepts.
    Channels searchChannels(const QString& query);
    QStringList allCategories();
    Sources enabledDataSources();
    qsizetype totalChannelCount();
    qsizetype dataSourceCount();
    qsizetype enabledDataSourceCount();

    // The lower-cased texts of channels(), made once per load, for filtering the channels.
    const ChannelSearchIndex& searchIndex();

Q_SIGNALS:
    void dataSourcesChanged();
    void channelsChanged();

private:
    // Every stored record of the type, sorted by name; false, with the list emptied, when the
    // fetch failed.
    template <class T>
    bool fetchSortedByName(QList<std::shared_ptr<T>>& records, QString* error);
    void ensureLoaded();
    void save();

    ModelContext& context_;
    QLocale locale_;
    Sources dataSources_;
    Channels channels_;
    bool sourcesLoaded_ = false;
    bool channelsLoaded_ = false;
    std::optional<ChannelSearchIndex> searchIndex_;
    std::optional<QStringList> categories_;
};

} // namespace orvane
