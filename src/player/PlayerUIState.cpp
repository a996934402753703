/*
 * Keeps one page's layout values and reports them to observers. Each setter stores first and emits
 * afterwards, so a slot that reads the getter finds the new value; a touch takes the same path,
 * with the clock supplying the time.
 */
#include "player/PlayerUIState.h"

namespace orvane {

// An empty clock is replaced by the UTC system time, so clock_ can be called. touchEventDate_
// calls it here, which relies on clock_ being declared before it in the class.
PlayerUIState::PlayerUIState(Clock clock, QObject* parent)
    : QObject(parent)
    , clock_(clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc))
    , touchEventDate_(clock_())
{}

void PlayerUIState::setControlsVisible(bool visible)
{
    controlsVisible_ = visible;
    Q_EMIT controlsVisibleChanged();
}

void PlayerUIState::setShowingSidePanel(bool showing)
{
    showingSidePanel_ = showing;
    Q_EMIT showingSidePanelChanged();
}

void PlayerUIState::setShowingMenu(bool showing)
{
    showingMenu_ = showing;
    Q_EMIT showingMenuChanged();
}

void PlayerUIState::setCurrentPanelType(SidePanelType type)
{
    currentPanelType_ = type;
    Q_EMIT currentPanelTypeChanged();
}

void PlayerUIState::setTouchEventDate(const QDateTime& date)
{
    touchEventDate_ = date;
    Q_EMIT touchEventDateChanged();
}

void PlayerUIState::setControlOffset(const QSizeF& offset)
{
    controlOffset_ = offset;
    Q_EMIT controlOffsetChanged();
}

void PlayerUIState::setSubtitleLift(double share)
{
    subtitleLift_ = share;
    Q_EMIT subtitleLiftChanged();
}

void PlayerUIState::onTouchEvent()
{
    setTouchEventDate(clock_());
}

} // namespace orvane

#include "moc_PlayerUIState.cpp"
