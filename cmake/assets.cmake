# Every file in assets/ becomes the byte array asset_<name>_<ext> with its size
# asset_<name>_<ext>_size, declared in the generated header assets/embedded.h.
file(GLOB asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.*")
set(generated "${PROJECT_BINARY_DIR}/generated")
set(header "// Generated from the files in assets/; do not edit.\n#pragma once\n")
set(asset_sources "")
foreach(path IN LISTS asset_files)
  get_filename_component(file_name "${path}" NAME)
  string(MAKE_C_IDENTIFIER "asset_${file_name}" symbol)
  string(APPEND header "extern const unsigned char ${symbol}[];\nextern const unsigned int ${symbol}_size;\n")
  set(out "${generated}/assets/${symbol}.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${path} -DOUT=${out} -DSYMBOL=${symbol} -P "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    DEPENDS "${path}" "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    VERBATIM)
  list(APPEND asset_sources "${out}")
endforeach()
file(CONFIGURE OUTPUT "${generated}/assets/embedded.h" CONTENT "${header}")
add_library(zelt_assets STATIC ${asset_sources} "${generated}/assets/embedded.h")
target_include_directories(zelt_assets PUBLIC "${generated}")
set_target_properties(zelt_assets PROPERTIES LINKER_LANGUAGE CXX)
