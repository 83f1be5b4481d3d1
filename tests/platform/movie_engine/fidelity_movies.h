#pragma once
// Small ActionScript 1/2 movies whose trace() output tells how a lesson sees itself and
// the player: paths and levels, tellTarget, _root/_level0/this/_parent, Stage, _url,
// getBytesTotal, setInterval, loadMovieNum, gotoAndPlay across scenes, sound, buttons,
// for (p in _root), MovieClip.prototype additions, SWF versions 4 to 8. Each traces
// "done" as its last line.
#include <string>
#include <vector>

#include "tools/swfgen/swf_bits.h"

namespace velnor::testing {

struct FidelityMovie {
    std::string name;  // also its file name, with ".swf"
    swf::Bytes bytes;
};

std::vector<FidelityMovie> fidelityMovies();

}  // namespace velnor::testing
