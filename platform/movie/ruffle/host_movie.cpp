#include "platform/movie/ruffle/host_movie.h"

#include "tools/swfgen/swf_writer.h"

namespace velnor::engine {
namespace {

using swf::ActionAssembler;

// _root.L is the clip that holds the lesson. _lockroot makes the lesson's own
// "_root" mean its clip, so a lesson's _root.stop() halts the lesson, not the host.
void loadLesson(ActionAssembler& a) {
    a.callMethodOn("_root.L", "unloadMovie", {}).pop();
    a.push("address").getVariable().push(1).pushPath("_root.L").push("loadMovie").callMethod().pop();
    a.pushPath("_root.L").push("_lockroot", true).setMember();
}

void addCallback(ActionAssembler& a, const char* name) {
    // ExternalInterface.addCallback(name, null, <function of that name>)
    a.push(name).getVariable().push(swf::Null{}, name, 3).push("EI").getVariable()
        .push("addCallback").callMethod().pop();
}

// Every tick: hold the lesson on its last frame when asked, then report
// frame, total, bytes loaded and bytes total of the lesson clip.
void reportEveryFrame(ActionAssembler& a) {
    auto noHold = a.newLabel();
    a.pushPath("_root.hold").not_().ifTrue(noHold);
    a.pushPath("_root.L._currentframe").pushPath("_root.L._totalframes").equals2().not_().ifTrue(noHold);
    a.pushPath("_root.L._totalframes").push(1).greater().not_().ifTrue(noHold);
    a.callMethodOn("_root.L", "stop", {}).pop();
    a.bind(noHold);

    a.callMethodOn("_root.L", "getBytesTotal", {});
    a.callMethodOn("_root.L", "getBytesLoaded", {});
    a.pushPath("_root.L._totalframes");
    a.pushPath("_root.L._currentframe");
    a.push(kHostReportCall, 5).push("EI").getVariable().push("call").callMethod().pop();
}

}  // namespace

swf::Bytes makeHostMovie() {
    swf::MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 24 * 256, .version = 10});
    movie.fileAttributes(swf::kUseNetwork);

    ActionAssembler a;
    a.callMethodOn("_root", "createEmptyMovieClip", {std::string("L"), 1.0}).pop();
    a.push("EI").pushPath("flash.external.ExternalInterface").setVariable();
    a.pushPath("_root").push("hold", false).setMember();

    a.defineFunction(kHostLoadCallback, {"address"}, loadLesson);
    a.defineFunction(kHostPlayCallback, {}, [](ActionAssembler& f) {
        f.callMethodOn("_root.L", "play", {}).pop();
    });
    a.defineFunction(kHostStopCallback, {}, [](ActionAssembler& f) {
        f.callMethodOn("_root.L", "stop", {}).pop();
    });
    a.defineFunction(kHostHoldCallback, {"on"}, [](ActionAssembler& f) {
        f.pushPath("_root").push("hold").push("on").getVariable().setMember();
    });
    for (const char* name : {kHostLoadCallback, kHostPlayCallback, kHostStopCallback, kHostHoldCallback})
        addCallback(a, name);

    a.pushPath("_root").push("onEnterFrame");
    a.defineFunction("", {}, reportEveryFrame);
    a.setMember();

    // The first lesson comes as a parameter, so that it needs no call from the page.
    auto noLesson = a.newLabel();
    a.push(kHostLessonParameter).getVariable().push(swf::Undefined{}).equals2().ifTrue(noLesson);
    a.push(kHostLessonParameter).getVariable().push(1, kHostLoadCallback).callFunction().pop();
    a.bind(noLesson);

    a.push(kHostReadyCall, 1).push("EI").getVariable().push("call").callMethod().pop();
    a.stop();
    movie.doAction(a);
    movie.showFrame();
    return movie.finish(swf::Compression::None);
}

}  // namespace velnor::engine
