# Lesson player benchmarks: the lesson-folder scan against a bare directory read, and the
# cost of one progress tick. bench/CMakeLists.txt includes every .cmake file here.
foreach(bench player_listing_bench player_tick_bench)
  add_executable(${bench} ${CMAKE_CURRENT_LIST_DIR}/${bench}.cpp)
  velnor_gbk_texts(${bench})
  target_link_libraries(${bench} PRIVATE velnor::app velnor::player velnor::headless velnor_swfwriter
    benchmark::benchmark)
endforeach()
