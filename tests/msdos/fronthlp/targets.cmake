# vorn_fetest: the program with a synthetic game list in place of the
# built-in one, for the black-box tests of the front end and the options.
add_executable(vorn_fetest
  ${CMAKE_CURRENT_LIST_DIR}/fetest_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/synthetic_games.cpp)
target_link_libraries(vorn_fetest PRIVATE vorn_lib)
foreach(t test_msdos_fronthlp test_msdos_config)
  if(TARGET ${t})
    target_compile_definitions(${t} PRIVATE VORN_FETEST_BINARY="$<TARGET_FILE:vorn_fetest>")
    add_dependencies(${t} vorn_fetest)
  endif()
endforeach()
