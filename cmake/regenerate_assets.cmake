# Runs the asset generators of tools/ over their sources in SOURCE/tools/glyphs:
#   cmake -DSOURCE=DIR -DMAKE_PICTURES=EXE -DMAKE_FONT_SHEET=EXE -DMAKE_2D=EXE -DOUT=DIR
#         [-DCHECK=DIR] -P regenerate_assets.cmake
# writes the generated assets into OUT. With CHECK, OUT is emptied first and every file
# written must equal, byte for byte, the file of the same name in CHECK; the run fails
# naming each one that differs.
foreach(var SOURCE MAKE_PICTURES MAKE_FONT_SHEET MAKE_2D OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate_assets.cmake: ${var} is not set")
  endif()
endforeach()

if(DEFINED CHECK)
  file(REMOVE_RECURSE "${OUT}")
endif()
file(MAKE_DIRECTORY "${OUT}")

set(glyphs "${SOURCE}/tools/glyphs")
foreach(step
    "${MAKE_PICTURES};${OUT}"
    "${MAKE_FONT_SHEET};${glyphs}/font_sheet.txt;${OUT}/font_sheet.pgm"
    "${MAKE_2D};font8;${glyphs}/line_font_8.txt;${OUT}/line_font_8.2d"
    "${MAKE_2D};font16;${glyphs}/wire_font_16.txt;${OUT}/wire_font_16.2d"
    "${MAKE_2D};icons;${glyphs}/icon_set.txt;${OUT}/icon_set.2d")
  execute_process(COMMAND ${step} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

if(DEFINED CHECK)
  file(GLOB written RELATIVE "${OUT}" "${OUT}/*")
  set(differing "")
  foreach(name IN LISTS written)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${CHECK}/${name}"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      list(APPEND differing "${name}")
    endif()
  endforeach()
  if(differing)
    list(JOIN differing ", " differing)
    message(FATAL_ERROR "assets/ differs from what tools/ generates: ${differing}\n"
      "Change the generator or its source in tools/ instead of the asset, then run "
    "cmake --build --preset linux --target regenerate_assets")
  endif()
  list(LENGTH written count)
  message(STATUS "${count} generated assets match assets/")
endif()
