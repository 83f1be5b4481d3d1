// Reading the header (and scanning the tags for stop frames) of a 1 MB lesson, in
// each of the three file forms; and asking the headless timeline for its frame.
#include <benchmark/benchmark.h>

#include "platform/movie/swf_header.h"
#include "platform/movie/timeline_movie.h"
#include "tools/swfgen/lesson_fixture.h"

namespace {

velnor::ByteSet megabyteLesson(velnor::swf::Compression compression) {
    velnor::swf::FixtureOptions options;
    options.frames = 600;
    options.stopFrame = 300;
    options.compression = compression;
    options.padToBytes = 1 << 20;
    return velnor::swf::makeFixtureMovie(options);
}

void readHeader(benchmark::State& state, velnor::swf::Compression compression) {
    const velnor::ByteSet file = megabyteLesson(compression);
    for (auto _ : state) benchmark::DoNotOptimize(velnor::readSwfInfo(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK_CAPTURE(readHeader, fws_1mb, velnor::swf::Compression::None);
BENCHMARK_CAPTURE(readHeader, cws_1mb, velnor::swf::Compression::Zlib);
BENCHMARK_CAPTURE(readHeader, zws_1mb, velnor::swf::Compression::Lzma);

void timelineFrame(benchmark::State& state) {
    std::int64_t now = 0;
    const velnor::ByteSet file = megabyteLesson(velnor::swf::Compression::None);
    velnor::TimelineMovie movie([&] { return now; }, [&](const velnor::Text&) { return std::optional(file); });
    movie.setMovie("lesson");
    for (auto _ : state) {
        now += 10;
        benchmark::DoNotOptimize(movie.currentFrame());
        benchmark::DoNotOptimize(movie.isPlaying());
    }
}
BENCHMARK(timelineFrame);

}  // namespace

BENCHMARK_MAIN();
