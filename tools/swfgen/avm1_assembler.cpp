/*
 * Encodes AVM1 actions into a growing byte buffer. Single-byte actions are appended directly,
 * while codes from 0x80 are followed by a little-endian 16-bit length and then their data. Push
 * values are type-tagged, and whole numbers that fit 32 bits are written as integers. Branches are
 * emitted with a zero offset and recorded as fixups against label slots; code() patches a copy
 * once every label is bound, so a label may be bound before or after its branches. Function
 * definitions assemble their bodies in a separate assembler and append the resolved body right
 * after the defining action.
 */
#include "tools/swfgen/avm1_assembler.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace velnor::swf {
namespace {

// Type tags written before each value inside a Push action; this encoder produces only these
// values.
enum PushType : std::uint8_t {
    kPushString = 0,
    kPushNull = 2,
    kPushUndefined = 3,
    kPushRegister = 4,
    kPushBool = 5,
    kPushDouble = 6,
    kPushInteger = 7,
};

// Writes the code, then, for codes of 0x80 and up, the data length low byte first and the data
// itself. A 300-byte payload gives length bytes 0x2C, 0x01.
void appendLengthAndData(Bytes& out, std::uint8_t code, const Bytes& data) {
    out.push_back(code);
    if (code < 0x80) return;
    if (data.size() > 0xFFFF) throw std::length_error("AVM1 action data longer than 65535 bytes");
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

ActionAssembler& ActionAssembler::pushValues(const std::vector<PushValue>& values) {
    ByteWriter data;
    for (const auto& value : values) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            data.u8(kPushString);
            data.string(*s);
        } else if (const auto* d = std::get_if<double>(&value)) {
            // Only finite whole numbers inside the int32 range take the integer form, and negative
            // zero stays a double so its sign survives. So 3.0 becomes integer 3, while 2.5, -0.0
            // and 3e9 are written as doubles.
            const bool integral = std::isfinite(*d) && std::trunc(*d) == *d &&
                                  *d >= std::numeric_limits<std::int32_t>::min() &&
                                  *d <= std::numeric_limits<std::int32_t>::max() && !(*d == 0 && std::signbit(*d));
            if (integral) {
                data.u8(kPushInteger);
                // The checks make the cast to int32 exact; the uint32 cast keeps the
                // two's-complement bits, so -1 is written as 0xFFFFFFFF.
                data.u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(*d)));
            } else {
                data.u8(kPushDouble);
                data.avm1Double(*d);
            }
        } else if (const auto* b = std::get_if<bool>(&value)) {
            data.u8(kPushBool);
            data.u8(*b ? 1 : 0);
        } else if (std::holds_alternative<Null>(value)) {
            data.u8(kPushNull);
        } else if (std::holds_alternative<Undefined>(value)) {
            data.u8(kPushUndefined);
        } else if (const auto* r = std::get_if<Register>(&value)) {
            data.u8(kPushRegister);
            data.u8(r->index);
        }
    }
    return action(0x96, data.bytes());
}

ActionAssembler& ActionAssembler::op(std::uint8_t code) {
    if (code >= 0x80) throw std::invalid_argument("action codes from 0x80 carry data: use action()");
    code_.push_back(code);
    return *this;
}

ActionAssembler& ActionAssembler::action(std::uint8_t code, const Bytes& data) {
    // A code below 0x80 has no length field, so data after it could not be skipped.
    if (code < 0x80 && !data.empty()) throw std::invalid_argument("action codes below 0x80 carry no data");
    appendLengthAndData(code_, code, data);
    return *this;
}

ActionAssembler& ActionAssembler::raw(const Bytes& bytes) {
    code_.insert(code_.end(), bytes.begin(), bytes.end());
    return *this;
}

ActionAssembler& ActionAssembler::gotoFrame(std::uint16_t frameFromZero) {
    ByteWriter data;
    data.u16(frameFromZero);
    return action(0x81, data.bytes());
}

ActionAssembler& ActionAssembler::getUrl(const std::string& url, const std::string& target) {
    ByteWriter data;
    data.string(url);
    data.string(target);
    return action(0x83, data.bytes());
}

ActionAssembler& ActionAssembler::getUrl2(std::uint8_t flags) { return action(0x9A, {flags}); }

ActionAssembler& ActionAssembler::setTarget(const std::string& target) {
    ByteWriter data;
    data.string(target);
    return action(0x8B, data.bytes());
}

ActionAssembler& ActionAssembler::gotoLabel(const std::string& label) {
    ByteWriter data;
    data.string(label);
    return action(0x8C, data.bytes());
}

ActionAssembler& ActionAssembler::gotoFrame2(bool play) { return action(0x9F, {static_cast<std::uint8_t>(play ? 1 : 0)}); }

ActionAssembler& ActionAssembler::storeRegister(std::uint8_t index) { return action(0x87, {index}); }

ActionAssembler& ActionAssembler::constantPool(const std::vector<std::string>& constants) {
    ByteWriter data;
    data.u16(static_cast<std::uint16_t>(constants.size()));
    for (const auto& c : constants) data.string(c);
    return action(0x88, data.bytes());
}

namespace {

// The code of a function body, which a 16-bit length in the function's record measures.
Bytes functionBody(const std::function<void(ActionAssembler&)>& body) {
    ActionAssembler inner;
    body(inner);
    Bytes code = inner.code();
    if (code.size() > 0xFFFF) throw std::length_error("AVM1 function body longer than 65535 bytes");
    return code;
}

}  // namespace

ActionAssembler& ActionAssembler::defineFunction(const std::string& name, const std::vector<std::string>& parameters,
                                                 const std::function<void(ActionAssembler&)>& body) {
    const Bytes innerCode = functionBody(body);
    ByteWriter data;
    data.string(name);
    data.u16(static_cast<std::uint16_t>(parameters.size()));
    for (const auto& p : parameters) data.string(p);
    data.u16(static_cast<std::uint16_t>(innerCode.size()));  // the body follows the record
    // The body is not counted in the action's data length; it is appended raw after the record and
    // measured only by the size field just written.
    action(0x9B, data.bytes());
    return raw(innerCode);
}

ActionAssembler& ActionAssembler::defineFunction2(const std::string& name, const Function2Options& options,
                                                  const std::function<void(ActionAssembler&)>& body) {
    const Bytes innerCode = functionBody(body);
    ByteWriter data;
    data.string(name);
    data.u16(static_cast<std::uint16_t>(options.parameters.size()));
    // Unlike DefineFunction, the record puts the register count and the 16-bit flags before the
    // (register, name) pairs.
    data.u8(options.registerCount);
    data.u16(options.flags);
    for (const auto& [reg, paramName] : options.parameters) {
        data.u8(reg);
        data.string(paramName);
    }
    data.u16(static_cast<std::uint16_t>(innerCode.size()));
    action(0x8E, data.bytes());
    return raw(innerCode);
}

ActionAssembler::Label ActionAssembler::newLabel() {
    labels_.push_back(-1);
    return Label{static_cast<int>(labels_.size()) - 1};
}

ActionAssembler& ActionAssembler::bind(Label label) {
    if (label.id < 0 || label.id >= static_cast<int>(labels_.size())) throw std::logic_error("unknown label");
    if (labels_[label.id] >= 0) throw std::logic_error("label bound twice");
    // The label takes the current end of the buffer, so it marks whatever action is appended next.
    labels_[label.id] = static_cast<std::int64_t>(code_.size());
    return *this;
}

ActionAssembler& ActionAssembler::branch(std::uint8_t code, Label target) {
    if (target.id < 0 || target.id >= static_cast<int>(labels_.size())) throw std::logic_error("unknown label");
    // Both offset bytes start as zero placeholders at the end of the buffer. For a branch appended
    // at size 10, the action fills bytes 10 to 14, so the fixup records offsetField 13 and
    // afterBranch 15.
    action(code, {0, 0});
    fixups_.push_back({code_.size() - 2, code_.size(), target.id});
    return *this;
}

ActionAssembler& ActionAssembler::jump(Label target) { return branch(0x99, target); }
ActionAssembler& ActionAssembler::ifTrue(Label target) { return branch(0x9D, target); }

ActionAssembler& ActionAssembler::callFunctionNamed(const std::string& name, const std::vector<PushValue>& args) {
    // AVM1 pops arguments first-to-last, so they go in reversed, then their count, then the
    // function name, all in one Push: args {a, b} give b, a, 2, name.
    std::vector<PushValue> values(args.rbegin(), args.rend());
    values.emplace_back(std::in_place_type<double>, static_cast<double>(args.size()));
    values.emplace_back(std::in_place_type<std::string>, name);
    pushValues(values);
    return callFunction();
}

ActionAssembler& ActionAssembler::callMethodOn(const std::string& objectPath, const std::string& method,
                                               const std::vector<PushValue>& args) {
    std::vector<PushValue> values(args.rbegin(), args.rend());
    values.emplace_back(std::in_place_type<double>, static_cast<double>(args.size()));
    pushValues(values);
    // After the count come the object, evaluated from the path, and then the method name, which is
    // the stack order CallMethod pops.
    pushPath(objectPath);
    push(method);
    return callMethod();
}

ActionAssembler& ActionAssembler::pushPath(const std::string& dottedPath) {
    std::size_t start = 0;
    bool first = true;
    // The first segment is read as a variable and each later one as a member of the value before
    // it: "_root.clip" gives push "_root", GetVariable, push "clip", GetMember. An empty path
    // pushes one empty name with GetVariable, and a trailing dot adds an empty member.
    while (start <= dottedPath.size()) {
        const std::size_t dot = dottedPath.find('.', start);
        const std::string part = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        push(part);
        if (first) getVariable();
        else getMember();
        first = false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *this;
}

Bytes ActionAssembler::code() const {
    // Fixups are patched on a copy, so code_ keeps its placeholders and code() can be called again
    // after more actions or bindings.
    Bytes out = code_;
    for (const auto& fixup : fixups_) {
        const std::int64_t target = labels_[fixup.label];
        if (target < 0) throw std::logic_error("branch to a label that was never bound");
        // Offsets count from the end of the branch action. In the example above, a target bound at
        // 30 gives 15, and one bound at 4 gives -11, stored as 0xF5, 0xFF.
        const std::int64_t offset = target - static_cast<std::int64_t>(fixup.afterBranch);
        if (offset < -32768 || offset > 32767) throw std::logic_error("branch out of range");
        out[fixup.offsetField] = static_cast<std::uint8_t>(offset);
        out[fixup.offsetField + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(offset) >> 8);
    }
    return out;
}

Bytes ActionAssembler::doActionBody() const {
    Bytes out = code();
    // The End action is added only here, because functionBody takes code() and a function body
    // must not end with it.
    out.push_back(0x00);
    return out;
}

}  // namespace velnor::swf
