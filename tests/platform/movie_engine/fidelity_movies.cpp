/*
 * Builds in memory the small ActionScript 1/2 test movies that fidelityMovies returns, each a
 * named, uncompressed SWF. Most are made by movieOf from Script callbacks, one per frame, and each
 * callback fills an ActionAssembler with that frame's actions. movieOf then appends trace("done")
 * and stop to the last frame. The interval and level5 movies are built instead by a local oneFrame
 * helper that adds nothing, so their scripts trace "done" themselves. The trace helpers in the
 * anonymous namespace are shared by all scripts.
 */
#include "tests/platform/movie_engine/fidelity_movies.h"

#include <functional>

#include "tools/swfgen/swf_writer.h"

namespace velnor::testing {
namespace {

using swf::ActionAssembler;
using Script = std::function<void(ActionAssembler&)>;

// traceTarget pushes an empty target path before this index, so what it traces is the _target
// reported for the timeline the script runs on.
constexpr std::uint8_t kTargetProperty = 11;  // _target, for GetProperty

// A movie of the given version whose frames run the given scripts, one per frame;
// the last frame traces "done" and stops.
swf::Bytes movieOf(std::uint8_t version, const std::vector<Script>& frames,
                   const std::function<void(swf::MovieWriter&, int)>& beforeFrame = {}) {
    // The frame rate is 8.8 fixed point, so 30 * 256 means 30 frames a second; oneFrame uses the
    // same 400 by 300 stage and rate.
    swf::MovieWriter movie({.width = 400, .height = 300, .frameRateFixed = 30 * 256, .version = version});
    // A FileAttributes tag with the network flag is written only for version 8 and up; older
    // versions get none.
    if (version >= 8) movie.fileAttributes(swf::kUseNetwork);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // beforeFrame gets the 1-based frame number and runs before that frame's actions are
        // added, so any tags it writes, such as sceneMovie's labels, sit in that frame ahead of
        // its DoAction.
        if (beforeFrame) beforeFrame(movie, static_cast<int>(i) + 1);
        ActionAssembler a;
        frames[i](a);
        // The closing trace follows the frame's own actions. Movies whose handlers fire on later
        // frames are therefore given trailing nothing() frames, which push the last frame and its
        // "done" later.
        if (i + 1 == frames.size()) a.push("done").trace().stop();
        movie.doAction(a);
        movie.showFrame();
    }
    return movie.finish(swf::Compression::None);
}

void traceVariable(ActionAssembler& a, const std::string& path) { a.pushPath(path).trace(); }
void traceTarget(ActionAssembler& a) { a.push("", static_cast<double>(kTargetProperty)).getProperty().trace(); }
// trace(left == right) of two dotted paths.
void traceSame(ActionAssembler& a, const std::string& left, const std::string& right) {
    // equals2 is the ActionScript 2 equality action; two paths that reach the same clip compare as
    // the same object.
    a.pushPath(left).pushPath(right).equals2().trace();
}
void traceTypeOf(ActionAssembler& a, const std::string& path) { a.pushPath(path).typeOf().trace(); }

// for (p in object) trace(p);
void traceNamesOf(ActionAssembler& a, const std::string& object) {
    auto loop = a.newLabel(), end = a.newLabel();
    // Enumerate2 pushes a null first and then one name per property, so the loop takes names until
    // it meets that null.
    a.pushPath(object).enumerate2();
    a.bind(loop);
    // StoreRegister leaves the value on the stack. Register 0 keeps the name after equals2 pops
    // it, and the closing null is consumed by the comparison that ends the loop.
    a.storeRegister(0).push(swf::Null{}).equals2().ifTrue(end);
    a.push(swf::Register{0}).trace();
    a.jump(loop);
    a.bind(end);
}

// Traces how the root names itself and its levels, including _parent at the root, and reads a
// plainly set variable back through slash syntax.
Script pathsAndLevels() {
    return [](ActionAssembler& a) {
        for (const char* p : {"this", "_root", "_level0", "_level1", "_parent"}) traceVariable(a, p);
        traceTarget(a);
        traceSame(a, "_root", "_level0");
        traceSame(a, "this", "_level0");
        a.push("x", 5).setVariable();
        a.push("/:x").getVariable().trace();
        a.push("/").getVariable().trace();
        traceVariable(a, "_level0.velnorLesson");
    };
}

Script tellTargets() {
    return [](ActionAssembler& a) {
        a.callMethodOn("_root", "createEmptyMovieClip", {std::string("c"), 1.0}).pop();
        // SetTarget with a name, with "/", and SetTarget2 with a path from the stack each redirect
        // the actions that follow; an empty target returns them to the frame's own timeline.
        a.setTarget("c");
        traceTarget(a);
        a.setTarget("/");
        traceTarget(a);
        a.setTarget("");
        a.push("/c").setTarget2();
        traceTarget(a);
        a.setTarget("");
        a.push("/c:_name").getVariable().trace();
    };
}

// Frame 1 only installs kid.onEnterFrame. The handler runs on a later frame, traces how the child
// sees this, _parent and _root, then deletes itself so it traces once.
Script childSeesItsParent() {
    return [](ActionAssembler& a) {
        a.callMethodOn("_root", "createEmptyMovieClip", {std::string("kid"), 1.0}).pop();
        a.pushPath("kid").push("onEnterFrame");
        a.defineFunction("", {}, [](ActionAssembler& f) {
            traceVariable(f, "this");
            traceVariable(f, "this._parent");
            traceVariable(f, "_root");
            traceVariable(f, "this._parent._currentframe");
            f.pushPath("this").push("onEnterFrame").deleteMember().pop();
        });
        a.setMember();
    };
}

Script stageAndFile() {
    return [](ActionAssembler& a) {
        for (const char* p : {"Stage.width", "Stage.height", "Stage.scaleMode", "Stage.align", "_totalframes",
                              "_framesloaded", "_currentframe"})
            traceVariable(a, p);
        // The file's name, not the address it came from.
        a.push("/", 1).pushPath("_url").push("lastIndexOf").callMethod();
        // Adding 1 to the index of the last "/" and passing that single argument to substr keeps
        // what follows the slash. For a _url of "a/b/stage-v5.swf", lastIndexOf gives 3 and
        // substr(4) gives "stage-v5.swf".
        a.push(1).add2().push(1).pushPath("_url").push("substr").callMethod().trace();
        a.callMethodOn("this", "getBytesTotal", {}).trace();
        a.callMethodOn("this", "getBytesLoaded", {}).callMethodOn("this", "getBytesTotal", {}).equals2().trace();
        traceTypeOf(a, "$version");
    };
}

Script intervals() {
    return [](ActionAssembler& a) {
        a.push("count", 0).setVariable();
        // Arguments go on the stack last to first, so the 40 ms delay is pushed before the
        // function and the count 2 after it. The swap below puts the name "id" beneath the
        // returned interval id.
        a.push(40);
        a.defineFunction("", {}, [](ActionAssembler& f) {
            f.push("count").pushPath("count").increment().setVariable();
            f.push("tick ").pushPath("count").add2().trace();
            auto more = f.newLabel();
            f.pushPath("count").push(3).equals2().not_().ifTrue(more);
            // At the third tick the handler clears its own interval through id and traces "done";
            // oneFrame adds no "done" that could come earlier.
            f.pushPath("id").push(1, "clearInterval").callFunction().pop();
            f.push("done").trace();
            f.bind(more);
        });
        a.push(2, "setInterval").callFunction();
        a.push("id").swap().setVariable();
        a.stop();
    };
}

// The same movie plays twice. As _level0 it loads its own _url into _level5 with GetURL2. The
// loaded copy sees this differ from _level0, so it takes the copy branch and traces how _level5
// relates to itself and to the root.
Script loadsItselfOnLevel5() {
    return [](ActionAssembler& a) {
        auto copy = a.newLabel(), end = a.newLabel();
        a.pushPath("this").pushPath("_level0").equals2().not_().ifTrue(copy);
        a.push("root loads a copy").trace();
        a.pushPath("_url").push("_level5").getUrl2(0);
        a.stop();
        // Stop only halts the playhead and does not end the actions, so this jump is what keeps
        // the root from also running the copy branch.
        a.jump(end);
        a.bind(copy);
        traceVariable(a, "this");
        traceSame(a, "_level5", "this");
        traceVariable(a, "_level0._currentframe");
        a.push("done").trace();
        a.stop();
        a.bind(end);
    };
}

Script sounds() {
    return [](ActionAssembler& a) {
        a.push("s", 0, "Sound").newObject().setVariable();
        a.callMethodOn("s", "setVolume", {50.0}).pop();
        a.callMethodOn("s", "getVolume", {}).trace();
        a.callMethodOn("s", "start", {}).pop();
        a.callMethodOn("s", "stop", {}).pop();
        traceTypeOf(a, "s.duration");
        traceVariable(a, "s.position");
        a.callMethodOn("s", "getPan", {}).trace();
    };
}

Script buttons() {
    return [](ActionAssembler& a) {
        a.callMethodOn("_root", "createEmptyMovieClip", {std::string("b"), 1.0}).pop();
        a.pushPath("b").push("onRelease");
        a.defineFunction("", {}, [](ActionAssembler& f) { f.push("released").trace(); });
        a.setMember();
        // First the defaults of a clip that has an onRelease handler are traced; enabled is then
        // read back after being set to false.
        for (const char* p : {"b.enabled", "b.useHandCursor", "b._focusrect", "b.tabEnabled"}) traceVariable(a, p);
        traceTypeOf(a, "b.onRelease");
        a.pushPath("b").push("enabled", false).setMember();
        traceVariable(a, "b.enabled");
        traceTypeOf(a, "Key.isDown");
        traceTypeOf(a, "Selection.getFocus");
    };
}

Script namesOnRoot() {
    return [](ActionAssembler& a) {
        a.push("apple", 1).setVariable();
        a.push("pear", "x").setVariable();
        traceNamesOf(a, "_root");
        traceNamesOf(a, "_level0");
    };
}

Script prototypeAdditions() {
    return [](ActionAssembler& a) {
        // hello is set on MovieClip.prototype and read through three root paths and a new child
        // clip, so the trace shows which of them inherit it.
        a.pushPath("MovieClip.prototype").push("hello", "hi").setMember();
        a.callMethodOn("_root", "createEmptyMovieClip", {std::string("c"), 1.0}).pop();
        for (const char* p : {"_root.hello", "this.hello", "c.hello", "_level0.hello"}) traceVariable(a, p);
        traceTypeOf(a, "_root.__proto__");
        traceSame(a, "_root.__proto__", "MovieClip.prototype");
        traceTypeOf(a, "_global.flash");
    };
}

// Only actions of version 4: variables, slash paths, properties.
Script versionFourActions() {
    return [](ActionAssembler& a) {
        a.push("v", "four").setVariable();
        a.push("v").getVariable().trace();
        // Version 4 reads another timeline's variable as path:variable; here the paths "/" and
        // "_level0" both name the root.
        a.push("/:v").getVariable().trace();
        traceTarget(a);
        a.push("_level0:v").getVariable().trace();
    };
}

Script framesAndScenes(int frame) {
    return [frame](ActionAssembler& a) {
        a.push("frame " + std::to_string(frame)).trace();
        traceVariable(a, "_currentframe");
        // Only frame 2 jumps: it goes to the label "second" on frame 4 and plays on. Frame 1 also
        // traces a string containing both line break characters.
        if (frame == 2) a.gotoLabel("second").play();
        if (frame == 1) a.push("multi\nline\rtrace").trace();
    };
}

// Two scenes: frames 1-3 and 4-5; frame 2 jumps to the label on frame 4, so frame 3's
// trace never shows.
swf::Bytes sceneMovie(std::uint8_t version) {
    std::vector<Script> frames;
    for (int f = 1; f <= 5; ++f) frames.push_back(framesAndScenes(f));
    return movieOf(version, frames, [](swf::MovieWriter& movie, int frame) {
        if (frame == 1) {
            swf::ByteWriter scenes;
            // Body of DefineSceneAndFrameLabelData: scene count 2, then each scene's zero-based
            // first frame and name (0 "Scene 1", 3 "Scene 2"). Next comes one frame label,
            // "second" on zero-based frame 3, which is frame 4. Each count and offset is an
            // EncodedU32 under 128, so one byte holds it.
            scenes.u8(2);
            scenes.u8(0);
            scenes.string("Scene 1");
            scenes.u8(3);
            scenes.string("Scene 2");
            scenes.u8(1);
            scenes.u8(3);
            scenes.string("second");
            movie.tag(86, scenes.bytes());  // DefineSceneAndFrameLabelData
        }
        if (frame == 4) {
            swf::ByteWriter label;
            label.string("second");
            // The FrameLabel tag sits in frame 4 ahead of its actions and names the frame that
            // frame 2's gotoLabel seeks.
            movie.tag(43, label.bytes());  // FrameLabel
        }
    });
}

// Traces the root's frame on three frames of its own onEnterFrame.
Script rootEnterFrames() {
    return [](ActionAssembler& a) {
        a.push("n", 0).setVariable();
        a.pushPath("_root").push("onEnterFrame");
        a.defineFunction("", {}, [](ActionAssembler& f) {
            f.push("n").pushPath("n").increment().setVariable();
            f.push("enter ").pushPath("n").add2().trace();
            auto more = f.newLabel();
            f.pushPath("n").push(3).equals2().not_().ifTrue(more);
            f.pushPath("_root").push("onEnterFrame").deleteMember().pop();
            f.push("done").trace();
            f.bind(more);
        });
        a.setMember();
        // Stop keeps the playhead on frame 1, so movieOf's "done" on frame 2 never runs; the
        // handler's own "done", after its third call, ends the trace.
        a.stop();
    };
}

Script nothing() {
    return [](ActionAssembler&) {};
}

}  // namespace

std::vector<FidelityMovie> fidelityMovies() {
    std::vector<FidelityMovie> movies;
    auto add = [&](const std::string& name, swf::Bytes bytes) { movies.push_back({name, std::move(bytes)}); };
    // Versions 5 to 8 each get these five movies, named with a "-v<version>" suffix such as
    // "paths-v5".
    for (std::uint8_t v : {5, 6, 7, 8}) {
        const std::string suffix = "-v" + std::to_string(v);
        add("paths" + suffix, movieOf(v, {pathsAndLevels()}));
        add("names" + suffix, movieOf(v, {namesOnRoot()}));
        add("prototype" + suffix, movieOf(v, {prototypeAdditions()}));
        add("stage" + suffix, movieOf(v, {stageAndFile()}));
        add("scenes" + suffix, sceneMovie(v));
    }
    // These five are built only for versions 6 and 8; with the two version 4 movies and the four
    // oneFrame ones, the list holds 36 movies.
    for (std::uint8_t v : {6, 8}) {
        const std::string suffix = "-v" + std::to_string(v);
        add("telltarget" + suffix, movieOf(v, {tellTargets()}));
        add("parent" + suffix, movieOf(v, {childSeesItsParent(), nothing(), nothing()}));
        add("buttons" + suffix, movieOf(v, {buttons()}));
        add("sounds" + suffix, movieOf(v, {sounds()}));
        add("enterframe" + suffix, movieOf(v, {rootEnterFrames(), nothing()}));
    }
    add("v4-actions", movieOf(4, {versionFourActions()}));
    add("v4-paths", movieOf(4, {[](ActionAssembler& a) {
        traceTarget(a);
        a.push("/").getVariable().trace();
    }}));
    // These end with their own "done" line and stop themselves.
    auto oneFrame = [](std::uint8_t version, const Script& script) {
        // Unlike movieOf, this writes no FileAttributes tag and adds no "done" or stop.
        swf::MovieWriter movie({.width = 400, .height = 300, .frameRateFixed = 30 * 256, .version = version});
        ActionAssembler a;
        script(a);
        movie.doAction(a);
        movie.showFrame();
        return movie.finish(swf::Compression::None);
    };
    for (std::uint8_t v : {6, 7}) {
        const std::string suffix = "-v" + std::to_string(v);
        add("interval" + suffix, oneFrame(v, intervals()));
        add("level5" + suffix, oneFrame(v, loadsItselfOnLevel5()));
    }
    return movies;
}

}  // namespace velnor::testing
