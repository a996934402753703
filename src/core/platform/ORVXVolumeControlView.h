#pragma once

namespace orvane {

// The one host of the system volume view that every player view would carry. Linux has no
// such view to host: the volume reads 1.0 and writes change nothing.
class ORVXVolumeControlView
{
public:
    static ORVXVolumeControlView& shared()
    {
        static ORVXVolumeControlView view;
        return view;
    }

    float volume() const { return 1.0f; }
    void setVolume(float) {}

private:
    ORVXVolumeControlView() = default;
};

} // namespace orvane
