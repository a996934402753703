#pragma once

#include "model/IPTVChannel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Steps through an ordered list of channels (next, previous, by position, by channel),
// keeps the current one, tells its owner of every switch and raises the channel banner
// for a while after each switch (every switch restarts the while).
//
// GUI thread only: the hide timer runs on the GUI thread's event loop.
class TVChannelSwitchManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its owner")
    Q_PROPERTY(bool hasCurrentChannel READ hasCurrentChannel NOTIFY currentChannelChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChannelChanged)
    Q_PROPERTY(QString currentCategory READ currentCategory NOTIFY currentChannelChanged)
    Q_PROPERTY(QString currentLogoUrl READ currentLogoUrl NOTIFY currentChannelChanged)
    Q_PROPERTY(int currentChannelIndex READ currentChannelIndex NOTIFY currentChannelIndexChanged)
    Q_PROPERTY(bool isShowingChannelInfo READ isShowingChannelInfo NOTIFY isShowingChannelInfoChanged)
    Q_PROPERTY(bool canSwitchChannels READ canSwitchChannels NOTIFY channelListChanged)

public:
    using Channels = QList<std::shared_ptr<IPTVChannel>>;

    // `displayDuration`: how long the banner stays after a switch.
    explicit TVChannelSwitchManager(std::chrono::milliseconds displayDuration = std::chrono::seconds(3),
                                    QObject* parent = nullptr);

    const std::shared_ptr<IPTVChannel>& currentChannel() const { return currentChannel_; }
    const Channels& channelList() const { return channelList_; }
    int currentChannelIndex() const { return currentChannelIndex_; }
    bool isShowingChannelInfo() const { return isShowingChannelInfo_; }
    // The running hide timer; nothing when the banner is not on its way out.
    const QTimer* channelInfoTimer() const { return channelInfoTimer_.get(); }
    std::chrono::milliseconds channelInfoDisplayDuration() const { return displayDuration_; }

    bool hasCurrentChannel() const { return currentChannel_ != nullptr; }
    QString currentName() const;
    QString currentCategory() const;
    QString currentLogoUrl() const;

    // Told of every switch, with the channel switched to.
    std::function<void(const std::shared_ptr<IPTVChannel>&)> onChannelChange;

    // Replaces the list; the current channel stays `current` even when it is not listed
    // (the position is then 0). No banner, no call of onChannelChange.
    void setupChannelList(Channels channels, std::shared_ptr<IPTVChannel> current);
    Q_INVOKABLE void switchToNextChannel();
    Q_INVOKABLE void switchToPreviousChannel();
    Q_INVOKABLE void switchToChannel(int index);
    void switchToChannel(const IPTVChannel& channel);
    Q_INVOKABLE void showChannelInfo();
    Q_INVOKABLE void hideChannelInfo();
    // The channel that many positions from the current one, wrapping either way; nothing
    // for an empty list.
    std::shared_ptr<IPTVChannel> channel(int offset) const;
    std::shared_ptr<IPTVChannel> nextChannel() const { return channel(1); }
    std::shared_ptr<IPTVChannel> previousChannel() const { return channel(-1); }
    bool canSwitchChannels() const { return channelList_.size() > 1; }

Q_SIGNALS:
    void currentChannelChanged();
    void channelListChanged();
    void currentChannelIndexChanged();
    void isShowingChannelInfoChanged();

private:
    void setIndex(int index);
    void setShowing(bool showing);

    std::shared_ptr<IPTVChannel> currentChannel_;
    Channels channelList_;
    int currentChannelIndex_ = 0;
    bool isShowingChannelInfo_ = false;
    std::unique_ptr<QTimer> channelInfoTimer_;
    std::chrono::milliseconds displayDuration_;
};

} // namespace orvane
