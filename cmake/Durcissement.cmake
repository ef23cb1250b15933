# Hardening of the shipped programs, as Debian's own builds do (dpkg-buildflags): checked string
# and memory functions, stack protector, read-only relocations bound at start-up. PIE is the
# compiler's default. Optimised builds only: _FORTIFY_SOURCE needs the optimiser, and the
# sanitizer and fuzzing builds carry their own checks.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT BRENVALE_SANITIZE AND NOT BRENVALE_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>"
                      -fstack-protector-strong -fstack-clash-protection)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
