// Speed of the byte-text search and the GBK conversions on page-sized texts.
#include <benchmark/benchmark.h>

#include "platform/text/byte_text.h"
#include "platform/text/code_pages.h"

namespace velnor {
namespace {

// Repeats one line mixing multibyte text, digits, ASCII and a backslash until the requested size
// is reached. The last append can overshoot by up to one line's length minus one byte, and a size
// of 0 leaves the text empty.
Text pageText(std::size_t size) {
    Text text;
    while (text.size() < size) text += "版本 4.0.11 宝贝正在学习 lesson\\path ";
    return text;
}

void textFindAbsent(benchmark::State& state) {
    const Text text = pageText(static_cast<std::size_t>(state.range(0)));
    // The needle never occurs, so each call scans the whole text; DoNotOptimize keeps the unused
    // result from being dropped.
    for (auto _ : state) benchmark::DoNotOptimize(textFind(text, "<missing>"));
    // Throughput counts the requested size, not text.size(), which can be up to one line larger.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The two sizes are 65536 and 1048576 bytes.
BENCHMARK(textFindAbsent)->Arg(64 << 10)->Arg(1 << 20);

void textFindBackslashNearEnd(benchmark::State& state) {
    // Every candidate must be checked against the character boundaries.
    const Text text = pageText(static_cast<std::size_t>(state.range(0))) + "\\end";
    for (auto _ : state) benchmark::DoNotOptimize(textFind(text, "\\end"));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(textFindBackslashNearEnd)->Arg(64 << 10)->Arg(1 << 20);

void gbkToUtf8Page(benchmark::State& state) {
    const Text text = pageText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(gbkToUtf8(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(gbkToUtf8Page)->Arg(64 << 10)->Arg(1 << 20);

void webPageToGbk(benchmark::State& state) {
    // The UTF-8 input is built once, outside the timed loop, so only the UTF-16LE and GBK
    // conversions are measured.
    const std::string utf8 = gbkToUtf8(pageText(static_cast<std::size_t>(state.range(0))));
    const ByteSet page(utf8.begin(), utf8.end());
    for (auto _ : state) benchmark::DoNotOptimize(utf16leToGbkUntilUnmappable(utf8ToUtf16le(page)));
    // This benchmark counts the bytes of the UTF-8 page, so its byte rate is not directly
    // comparable with the benchmarks above, which count the requested GBK size.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(webPageToGbk)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
}  // namespace velnor

BENCHMARK_MAIN();
