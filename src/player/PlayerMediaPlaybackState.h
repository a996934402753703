#pragma once

#ifndef Q_MOC_RUN
#include "engine/ORVXSeekableRangeModel.h"
#endif

#include <QObject>

#include <optional>

namespace orvane {

// Where playback stands: position, duration and the ranges that can be sought at once.
// Every assignment announces a change, also of an equal value.
class PlayerMediaPlaybackState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<orvane::ORVXSeekableRangeList> seekableRanges READ seekableRanges WRITE
                   setSeekableRanges NOTIFY seekableRangesChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    explicit PlayerMediaPlaybackState(QObject* parent = nullptr);

    // Nothing (not an empty list) while the engine offers no ranges.
    const std::optional<ORVXSeekableRangeList>& seekableRanges() const { return seekableRanges_; }
    void setSeekableRanges(std::optional<ORVXSeekableRangeList> ranges);
    // Seconds.
    double progress() const { return progress_; }
    void setProgress(double progress);
    // Seconds; 0 until the engine tells.
    double duration() const { return duration_; }
    void setDuration(double duration);

Q_SIGNALS:
    void seekableRangesChanged();
    void progressChanged();
    void durationChanged();

private:
    std::optional<ORVXSeekableRangeList> seekableRanges_;
    double progress_ = 0;
    double duration_ = 0;
};

} // namespace orvane
