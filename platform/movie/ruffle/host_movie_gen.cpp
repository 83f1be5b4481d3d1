// Writes the engine's host movie to the file named by its one argument.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/movie/ruffle/host_movie.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: host_movie_gen OUTPUT.swf\n";
        return 2;
    }
    const auto bytes = velnor::engine::makeHostMovie();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "host_movie_gen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
