# Files the program needs beside its executable.
file(MAKE_DIRECTORY ${ZP_APP_DIR})
configure_file(${CMAKE_SOURCE_DIR}/resources/Setup.ini ${ZP_APP_DIR}/Setup.ini COPYONLY)
install(FILES ${ZP_APP_DIR}/Setup.ini DESTINATION .)
