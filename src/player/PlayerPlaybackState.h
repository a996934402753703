#pragma once

#include <QObject>
#include <QPointer>

namespace orvane {

// Whether the player waits for the picture and whether it plays. Every assignment announces
// a change, also of an equal value; writers called once per frame go through proxy().
class PlayerPlaybackState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)

public:
    // Writes that store only a value that differs. Made for one write and dropped; it does
    // not keep the state alive and does nothing once the state is gone.
    class SmartProxy
    {
    public:
        explicit SmartProxy(PlayerPlaybackState* target)
            : target_(target)
        {}
        void setIsLoading(bool loading);

    private:
        QPointer<PlayerPlaybackState> target_;
    };

    explicit PlayerPlaybackState(QObject* parent = nullptr);

    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing);

    SmartProxy proxy() { return SmartProxy(this); }

Q_SIGNALS:
    void isLoadingChanged();
    void isPlayingChanged();

private:
    bool isLoading_ = true;
    bool isPlaying_ = true;
};

} // namespace orvane
