#pragma once
// A small assembler for ActionScript 1/2 (AVM1) byte code, for DoAction tags.
//
// Actions are appended in order; values are pushed with push(...), which takes any
// mix of strings, numbers, booleans, Null, Undefined and Register. Branches go to
// labels that may be bound before or after the branch:
//
//     ActionAssembler a;
//     auto done = a.newLabel();
//     a.push("lesson").getVariable();        // lesson
//     a.push(Undefined{}).equals2().ifTrue(done);
//     a.push("lesson", "clip").getVariable().setVariable();
//     a.bind(done);
//     a.stop();
//     writer.doAction(a);                    // appends the End action itself
//
// Calls follow AVM1's stack order: arguments pushed last-to-first, then their count,
// then (for callMethod) the object and the method name:
//     _root.clip.loadMovie(url): push(url, 1).push("_root").getVariable()
//                                 .push("clip").getMember().push("loadMovie").callMethod()
// callMethodOn() and callFunctionNamed() write that sequence for you; the result
// stays on the stack (pop() it when unused).
//
// Functions: defineFunction("name", {"a", "b"}, [](ActionAssembler& body) {...})
// assembles the body with a fresh assembler; with an empty name the function is
// left on the stack (an anonymous function, e.g. for onEnterFrame).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "tools/swfgen/swf_bits.h"

namespace velnor::swf {

struct Null {};
struct Undefined {};
struct Register {
    std::uint8_t index;
};

// One value for Push. Integral numbers within 32 bits are written as integers,
// others as doubles.
using PushValue = std::variant<std::string, double, bool, Null, Undefined, Register>;

// Register use of DefineFunction2 (the flags word).
struct Function2Options {
    std::uint8_t registerCount = 0;
    std::uint16_t flags = 0;  // PreloadParent 0x80, PreloadRoot 0x40, SuppressSuper 0x20, ...
    // Parameters: register (0 = none, passed by name) and name.
    std::vector<std::pair<std::uint8_t, std::string>> parameters;
};

class ActionAssembler {
public:
    struct Label {
        int id = -1;
    };

    // Push: each argument becomes one value of a single Push action.
    template <typename... Values>
    ActionAssembler& push(Values&&... values) {
        std::vector<PushValue> list;
        (list.push_back(toPushValue(std::forward<Values>(values))), ...);
        return pushValues(list);
    }
    ActionAssembler& pushValues(const std::vector<PushValue>& values);

    // Actions without data.
    ActionAssembler& op(std::uint8_t code);  // any single-byte action (code < 0x80)
    ActionAssembler& nextFrame() { return op(0x04); }
    ActionAssembler& prevFrame() { return op(0x05); }
    ActionAssembler& play() { return op(0x06); }
    ActionAssembler& stop() { return op(0x07); }
    ActionAssembler& add2() { return op(0x47); }
    ActionAssembler& subtract() { return op(0x0B); }
    ActionAssembler& multiply() { return op(0x0C); }
    ActionAssembler& divide() { return op(0x0D); }
    ActionAssembler& not_() { return op(0x12); }
    ActionAssembler& pop() { return op(0x17); }
    ActionAssembler& getVariable() { return op(0x1C); }
    ActionAssembler& setVariable() { return op(0x1D); }
    ActionAssembler& trace() { return op(0x26); }
    ActionAssembler& getTime() { return op(0x34); }
    ActionAssembler& defineLocal() { return op(0x3C); }
    ActionAssembler& callFunction() { return op(0x3D); }
    ActionAssembler& returnValue() { return op(0x3E); }
    ActionAssembler& newObject() { return op(0x40); }
    ActionAssembler& defineLocal2() { return op(0x41); }
    ActionAssembler& initArray() { return op(0x42); }
    ActionAssembler& initObject() { return op(0x43); }
    ActionAssembler& typeOf() { return op(0x44); }
    ActionAssembler& equals2() { return op(0x49); }
    ActionAssembler& less2() { return op(0x48); }
    ActionAssembler& pushDuplicate() { return op(0x4C); }
    ActionAssembler& swap() { return op(0x4D); }
    ActionAssembler& getMember() { return op(0x4E); }
    ActionAssembler& setMember() { return op(0x4F); }
    ActionAssembler& increment() { return op(0x50); }
    ActionAssembler& decrement() { return op(0x51); }
    ActionAssembler& callMethod() { return op(0x52); }
    ActionAssembler& newMethod() { return op(0x53); }
    ActionAssembler& strictEquals() { return op(0x66); }
    ActionAssembler& greater() { return op(0x67); }
    ActionAssembler& setTarget2() { return op(0x20); }  // pops the target path
    ActionAssembler& stringAdd() { return op(0x21); }
    ActionAssembler& getProperty() { return op(0x22); }  // pops index, target
    ActionAssembler& setProperty() { return op(0x23); }  // pops value, index, target
    ActionAssembler& deleteMember() { return op(0x3A); }  // pops name, object
    ActionAssembler& deleteVariable() { return op(0x3B); }  // pops name
    ActionAssembler& toNumber() { return op(0x4A); }
    ActionAssembler& toString() { return op(0x4B); }
    ActionAssembler& enumerate2() { return op(0x55); }  // pops object; pushes null, then its names
    ActionAssembler& instanceOf() { return op(0x54); }

    // Actions with data.
    ActionAssembler& gotoFrame(std::uint16_t frameFromZero);
    ActionAssembler& getUrl(const std::string& url, const std::string& target);
    // GetURL2 (pops target, then url): loadMovieNum(url, n) is getUrl2(kLoadMovie) with
    // the target "_leveln"; loadMovie(url, clip) adds kLoadTarget.
    static constexpr std::uint8_t kLoadTarget = 0x40;
    static constexpr std::uint8_t kLoadVariables = 0x80;
    ActionAssembler& getUrl2(std::uint8_t flags);
    ActionAssembler& setTarget(const std::string& target);  // "" returns to the movie's own timeline
    ActionAssembler& gotoLabel(const std::string& label);
    // GotoFrame2 (pops the frame: a number or a "label" / "clip:frame" text).
    ActionAssembler& gotoFrame2(bool play);
    ActionAssembler& storeRegister(std::uint8_t index);
    ActionAssembler& constantPool(const std::vector<std::string>& constants);
    ActionAssembler& defineFunction(const std::string& name, const std::vector<std::string>& parameters,
                                    const std::function<void(ActionAssembler&)>& body);
    ActionAssembler& defineFunction2(const std::string& name, const Function2Options& options,
                                     const std::function<void(ActionAssembler&)>& body);
    // Any action: code and its data (a length is written for codes >= 0x80).
    ActionAssembler& action(std::uint8_t code, const Bytes& data = {});
    // Bytes copied as they are.
    ActionAssembler& raw(const Bytes& bytes);

    // Branches.
    Label newLabel();
    ActionAssembler& bind(Label label);
    ActionAssembler& jump(Label target);
    ActionAssembler& ifTrue(Label target);  // pops a value; branches when it is true

    // Conveniences for calls (arguments given first-to-last, as in source code).
    ActionAssembler& callFunctionNamed(const std::string& name, const std::vector<PushValue>& args);
    // Calls objectPath.method(args...), e.g. callMethodOn("_root.clip", "loadMovie", {url}).
    ActionAssembler& callMethodOn(const std::string& objectPath, const std::string& method,
                                  const std::vector<PushValue>& args);
    // Pushes the value of a dotted path, e.g. "_root.clip" or "flash.external.ExternalInterface".
    ActionAssembler& pushPath(const std::string& dottedPath);

    // The assembled code, without the End action. Throws std::logic_error for a
    // branch to an unbound label or one that is out of range.
    Bytes code() const;
    // The code followed by the End action: the body of a DoAction tag.
    Bytes doActionBody() const;

private:
    static PushValue toPushValue(const char* s) { return std::string(s); }
    static PushValue toPushValue(std::string s) { return s; }
    static PushValue toPushValue(bool b) { return b; }
    static PushValue toPushValue(Null n) { return n; }
    static PushValue toPushValue(Undefined u) { return u; }
    static PushValue toPushValue(Register r) { return r; }
    template <typename Number>
        requires std::is_arithmetic_v<Number>
    static PushValue toPushValue(Number n) {
        return static_cast<double>(n);
    }

    ActionAssembler& branch(std::uint8_t code, Label target);

    struct Fixup {
        std::size_t offsetField;  // where the s16 goes
        std::size_t afterBranch;  // offsets count from here
        int label;
    };
    Bytes code_;
    std::vector<std::int64_t> labels_;  // bound position, -1 while unbound
    std::vector<Fixup> fixups_;
};

}  // namespace velnor::swf
