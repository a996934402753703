// Read by ThreadSanitizer at start-up in a TSan build; unused otherwise.
//
// It cannot see the synchronisation inside the system's FFmpeg libraries (not built with
// it): their frame threads hand buffers over through atomics it does not know, which it
// reports as races on every decoded frame. The same holds for the font and shaping caches
// that libmpv's subtitle renderer shares between its threads, and for Qt's own posted calls: the queued
// function pointer is written on one thread and read on the GUI thread under a Qt lock that
// is invisible to it (matched on the top frame only, so races in the called code still show).
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libavcodec.so\n"
           "race:libavutil.so\n"
           "race:libfontconfig.so\n"
           "race:libharfbuzz.so\n"
           "race:libass.so\n"
           "race_top:QtPrivate::FunctorCall\n";
}
