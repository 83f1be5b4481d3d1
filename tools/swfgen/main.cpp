// swfgen: writes the idle movie and test lessons.
//   swfgen idle <out.swf>
//   swfgen fixture --frames N --rate R [--stop-frame K] [--compress none|zlib|lzma]
//                  [--as3] [--size WxH] [--pad-bytes B] <out.swf>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/swfgen/idle_movie.h"
#include "tools/swfgen/lesson_fixture.h"

namespace {

using namespace velnor::swf;

constexpr const char* kUsage =
    "usage:\n"
    "  swfgen idle <out.swf>\n"
    "  swfgen fixture --frames N --rate R [--stop-frame K] [--compress none|zlib|lzma]\n"
    "                 [--as3] [--size WxH] [--pad-bytes B] <out.swf>\n";

// Marks bad command lines. main reports these with the usage text and exit code 2, unlike other
// failures.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

long long parseInteger(std::string_view text, const char* what, long long min, long long max) {
    long long value = 0;
    // The whole text must be consumed, so "12a" and an empty value are rejected along with numbers
    // out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + std::string(text) + "'");
    return value;
}

std::uint16_t parseRate(const std::string& text) {
    double rate = 0;
    std::size_t used = 0;
    try {
        rate = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // used must cover the whole text, so "24fps" fails. !(rate >= 0) rejects negatives and NaN,
    // and the 65535 limit keeps the 8.8 fixed-point value within 16 bits.
    if (used != text.size() || !(rate >= 0) || rate * 256 > 65535)
        throw UsageError("--rate must be a number of frames per second from 0 to 255.99, not '" + text + "'");
    // Rounds to the nearest 1/256: 29.97 fps gives 7672.32, which is stored as 7672.
    return static_cast<std::uint16_t>(std::lround(rate * 256));
}

void writeFile(const std::string& path, const Bytes& bytes) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    // Replace the target only when it has been written completely.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // When the rename fails, the temporary file is removed and any existing target is left as
        // it was.
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

int runIdle(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("idle takes exactly one output file");
    writeFile(args[0], makeIdleMovie(Compression::Zlib));
    return 0;
}

int runFixture(const std::vector<std::string>& args) {
    FixtureOptions options;
    bool haveFrames = false, haveRate = false;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i past it, so the loop never reads a value as an
        // option. An option given last, with no value, is an error.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--frames") {
            options.frames = static_cast<int>(parseInteger(value(), "--frames", 1, 65535));
            haveFrames = true;
        } else if (arg == "--rate") {
            options.frameRateFixed = parseRate(value());
            haveRate = true;
        } else if (arg == "--stop-frame") {
            // Only the general range is checked here; makeFixtureMovie checks that the stop frame
            // lies within --frames.
            options.stopFrame = static_cast<int>(parseInteger(value(), "--stop-frame", 1, 65535));
        } else if (arg == "--compress") {
            const std::string& kind = value();
            if (kind == "none") options.compression = Compression::None;
            else if (kind == "zlib") options.compression = Compression::Zlib;
            else if (kind == "lzma") options.compression = Compression::Lzma;
            else throw UsageError("--compress must be none, zlib or lzma, not '" + kind + "'");
        } else if (arg == "--as3") {
            options.actionScript3 = true;
        } else if (arg == "--size") {
            const std::string& size = value();
            // Splits at the first 'x': "550x400" gives 550 and 400, while "x400" fails on its
            // empty width.
            const auto x = size.find('x');
            if (x == std::string::npos) throw UsageError("--size must look like 550x400, not '" + size + "'");
            options.width = static_cast<int>(parseInteger(std::string_view(size).substr(0, x), "width", 1, 8000));
            options.height = static_cast<int>(parseInteger(std::string_view(size).substr(x + 1), "height", 1, 8000));
        } else if (arg == "--pad-bytes") {
            // Caps padding at 256 MiB.
            options.padToBytes = static_cast<std::size_t>(parseInteger(value(), "--pad-bytes", 0, 256ll << 20));
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option " + arg);
        } else if (out.empty()) {
            out = arg;
        } else {
            throw UsageError("more than one output file given");
        }
    }
    if (!haveFrames || !haveRate) throw UsageError("fixture needs --frames and --rate");
    if (out.empty()) throw UsageError("fixture needs an output file");
    Bytes movie;
    try {
        movie = makeFixtureMovie(options);
    } catch (const std::invalid_argument& e) {
        // Range errors from the builder become usage errors, so the usage text is printed with
        // them.
        throw UsageError(e.what());
    }
    writeFile(out, movie);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Takes every argument after the program name. The first one is the command, which is removed
    // before dispatch.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) throw UsageError("no command given");
        const std::string command = args.front();
        args.erase(args.begin());
        if (command == "idle") return runIdle(args);
        if (command == "fixture") return runFixture(args);
        throw UsageError("unknown command '" + command + "'");
    } catch (const UsageError& e) {
        std::cerr << "swfgen: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "swfgen: " << e.what() << "\n";
        return 1;
    }
}
