# vantle_art(TARGET name DESCRIPTION file OUTPUT_DIR dir)
# Draws the images of an art description (tools/art/README.md) into a
# bundle folder at build time. The pictures are redrawn only when the
# description or vantle-art itself changed; a stamp in the calling folder's
# build directory records what was written, so images dropped from the
# description also leave the bundle.
function(vantle_art)
  cmake_parse_arguments(ARG "" "TARGET;DESCRIPTION;OUTPUT_DIR" "" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_DESCRIPTION OR NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "vantle_art needs TARGET, DESCRIPTION and OUTPUT_DIR")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vantle_art: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET vantle-art)
    message(FATAL_ERROR "vantle_art: the vantle-art tool is not part of this build")
  endif()
  get_filename_component(description "${ARG_DESCRIPTION}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${description}")
    message(FATAL_ERROR "vantle_art: no description at ${description}")
  endif()
  get_filename_component(shown "${description}" NAME)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.art-stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND vantle-art --stamp "${stamp}" "${description}" "${ARG_OUTPUT_DIR}"
    DEPENDS "${description}" vantle-art
    COMMENT "Drawing the images of ${shown}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS "${stamp}")
endfunction()
