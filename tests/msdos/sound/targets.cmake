# The program with the machine's own sound output, run by the sound tests.
add_executable(vorn_sound_program ${CMAKE_CURRENT_LIST_DIR}/sound_program.cpp)
target_link_libraries(vorn_sound_program PRIVATE vorn_testsupport)
add_dependencies(test_msdos_sound vorn_sound_program)
target_compile_definitions(test_msdos_sound PRIVATE VORN_SOUND_PROGRAM="$<TARGET_FILE:vorn_sound_program>")
