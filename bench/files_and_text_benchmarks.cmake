# Benchmarks of platform/text and platform/files (bench/CMakeLists.txt includes every .cmake file here).
add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp)
velnor_gbk_texts(text_bench)
target_link_libraries(text_bench PRIVATE velnor::text benchmark::benchmark)
add_executable(files_bench ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp)
velnor_gbk_texts(files_bench)
target_link_libraries(files_bench PRIVATE velnor::files benchmark::benchmark)
