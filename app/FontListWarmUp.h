#pragma once

#include <thread>

namespace orvane {

// Reads the system's font configuration and font list on a thread of its own, from the start
// of main(), so that the GUI thread does not when it lays out the first text.
//
// fontconfig keeps one configuration per process and loads it when it is first asked for
// anything: its XML files and the cached lists of every installed font, 5-20 ms here. The first
// to ask used to be the GUI thread, registering the shipped fonts while the main window was
// made; started first thing, the load runs beside the application object's and the services'
// making instead, and the font database finds it done. Only fontconfig's own state is touched
// here: Qt keeps its font engines per thread, so anything of Qt's made here would be made again.
class FontListWarmUp
{
public:
    FontListWarmUp();
    ~FontListWarmUp();

    FontListWarmUp(const FontListWarmUp&) = delete;
    FontListWarmUp& operator=(const FontListWarmUp&) = delete;

    // Returns once the list is read (at once after the first call).
    void wait();

private:
    std::thread reader_;
};

} // namespace orvane
