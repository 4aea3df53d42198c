# Warnings as errors on the project's own targets.
function(vx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false -Wrestrict positives inside std::string operator+ when optimising.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
