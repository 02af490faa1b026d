# Files the program needs beside its executable: data/ (rendered from assets/),
# the language files, the help pages and Setup.ini.
file(MAKE_DIRECTORY ${ZP_APP_DIR})
configure_file(${CMAKE_SOURCE_DIR}/resources/Setup.ini ${ZP_APP_DIR}/Setup.ini COPYONLY)
install(FILES ${ZP_APP_DIR}/Setup.ini DESTINATION ${ZP_INSTALL_SHARE})

add_subdirectory(${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)

# Every picture and mesh file comes from one run of the renderer over the manifest;
# any change under assets/ renders the whole set again (well under a minute).
file(GLOB_RECURSE zp_asset_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(zp_assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(
  OUTPUT ${zp_assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZP_APP_DIR}/data
  COMMAND zp_artgen render ${CMAKE_SOURCE_DIR}/assets ${ZP_APP_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E touch ${zp_assets_stamp}
  DEPENDS zp_artgen ${zp_asset_sources}
  COMMENT "Rendering the pictures of data/"
  VERBATIM)

# Language files: every language under lang/<language>/Lang.zlang. None goes
# beside the executable: a Lang.zlang there is one a user put there by hand, and
# it wins over the system language.
set(zp_lang_outputs)
file(GLOB zp_translations CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lang/*.tsv)
foreach(tsv ${zp_translations})
  get_filename_component(language ${tsv} NAME_WE)
  set(out ${ZP_APP_DIR}/lang/${language}/Lang.zlang)
  add_custom_command(
    OUTPUT ${out}
    COMMAND zp_artgen lang ${tsv} ${out}
    DEPENDS zp_artgen ${tsv}
    VERBATIM)
  list(APPEND zp_lang_outputs ${out})
endforeach()

# The help page and its pictures (which it takes from data/).
file(GLOB zp_help_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)
set(zp_help_outputs)
foreach(src ${zp_help_sources})
  get_filename_component(name ${src} NAME)
  add_custom_command(
    OUTPUT ${ZP_APP_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${ZP_APP_DIR}/${name}
    DEPENDS ${src}
    VERBATIM)
  list(APPEND zp_help_outputs ${ZP_APP_DIR}/${name})
endforeach()

add_custom_target(zp_assets ALL DEPENDS ${zp_assets_stamp} ${zp_lang_outputs} ${zp_help_outputs})
if(TARGET ZelkorPictavo)
  add_dependencies(ZelkorPictavo zp_assets)
endif()

install(DIRECTORY ${ZP_APP_DIR}/data ${ZP_APP_DIR}/lang DESTINATION ${ZP_INSTALL_SHARE})
install(FILES ${zp_help_outputs} DESTINATION ${ZP_INSTALL_SHARE})
