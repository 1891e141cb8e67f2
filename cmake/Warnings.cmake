# Project-wide warnings; applied to our own targets through sea_warnings().
add_library(sea_warnings INTERFACE)
target_compile_options(sea_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
