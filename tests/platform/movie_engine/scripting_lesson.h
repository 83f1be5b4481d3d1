#pragma once
// A lesson that runs script in its engine page, as a hostile lesson can.
#include <functional>
#include <string>

#include "tools/swfgen/swf_writer.h"

namespace velnor::testing {

// An ActionScript 2 lesson (version 8, so it can use ExternalInterface) of `frames`
// frames at 30 fps whose first frame runs `script` in the page both ways a lesson has:
// a "javascript:" address and ExternalInterface.call; `more` adds to that frame.
inline swf::Bytes scriptingLesson(const std::string& script, int frames,
                                  const std::function<void(swf::ActionAssembler&)>& more = {}) {
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 30 * 256, .version = 8});
    movie.fileAttributes(swf::kUseNetwork);
    swf::ActionAssembler a;
    a.getUrl("javascript:" + script, "");
    a.push(script, "eval", 2).pushPath("flash.external.ExternalInterface").push("call").callMethod().pop();
    if (more) more(a);
    movie.doAction(a);
    for (int i = 0; i < frames; ++i) movie.showFrame();
    return movie.finish(swf::Compression::None);
}

}  // namespace velnor::testing
