/*
 * Runs FcInit() on its own thread, joined by wait() or at the latest by the destructor.
 */
#include "FontListWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace orvane {

FontListWarmUp::FontListWarmUp()
    : reader_([] { FcInit(); })
{}

FontListWarmUp::~FontListWarmUp()
{
    wait();
}

void FontListWarmUp::wait()
{
    if (reader_.joinable())
        reader_.join();
}

} // namespace orvane
