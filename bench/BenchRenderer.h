#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace orvane::bench {

// The scene graph a bench measures, chosen before the application object exists: OpenGL on
// the display, as users run it (Mesa under `xvfb-run -a -s "-screen 0 1920x1080x24"` here), or,
// when `argument` is "software", Qt's software scene graph offscreen, as the tests run.
// Prints which, or why OpenGL cannot run, and returns whether the bench can go on.
inline bool chooseRenderer(const char* argument)
{
    const bool software = argument && std::strcmp(argument, "software") == 0;
    if (software) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    } else {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fprintf(stderr, "OpenGL needs a display: run under xvfb-run, or pass software\n");
            return false;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QSG_RHI_BACKEND", "opengl");
    }
    std::printf("renderer: %s\n", software ? "software" : "OpenGL");
    return true;
}

} // namespace orvane::bench
