# Update download throughput against the curl command line (a plain program):
#   build/bench/velnor_download_bench [megabytes] [rounds]
add_executable(velnor_download_bench ${CMAKE_CURRENT_LIST_DIR}/download_bench.cpp)
target_link_libraries(velnor_download_bench PRIVATE velnor::download velnor::text)
