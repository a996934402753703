#pragma once

#include "player/SidePanelType.h"

#ifndef Q_MOC_RUN
#include "player/TouchAction.h"
#endif

#include <QDateTime>
#include <QObject>
#include <QSizeF>

#include <functional>

namespace orvane {

// The player's own layout: whether the controls, the side panel and the options menu show,
// which page the panel shows, when the remote's surface was last touched, the classic bar's
// offset and how far the subtitles move up to keep clear of the controls.
// Every assignment announces a change, also of an equal value.
class PlayerUIState : public QObject, public TouchAction
{
    Q_OBJECT
    Q_PROPERTY(
        bool controlsVisible READ controlsVisible WRITE setControlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(
        bool showingSidePanel READ showingSidePanel WRITE setShowingSidePanel NOTIFY showingSidePanelChanged)
    Q_PROPERTY(bool showingMenu READ showingMenu WRITE setShowingMenu NOTIFY showingMenuChanged)
    Q_PROPERTY(orvane::SidePanelType currentPanelType READ currentPanelType WRITE setCurrentPanelType NOTIFY
                   currentPanelTypeChanged)
    Q_PROPERTY(
        QDateTime touchEventDate READ touchEventDate WRITE setTouchEventDate NOTIFY touchEventDateChanged)
    Q_PROPERTY(QSizeF controlOffset READ controlOffset WRITE setControlOffset NOTIFY controlOffsetChanged)
    Q_PROPERTY(double subtitleLift READ subtitleLift WRITE setSubtitleLift NOTIFY subtitleLiftChanged)

public:
    using Clock = std::function<QDateTime()>;

    // `clock` gives the current time; the system clock unless given.
    explicit PlayerUIState(Clock clock = {}, QObject* parent = nullptr);

    bool controlsVisible() const { return controlsVisible_; }
    void setControlsVisible(bool visible);
    bool showingSidePanel() const { return showingSidePanel_; }
    void setShowingSidePanel(bool showing);
    // The options menu of the bar is open.
    bool showingMenu() const { return showingMenu_; }
    void setShowingMenu(bool showing);
    SidePanelType currentPanelType() const { return currentPanelType_; }
    void setCurrentPanelType(SidePanelType type);
    QDateTime touchEventDate() const { return touchEventDate_; }
    void setTouchEventDate(const QDateTime& date);
    QSizeF controlOffset() const { return controlOffset_; }
    void setControlOffset(const QSizeF& offset);
    // The share of the picture's height the shown controls cover from its bottom; 0 while
    // they are hidden.
    double subtitleLift() const { return subtitleLift_; }
    void setSubtitleLift(double share);

    // Stores the current time as the last touch.
    void onTouchEvent() override;

Q_SIGNALS:
    void controlsVisibleChanged();
    void showingSidePanelChanged();
    void showingMenuChanged();
    void currentPanelTypeChanged();
    void touchEventDateChanged();
    void controlOffsetChanged();
    void subtitleLiftChanged();

private:
    Clock clock_;
    bool controlsVisible_ = true;
    bool showingSidePanel_ = false;
    bool showingMenu_ = false;
    SidePanelType currentPanelType_ = SidePanelType::subtitle;
    QDateTime touchEventDate_;
    QSizeF controlOffset_{0, 0};
    double subtitleLift_ = 0;
};

} // namespace orvane
