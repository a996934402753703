#pragma once

// Drawing one frame through libmpv's software render API into a small buffer, as the headless
// render view of the tests does; the first-frame benchmark's bare libmpv player draws the
// same way, so the two compare like for like.

#include <mpv/render.h>

#include <cstddef>
#include <vector>

namespace orvane::test::softwareframe {

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 36;

inline std::vector<unsigned char> buffer()
{
    return std::vector<unsigned char>(std::size_t(kWidth) * kHeight * 4);
}

inline void render(mpv_render_context* ctx, std::vector<unsigned char>& pixels)
{
    int size[2] = {kWidth, kHeight};
    std::size_t stride = std::size_t(kWidth) * 4;
    char format[] = "rgb0";
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(ctx, params);
    mpv_render_context_report_swap(ctx);
}

// Anything but black, which libmpv draws before the first video frame arrives. rgb0: the
// fourth byte of each pixel is padding.
inline bool hasPicture(const std::vector<unsigned char>& pixels)
{
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (pixels[i] || pixels[i + 1] || pixels[i + 2])
            return true;
    }
    return false;
}

} // namespace orvane::test::softwareframe
