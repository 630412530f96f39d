# A program that shows a test picture in a real window, for the screenshot tests.
add_executable(display_probe ${CMAKE_CURRENT_LIST_DIR}/display_probe.cpp)
target_link_libraries(display_probe PRIVATE vorn_lib)
add_dependencies(test_msdos_video display_probe)
target_compile_definitions(test_msdos_video PRIVATE VORN_DISPLAY_PROBE="$<TARGET_FILE:display_probe>")
