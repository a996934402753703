/*
 * Keeps a position in a channel list and moves it, wrapping at both ends. Next, previous and the
 * lookup by channel all end in switchToChannel(int), which checks the index, stores channel and
 * position, emits the change signals, raises the banner and calls the owner's callback last. The
 * banner is a flag plus a single-shot timer that calls hideChannelInfo(). The list starts empty,
 * so setupChannelList() has to fill it before a switch can succeed.
 */
#include "iptv/TVChannelSwitchManager.h"

#include "core/platform/Log.h"
#include "iptv/IPTVText.h"

namespace orvane {

TVChannelSwitchManager::TVChannelSwitchManager(std::chrono::milliseconds displayDuration, QObject* parent)
    : QObject(parent)
    , displayDuration_(displayDuration)
{}

QString TVChannelSwitchManager::currentName() const
{
    return currentChannel_ ? currentChannel_->displayName() : QString();
}

QString TVChannelSwitchManager::currentCategory() const
{
    return currentChannel_ ? iptvCategoryTitle(currentChannel_->effectiveCategory()) : QString();
}

QString TVChannelSwitchManager::currentLogoUrl() const
{
    return currentChannel_ ? currentChannel_->logoUrl.value_or(QString()) : QString();
}

void TVChannelSwitchManager::setupChannelList(Channels channels, std::shared_ptr<IPTVChannel> current)
{
    channelList_ = std::move(channels);
    currentChannel_ = std::move(current);
    // Stays 0 when `current` is null or its id is not listed; among duplicate ids the first match
    // wins.
    int index = 0;
    for (qsizetype at = 0; currentChannel_ && at < channelList_.size(); ++at) {
        if (channelList_[at]->id == currentChannel_->id) {
            index = int(at);
            break;
        }
    }
    Q_EMIT channelListChanged();
    Q_EMIT currentChannelChanged();
    setIndex(index);
    ORV_LOG("setupChannelList(_:currentChannel:)",
            QStringLiteral("Setup channel list with %1 channels, current index: %2")
                .arg(channelList_.size())
                .arg(currentChannelIndex_));
}

void TVChannelSwitchManager::switchToNextChannel()
{
    if (channelList_.isEmpty()) {
        ORV_LOG("switchToNextChannel()", QStringLiteral("Cannot switch channel: channel list is empty"));
        return;
    }
    // From index 2 of three channels, 3 % 3 gives 0. A list of one switches to the same channel
    // again, banner and callback included.
    switchToChannel(int((currentChannelIndex_ + 1) % channelList_.size()));
}

void TVChannelSwitchManager::switchToPreviousChannel()
{
    if (channelList_.isEmpty()) {
        ORV_LOG("switchToPreviousChannel()", QStringLiteral("Cannot switch channel: channel list is empty"));
        return;
    }
    // The size is added first because % keeps a negative sign: at index 0 of three, -1 + 3 gives
    // 2.
    switchToChannel(int((currentChannelIndex_ - 1 + channelList_.size()) % channelList_.size()));
}

void TVChannelSwitchManager::switchToChannel(int index)
{
    if (index < 0 || index >= channelList_.size()) {
        ORV_LOG("switchToChannel(at:)", QStringLiteral("Invalid channel index: %1").arg(index));
        return;
    }
    // A copy of the pointer, not a reference into the list, so the channel outlives a handler that
    // replaces the list.
    const std::shared_ptr<IPTVChannel> channel = channelList_[index];
    currentChannel_ = channel;
    Q_EMIT currentChannelChanged();
    setIndex(index);
    ORV_LOG("switchToChannel(at:)",
            QStringLiteral("Switching to channel: %1 (index: %2)").arg(channel->displayName()).arg(index));
    showChannelInfo();
    if (onChannelChange)
        onChannelChange(channel);
}

void TVChannelSwitchManager::switchToChannel(const IPTVChannel& channel)
{
    // Compares ids, not addresses, so a separate copy of a listed channel is found too.
    for (qsizetype at = 0; at < channelList_.size(); ++at) {
        if (channelList_[at]->id == channel.id) {
            switchToChannel(int(at));
            return;
        }
    }
    ORV_LOG("switchToChannel(_:)", QStringLiteral("Channel not found in list: ") + channel.displayName());
}

void TVChannelSwitchManager::showChannelInfo()
{
    setShowing(true);
    // A new timer each time, so the banner stays for the whole while after the last switch.
    channelInfoTimer_ = std::make_unique<QTimer>();
    channelInfoTimer_->setSingleShot(true);
    channelInfoTimer_->setInterval(displayDuration_);
    connect(channelInfoTimer_.get(), &QTimer::timeout, this, &TVChannelSwitchManager::hideChannelInfo);
    channelInfoTimer_->start();
}

void TVChannelSwitchManager::hideChannelInfo()
{
    setShowing(false);
    // Called from the timer's own signal too: it goes once control is back in the loop.
    if (channelInfoTimer_) {
        channelInfoTimer_->stop();
        // release() empties the member at once, so channelInfoTimer() answers null while the timer
        // object still awaits deletion.
        channelInfoTimer_.release()->deleteLater();
    }
}

std::shared_ptr<IPTVChannel> TVChannelSwitchManager::channel(int offset) const
{
    if (channelList_.isEmpty())
        return nullptr;
    // With five channels at index 1, offset -8 gives -7, whose remainder is -2; adding 5 makes
    // position 3.
    const qsizetype count = channelList_.size();
    // A Euclidean remainder: any offset, however far below zero, lands within the list.
    const qsizetype position = ((qsizetype(currentChannelIndex_) + offset) % count + count) % count;
    return channelList_[position];
}

void TVChannelSwitchManager::setIndex(int index)
{
    if (index == currentChannelIndex_)
        return;
    currentChannelIndex_ = index;
    Q_EMIT currentChannelIndexChanged();
}

void TVChannelSwitchManager::setShowing(bool showing)
{
    // Showing a banner that is already up restarts its timer but emits nothing.
    if (showing == isShowingChannelInfo_)
        return;
    isShowingChannelInfo_ = showing;
    Q_EMIT isShowingChannelInfoChanged();
}

} // namespace orvane
