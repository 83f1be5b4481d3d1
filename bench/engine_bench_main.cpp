// The start of the engine benchmarks: the engine's environment, then a Qt application
// around the benchmarks (the control needs one).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/movie/ruffle/engine_movie.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velnor::prepareEngineEnvironment();
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
