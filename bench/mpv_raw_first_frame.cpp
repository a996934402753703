// The reference of mpv_first_frame.sh: libmpv on its own, with nothing of ours around it,
// drawing through the software render API into the same small buffer as the engine's headless
// view. Prints, for each round, the milliseconds from the load command to the first picture
// drawn. Usage: mpv_raw_first_frame URL [ROUNDS]
#include "SoftwareFrame.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Wakeup
{
    std::mutex mutex;
    std::condition_variable changed;
    bool pending = false;

    static void notify(void* context)
    {
        auto* wakeup = static_cast<Wakeup*>(context);
        {
            std::lock_guard lock(wakeup->mutex);
            wakeup->pending = true;
        }
        wakeup->changed.notify_one();
    }

    // False when nothing came before `deadline`.
    bool wait(Clock::time_point deadline)
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_until(lock, deadline, [this] { return pending; }))
            return false;
        pending = false;
        return true;
    }
};

// One round: a new player, the clip loaded, the milliseconds to its first picture (or -1).
double firstPicture(const char* url)
{
    mpv_handle* mpv = mpv_create();
    if (!mpv)
        return -1;
    mpv_set_option_string(mpv, "vo", "libmpv");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "load-scripts", "no");
    mpv_set_option_string(mpv, "ytdl", "no");
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return -1;
    }
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param create[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* ctx = nullptr;
    if (mpv_render_context_create(&ctx, mpv, create) < 0) {
        mpv_terminate_destroy(mpv);
        return -1;
    }
    Wakeup wakeup;
    mpv_render_context_set_update_callback(ctx, &Wakeup::notify, &wakeup);

    // libmpv's events are read as any player reads them, on a thread of their own.
    bool stopping = false;
    std::mutex stopMutex;
    std::thread events([&] {
        for (;;) {
            const mpv_event* event = mpv_wait_event(mpv, 0.05);
            std::lock_guard lock(stopMutex);
            if (stopping || event->event_id == MPV_EVENT_SHUTDOWN)
                return;
        }
    });

    std::vector<unsigned char> pixels = orvane::test::softwareframe::buffer();
    const Clock::time_point start = Clock::now();
    const char* load[] = {"loadfile", url, nullptr};
    double elapsed = -1;
    if (mpv_command(mpv, load) >= 0) {
        const Clock::time_point deadline = start + std::chrono::seconds(10);
        while (elapsed < 0 && wakeup.wait(deadline)) {
            if (!(mpv_render_context_update(ctx) & MPV_RENDER_UPDATE_FRAME))
                continue;
            orvane::test::softwareframe::render(ctx, pixels);
            if (orvane::test::softwareframe::hasPicture(pixels))
                elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }

    {
        std::lock_guard lock(stopMutex);
        stopping = true;
    }
    mpv_wakeup(mpv);
    events.join();
    mpv_render_context_free(ctx);
    mpv_terminate_destroy(mpv);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    for (int round = 0; round < rounds; ++round) {
        const double elapsed = firstPicture(argv[1]);
        if (elapsed < 0) {
            std::fprintf(stderr, "no picture within 10 s\n");
            return 1;
        }
        std::printf("%.3f\n", elapsed);
        std::fflush(stdout);
    }
    return 0;
}
