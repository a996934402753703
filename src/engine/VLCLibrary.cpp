// libvlc is opened the first time something asks it for an instance, not when the program
// starts.
//
// libvlc and libvlccore are relocated by the dynamic loader before main() whenever the program
// names libvlc as a dependency, a few milliseconds of every start for a player the default
// settings do not use. These definitions stand in for the libvlc functions the engine uses;
// the program links them instead of libvlc, and each one forwards to the real function,
// looked up once.
//
// Only libvlc_new() and libvlc_get_version() can come first: every other function takes
// something libvlc made. So they are where a missing or unloadable libvlc shows, as the
// failures the engine already handles (no instance, no version); anything else unresolved
// means a libvlc without a function its headers declare, which nothing can survive.

#include "core/platform/SharedLibrary.h"

#include <vlc/libvlc_version.h>
#include <vlc/vlc.h>

// The file name carries the library's ABI version, the one the headers describe.
static_assert(LIBVLC_VERSION_MAJOR == 3, "check the libvlc file name below");

namespace {

using orvane::Lookup;
using orvane::realFunction;
using orvane::SharedLibrary;

// The static is built at the first call, and threads that arrive meanwhile wait for it, so every
// lookup shares one library object. The 5 in the name is the ABI number and differs from the major
// version 3 asserted above.
const SharedLibrary& libvlc()
{
    static const SharedLibrary library("libvlc.so.5");
    return library;
}

} // namespace

extern "C" {

libvlc_instance_t* libvlc_new(int argc, const char* const* argv)
{
    // The function's address as a template argument gives each function its own instantiation, and
    // the string is the symbol to look up. Both must name the same function, or the call would go
    // to a symbol with another signature.
    const auto real = realFunction<libvlc, &libvlc_new, Lookup::IfOpened>("libvlc_new");
    return real ? real(argc, argv) : nullptr;
}

// The real function returns a string, but this one may return null, so a caller must check before
// it reads the text.
const char* libvlc_get_version(void)
{
    const auto real = realFunction<libvlc, &libvlc_get_version, Lookup::IfOpened>("libvlc_get_version");
    return real ? real() : nullptr;
}

// VLCInstanceRelease reaches libvlc through this definition. From here on the looked-up pointer is
// called without a null check, since an instance in hand means libvlc_new() already found the
// library.
void libvlc_release(libvlc_instance_t* instance)
{
    realFunction<libvlc, &libvlc_release>("libvlc_release")(instance);
}

// `name` is the application's readable name, while `http` is the user agent text sent to servers.
void libvlc_set_user_agent(libvlc_instance_t* instance, const char* name, const char* http)
{
    realFunction<libvlc, &libvlc_set_user_agent>("libvlc_set_user_agent")(instance, name, http);
}

// Events

int libvlc_event_attach(libvlc_event_manager_t* manager, libvlc_event_type_t type, libvlc_callback_t callback,
                        void* userData)
{
    // Zero means attached, any other value a failure. The callback runs on a libvlc thread, so
    // what it shares with other threads needs its own locking.
    return realFunction<libvlc, &libvlc_event_attach>("libvlc_event_attach")(manager, type, callback,
                                                                             userData);
}

// The type, callback and user data must be the ones given when attaching, because together they
// identify the registration to remove.
void libvlc_event_detach(libvlc_event_manager_t* manager, libvlc_event_type_t type,
                         libvlc_callback_t callback, void* userData)
{
    realFunction<libvlc, &libvlc_event_detach>("libvlc_event_detach")(manager, type, callback, userData);
}

// Media

libvlc_media_t* libvlc_media_new_location(libvlc_instance_t* instance, const char* mrl)
{
    // Takes a URL with its scheme, not a plain file path. The caller owns one reference to the
    // result, which adoptVLCMedia() can take over.
    return realFunction<libvlc, &libvlc_media_new_location>("libvlc_media_new_location")(instance, mrl);
}

void libvlc_media_release(libvlc_media_t* media)
{
    realFunction<libvlc, &libvlc_media_release>("libvlc_media_release")(media);
}

// An option is text such as ":network-caching=10000", here in milliseconds. It has to be added
// before the media is played to affect that playback.
void libvlc_media_add_option(libvlc_media_t* media, const char* options)
{
    realFunction<libvlc, &libvlc_media_add_option>("libvlc_media_add_option")(media, options);
}

// In milliseconds, with -1 for an error, so a caller must not treat a negative result as a length.
libvlc_time_t libvlc_media_get_duration(libvlc_media_t* media)
{
    return realFunction<libvlc, &libvlc_media_get_duration>("libvlc_media_get_duration")(media);
}

// Attaches a further source, such as separate audio or subtitles, to the media. This must come
// before the media is parsed or played; 0 means success.
int libvlc_media_slaves_add(libvlc_media_t* media, libvlc_media_slave_type_t type, unsigned int priority,
                            const char* uri)
{
    return realFunction<libvlc, &libvlc_media_slaves_add>("libvlc_media_slaves_add")(media, type, priority,
                                                                                     uri);
}

// Returns the number of tracks and stores an array that libvlc allocated; 0 covers both no tracks
// and an error.
unsigned libvlc_media_tracks_get(libvlc_media_t* media, libvlc_media_track_t*** tracks)
{
    return realFunction<libvlc, &libvlc_media_tracks_get>("libvlc_media_tracks_get")(media, tracks);
}

// `count` must be the number libvlc_media_tracks_get() returned with this array, as it sets how
// many entries are freed.
void libvlc_media_tracks_release(libvlc_media_track_t** tracks, unsigned count)
{
    realFunction<libvlc, &libvlc_media_tracks_release>("libvlc_media_tracks_release")(tracks, count);
}

// The media player

libvlc_media_player_t* libvlc_media_player_new(libvlc_instance_t* instance)
{
    // The new player has no media yet, so libvlc_media_player_set_media() comes before play. The
    // caller owns the reference returned.
    return realFunction<libvlc, &libvlc_media_player_new>("libvlc_media_player_new")(instance);
}

void libvlc_media_player_release(libvlc_media_player_t* player)
{
    realFunction<libvlc, &libvlc_media_player_release>("libvlc_media_player_release")(player);
}

// The event manager belongs to the player: it is not released separately and must not be used once
// the player is gone.
libvlc_event_manager_t* libvlc_media_player_event_manager(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_media_player_event_manager>("libvlc_media_player_event_manager")(
        player);
}

// The player takes its own reference to the media, so the caller still has to release the one it
// holds.
void libvlc_media_player_set_media(libvlc_media_player_t* player, libvlc_media_t* media)
{
    realFunction<libvlc, &libvlc_media_player_set_media>("libvlc_media_player_set_media")(player, media);
}

// Zero says that playback was started, not that a picture or sound came out: opening goes on in
// other threads. That gap is what PlaybackStartWatch measures.
int libvlc_media_player_play(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_media_player_play>("libvlc_media_player_play")(player);
}

// Sets the state rather than toggling it: nonzero pauses and 0 resumes, so repeating a call does
// no harm.
void libvlc_media_player_set_pause(libvlc_media_player_t* player, int doPause)
{
    realFunction<libvlc, &libvlc_media_player_set_pause>("libvlc_media_player_set_pause")(player, doPause);
}

// In libvlc 3 this waits for playback to wind down, so calling it from a libvlc event callback can
// deadlock.
void libvlc_media_player_stop(libvlc_media_player_t* player)
{
    realFunction<libvlc, &libvlc_media_player_stop>("libvlc_media_player_stop")(player);
}

// In milliseconds, or -1 when there is no media. PlaybackStartWatch::position() takes seconds, so
// 1500 here would be 1.5 there.
libvlc_time_t libvlc_media_player_get_time(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_media_player_get_time>("libvlc_media_player_get_time")(player);
}

// Also in milliseconds. It has no effect while nothing is being played, so a seek made before
// playback is lost.
void libvlc_media_player_set_time(libvlc_media_player_t* player, libvlc_time_t time)
{
    realFunction<libvlc, &libvlc_media_player_set_time>("libvlc_media_player_set_time")(player, time);
}

int libvlc_media_player_is_seekable(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_media_player_is_seekable>("libvlc_media_player_is_seekable")(player);
}

float libvlc_media_player_get_rate(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_media_player_get_rate>("libvlc_media_player_get_rate")(player);
}

// 1.0 is normal speed. A result of -1 is an error, but 0 does not promise that the medium can
// really follow the new rate.
int libvlc_media_player_set_rate(libvlc_media_player_t* player, float rate)
{
    return realFunction<libvlc, &libvlc_media_player_set_rate>("libvlc_media_player_set_rate")(player, rate);
}

// Sound

int libvlc_audio_get_mute(libvlc_media_player_t* player)
{
    // Has three answers: 0, nonzero for muted, and -1 for unknown. Read as a plain bool, -1 would
    // pass for muted.
    return realFunction<libvlc, &libvlc_audio_get_mute>("libvlc_audio_get_mute")(player);
}

void libvlc_audio_set_mute(libvlc_media_player_t* player, int status)
{
    realFunction<libvlc, &libvlc_audio_set_mute>("libvlc_audio_set_mute")(player, status);
}

// A track id, or -1 when no audio track is selected.
int libvlc_audio_get_track(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_audio_get_track>("libvlc_audio_get_track")(player);
}

// `track` is an id from the description list, not a place in that list; -1 turns the sound track
// off.
int libvlc_audio_set_track(libvlc_media_player_t* player, int track)
{
    return realFunction<libvlc, &libvlc_audio_set_track>("libvlc_audio_set_track")(player, track);
}

// The result is the head of a linked list that the caller must hand to
// libvlc_track_description_list_release(); null means there is none.
libvlc_track_description_t* libvlc_audio_get_track_description(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_audio_get_track_description>("libvlc_audio_get_track_description")(
        player);
}

// Pictures and subtitles

void libvlc_video_set_callbacks(libvlc_media_player_t* player, libvlc_video_lock_cb lock,
                                libvlc_video_unlock_cb unlock, libvlc_video_display_cb display, void* opaque)
{
    // The pointer that `lock` returns comes back to `unlock` and `display` as the picture, the
    // pattern VLCFrameSink's lockFrame() and displayFrame() follow with their handle.
    realFunction<libvlc, &libvlc_video_set_callbacks>("libvlc_video_set_callbacks")(player, lock, unlock,
                                                                                    display, opaque);
}

// `setup` settles the pixel format, size and row pitch before any picture is locked, and answering
// 0 from it reports failure. A sink's buffers must exist by the time it succeeds.
void libvlc_video_set_format_callbacks(libvlc_media_player_t* player, libvlc_video_format_cb setup,
                                       libvlc_video_cleanup_cb cleanup)
{
    realFunction<libvlc, &libvlc_video_set_format_callbacks>("libvlc_video_set_format_callbacks")(
        player, setup, cleanup);
}

int libvlc_video_get_track(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_video_get_track>("libvlc_video_get_track")(player);
}

// As with audio, this takes an id from the description list, and -1 switches the picture off.
int libvlc_video_set_track(libvlc_media_player_t* player, int track)
{
    return realFunction<libvlc, &libvlc_video_set_track>("libvlc_video_set_track")(player, track);
}

libvlc_track_description_t* libvlc_video_get_track_description(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_video_get_track_description>("libvlc_video_get_track_description")(
        player);
}

// The subtitle track's id, or -1 when no subtitle is shown.
int libvlc_video_get_spu(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_video_get_spu>("libvlc_video_get_spu")(player);
}

// Takes an id from libvlc_video_get_spu_description(); ids need not be consecutive, so counting
// entries would pick the wrong track.
int libvlc_video_set_spu(libvlc_media_player_t* player, int spu)
{
    return realFunction<libvlc, &libvlc_video_set_spu>("libvlc_video_set_spu")(player, spu);
}

libvlc_track_description_t* libvlc_video_get_spu_description(libvlc_media_player_t* player)
{
    return realFunction<libvlc, &libvlc_video_get_spu_description>("libvlc_video_get_spu_description")(
        player);
}

// Frees the whole list from the head on, names included, so text that is still needed must be
// copied first.
void libvlc_track_description_list_release(libvlc_track_description_t* descriptions)
{
    realFunction<libvlc, &libvlc_track_description_list_release>("libvlc_track_description_list_release")(
        descriptions);
}

} // extern "C"
