# Benchmarks of the desktop movie control against Ruffle on a bare page; included by
# bench/CMakeLists.txt. Run under a display: xvfb-run -a ./engine_bench
if(TARGET velnor_engine_movie)
  find_package(benchmark REQUIRED)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Network WebEngineWidgets)
  add_executable(engine_bench
    ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_bench_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_bench_support.cpp)
  target_link_libraries(engine_bench PRIVATE
    velnor::engine_movie velnor_swfwriter Qt6::Widgets Qt6::Network Qt6::WebEngineWidgets benchmark::benchmark)
  target_compile_definitions(engine_bench PRIVATE
    VELNOR_BENCH_RUFFLE_DIR="${VELNOR_PROGRAM_DIR}/ruffle"
    VELNOR_BENCH_HOST_MOVIE="${VELNOR_PROGRAM_DIR}/movie_host.swf")
endif()

# The control's loads: GUI-thread stalls, fetch cancels, memory over many lesson changes.
if(TARGET velnor_engine_movie)
  add_executable(engine_loads_bench
    ${CMAKE_CURRENT_LIST_DIR}/engine_loads_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_bench_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_bench_support.cpp)
  target_link_libraries(engine_loads_bench PRIVATE
    velnor::engine_movie velnor_swfwriter Qt6::Widgets Qt6::WebEngineWidgets benchmark::benchmark)
  target_compile_definitions(engine_loads_bench PRIVATE
    VELNOR_BENCH_RUFFLE_DIR="${VELNOR_PROGRAM_DIR}/ruffle"
    VELNOR_BENCH_HOST_MOVIE="${VELNOR_PROGRAM_DIR}/movie_host.swf")
endif()
