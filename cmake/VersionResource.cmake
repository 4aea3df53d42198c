# vx_version_resource(TARGET FILE_VERSION a.b.c.d
#                     [STRINGS "Name=Value;Name=Value"] [PRIVATE_BUILD])
# Gives TARGET a VS_VERSIONINFO block in its ELF section ".vxversion", where
# the platform's version reader (ReadVersionInfo) finds it. PRIVATE_BUILD
# sets VS_FF_PRIVATEBUILD in the file flags.
function(vx_version_resource target)
  cmake_parse_arguments(V "PRIVATE_BUILD" "FILE_VERSION" "STRINGS" ${ARGN})
  if(NOT V_FILE_VERSION)
    message(FATAL_ERROR "vx_version_resource(${target}): FILE_VERSION is required")
  endif()
  set(args --file-version ${V_FILE_VERSION})
  foreach(pair IN LISTS V_STRINGS)
    list(APPEND args --string "${pair}")
  endforeach()
  if(V_PRIVATE_BUILD)
    list(APPEND args --private-build)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND versiongen ${args} --output ${out}
    DEPENDS versiongen
    COMMENT "Version resource of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
