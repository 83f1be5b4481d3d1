// The engine tests need a QApplication, made after the engine's environment is set.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/movie/ruffle/engine_movie.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    velnor::prepareEngineEnvironment();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
