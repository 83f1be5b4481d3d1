#include "platform/movie/ruffle/host_movie.h"

#include <string>

#include "tools/swfgen/swf_writer.h"

namespace velnor::engine {
namespace {

using swf::ActionAssembler;

const std::string kReporter = "_level" + std::to_string(kReporterLevel);
// Set on the host's root and cleared by the engine when the lesson takes level 0:
// while it is there, level 0 is still the host, not the lesson.
constexpr const char* kHostMark = "velnorHost";

// The host's part: mark level 0 as the host and load this same file as the reporter.
void hostPart(ActionAssembler& a) {
    a.pushPath("_level0").push(kHostMark, true).setMember();
    a.pushPath("this._url").push(kReporter).getUrl2(0);
}

// Every tick: hold the lesson on its last frame when asked, then report its frame,
// frame count, bytes loaded and bytes total. Nothing is reported while the host
// still holds level 0.
void reportEveryFrame(ActionAssembler& a) {
    auto hostStillThere = a.newLabel();
    a.pushPath("_level0." + std::string(kHostMark)).ifTrue(hostStillThere);

    auto noHold = a.newLabel();
    a.pushPath(kReporter + ".hold").not_().ifTrue(noHold);
    a.pushPath("_level0._currentframe").pushPath("_level0._totalframes").equals2().not_().ifTrue(noHold);
    a.pushPath("_level0._totalframes").push(1).greater().not_().ifTrue(noHold);
    a.callMethodOn("_level0", "stop", {}).pop();
    a.bind(noHold);

    a.callMethodOn("_level0", "getBytesTotal", {});
    a.callMethodOn("_level0", "getBytesLoaded", {});
    a.pushPath("_level0._totalframes");
    a.pushPath("_level0._currentframe");
    a.push(kHostReportCall, 5).pushPath(kReporter + ".EI").push("call").callMethod().pop();
    a.bind(hostStillThere);
}

void addCallback(ActionAssembler& a, const char* name) {
    // ExternalInterface.addCallback(name, null, <function of that name>)
    a.push(name).getVariable().push(swf::Null{}, name, 3).pushPath(kReporter + ".EI")
        .push("addCallback").callMethod().pop();
}

// The reporter's part, on its own level: strip the host's root of its inherited
// methods (the engine copies what remains on the old root onto the lesson's), set up
// the controls and the reports, and tell the page it is ready for the lesson, which
// the page hands to it through kHostLoadCallback.
void reporterPart(ActionAssembler& a) {
    // ASSetPropFlags(_level0, "__proto__", 0, 7); delete _level0.__proto__;
    a.push(7, 0, "__proto__").pushPath("_level0").push(4, "ASSetPropFlags").callFunction().pop();
    a.pushPath("_level0").push("__proto__").deleteMember().pop();

    a.pushPath(kReporter).push("EI").pushPath("flash.external.ExternalInterface").setMember();
    a.pushPath(kReporter).push("hold", false).setMember();

    a.defineFunction(kHostPlayCallback, {}, [](ActionAssembler& f) { f.callMethodOn("_level0", "play", {}).pop(); });
    a.defineFunction(kHostStopCallback, {}, [](ActionAssembler& f) { f.callMethodOn("_level0", "stop", {}).pop(); });
    a.defineFunction(kHostHoldCallback, {"on"}, [](ActionAssembler& f) {
        f.pushPath(kReporter).push("hold").push("on").getVariable().setMember();
    });
    // Hands level 0 to the lesson: loadMovieNum(url, 0). Gives true, so that the page
    // knows the call arrived (a call the engine could not take gives nothing).
    a.defineFunction(kHostLoadCallback, {"url"}, [](ActionAssembler& f) {
        f.push("url").getVariable().push("_level0").getUrl2(0);
        f.push(true).returnValue();
    });
    for (const char* name : {kHostPlayCallback, kHostStopCallback, kHostHoldCallback, kHostLoadCallback})
        addCallback(a, name);

    a.pushPath(kReporter).push("onEnterFrame");
    a.defineFunction("", {}, reportEveryFrame);
    a.setMember();

    a.push(kHostReadyCall, 1).pushPath(kReporter + ".EI").push("call").callMethod().pop();
}

}  // namespace

swf::Bytes makeHostMovie() {
    swf::MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 24 * 256, .version = 10});
    movie.fileAttributes(swf::kUseNetwork);

    ActionAssembler a;
    auto reporter = a.newLabel();
    auto done = a.newLabel();
    // Which part this copy plays: the one on level 0 is the host.
    a.push("this").getVariable().pushPath("_level0").equals2().not_().ifTrue(reporter);
    hostPart(a);
    a.jump(done);
    a.bind(reporter);
    reporterPart(a);
    a.bind(done);
    a.stop();
    movie.doAction(a);
    movie.showFrame();
    return movie.finish(swf::Compression::None);
}

}  // namespace velnor::engine
