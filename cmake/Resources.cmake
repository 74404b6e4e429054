# The game's resource tree in the build: a copy of the committed res/ plus what the
# generators in tools/ write. Each generator registers itself with tivok_generate_resources.

# tivok_generate_resources(NAME TOOL <tool target> [ARGS ...] [DEPENDS files...])
# Runs the tool as `<tool> <res output dir> ARGS...` whenever the tool or a listed
# input changes.
function(tivok_generate_resources name)
  cmake_parse_arguments(GEN "" "TOOL" "ARGS;DEPENDS" ${ARGN})
  set(stamp "${CMAKE_BINARY_DIR}/stamps/${name}.stamp")
  # Ninja makes an output's folder itself; Makefiles do not.
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/stamps")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND $<TARGET_FILE:${GEN_TOOL}> "${TIVOK_RES_OUT}" ${GEN_ARGS}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${GEN_TOOL} ${GEN_DEPENDS}
    COMMENT "Generating ${name} resources"
    VERBATIM)
  # Custom command outputs are only visible in their own directory, so each generator
  # gets a target here and the resource target depends on the targets.
  add_custom_target(tivok_res_${name} DEPENDS "${stamp}")
  add_dependencies(tivok_res_${name} tivok_res_copy)
  set_property(GLOBAL APPEND PROPERTY TIVOK_RES_GENERATORS tivok_res_${name})
endfunction()

# The copy target must exist before the generators are declared.
macro(tivok_begin_resources)
  add_custom_target(tivok_res_copy
    COMMAND ${CMAKE_COMMAND} -E make_directory "${TIVOK_RES_OUT}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/res" "${TIVOK_RES_OUT}"
    COMMENT "Copying res/ into the build"
    VERBATIM)
endmacro()

function(tivok_finish_resources)
  get_property(generators GLOBAL PROPERTY TIVOK_RES_GENERATORS)
  add_custom_target(tivok_res ALL)
  add_dependencies(tivok_res tivok_res_copy ${generators})
endfunction()
