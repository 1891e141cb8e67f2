# Project-wide warnings; applied to our own targets through sea_warnings().
# -Wnull-dereference is left out: GCC runs it only in optimised builds, after inlining, and there
# it reports pointers the code has already checked (a dynamic_cast tested, then used). -Wrestrict
# is off for the same reason: GCC 12 reports overlapping copies inside std::string's own inlined
# code when strings are joined.
add_library(sea_warnings INTERFACE)
target_compile_options(sea_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wimplicit-fallthrough
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
