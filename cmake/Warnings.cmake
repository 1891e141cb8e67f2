# Project-wide warnings; applied to our own targets through sea_warnings. The tree builds clean
# with GCC and clang, and SEA_WERROR (on in CI) makes any warning an error.
#
# -Wshadow=local (a local hiding another local) is GCC's own; clang's nearest, -Wshadow, also
# reports every parameter named like a member, which the designer fields' setters do on purpose,
# so clang builds without it and the GCC build keeps the check.
# -Wnull-dereference is left out: GCC runs it only in optimised builds, after inlining, and there
# it reports pointers the code has already checked (a dynamic_cast tested, then used). -Wrestrict
# is off for the same reason: GCC 12 reports overlapping copies inside std::string's own inlined
# code when strings are joined.
option(SEA_WERROR "Treat warnings in our own code as errors" OFF)
add_library(sea_warnings INTERFACE)
target_compile_options(sea_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wimplicit-fallthrough
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-restrict>
  $<$<BOOL:${SEA_WERROR}>:-Werror>)
