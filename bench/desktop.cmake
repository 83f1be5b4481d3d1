# Desktop start-up, memory and idle CPU figures (a plain program; needs an X server):
#   xvfb-run -a build/bench/velnor_desktop_startup build/program
if(NOT VELNOR_DESKTOP)
  return()
endif()
add_executable(velnor_desktop_startup ${CMAKE_CURRENT_LIST_DIR}/desktop_startup.cpp)
target_link_libraries(velnor_desktop_startup PRIVATE velnor::desktop velnor::app velnor::files)
