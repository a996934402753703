#pragma once

namespace orvane {

// Looks up OpenGL functions for libmpv's OpenGL render API.
class ORVXVideoHelper
{
public:
    // The address of the named function in the OpenGL context current on the calling
    // thread, or null without a context or function of that name.
    static void* getProcAddress(const char* name);
};

} // namespace orvane
