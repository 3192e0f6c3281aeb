# One place for the compiler flags every target of the project shares.
add_library(qv_warnings INTERFACE)
target_compile_options(qv_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
# g++ 12 reports false overlaps in inlined std::basic_string assignments at -O2 (GCC bug 105329).
target_compile_options(qv_warnings INTERFACE -Wno-restrict)
if(QV_WERROR)
  target_compile_options(qv_warnings INTERFACE -Werror)
endif()
target_include_directories(qv_warnings INTERFACE ${CMAKE_SOURCE_DIR})

# qv_library(name) creates a static library of the project with the shared flags.
function(qv_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC qv_warnings)
endfunction()
