// Lesson files come from anywhere: any bytes give a header or nullopt, without fault, and a
// header read keeps its own rules.
#include <cstdint>
#include <cstdlib>

#include "platform/movie/swf_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<velnor::SwfInfo> info = velnor::readSwfInfo(velnor::ByteSet(data, data + size));
    if (!info) return 0;
    int previous = 0;
    for (int frame : info->stopFrames) {
        if (frame <= previous) std::abort();  // counted from 1, ascending, no repeats
        previous = frame;
    }
    if (info->actionScript3 && !info->stopFrames.empty()) std::abort();
    return 0;
}
