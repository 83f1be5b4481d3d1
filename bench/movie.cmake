# Movie benchmarks; include(movie.cmake) from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(movie_header_bench ${CMAKE_CURRENT_LIST_DIR}/movie_header_bench.cpp)
velnor_gbk_texts(movie_header_bench)
target_link_libraries(movie_header_bench PRIVATE velnor_movie velnor_swfwriter benchmark::benchmark)
