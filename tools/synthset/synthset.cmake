# The synthetic ROM sets: the programs in tools/synthset/programs (*.s for the
# 68000, *.asm for the Z80) are assembled, then the synthset program writes
# one folder per set into synthetic/ of the build tree, and the sets of the
# busy scenes, on the same set and file names, into synthetic-busy/.  A board family adds
# its *_sets.cpp file and its programs; nothing here changes.
set(VORN_SYNTHSET_DIR ${CMAKE_SOURCE_DIR}/tools/synthset)
set(VORN_SYNTHETIC_DIR ${CMAKE_BINARY_DIR}/synthetic)
set(VORN_SYNTHETIC_BUSY_DIR ${CMAKE_BINARY_DIR}/synthetic-busy)
file(GLOB VORN_SYNTHSET_SOURCES CONFIGURE_DEPENDS ${VORN_SYNTHSET_DIR}/*.cpp)
add_executable(synthset ${VORN_SYNTHSET_SOURCES}
  # Tile and sample encoders shared with the tests (no test framework in them).
  ${CMAKE_SOURCE_DIR}/tests/support/cps_planar.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/cps2_image.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/neogeo_tiles.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/neogeo_test_roms.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/adpcm_encode.cpp)
target_include_directories(synthset PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
set(VORN_SYNTHSET_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/synthset_programs)
# The Neo-Geo stand-in system and sound ROMs of the test tree, read through
# the test support's reader.
target_compile_definitions(synthset PRIVATE VORN_NEOGEO_ROM_DIR="${VORN_SYNTHSET_PROGRAMS_DIR}")

find_program(VORN_M68K_AS m68k-linux-gnu-as)
find_program(VORN_M68K_LD m68k-linux-gnu-ld)
find_program(VORN_M68K_OBJCOPY m68k-linux-gnu-objcopy)
find_program(VORN_Z80ASM z80asm)
if(VORN_M68K_AS AND VORN_M68K_LD AND VORN_M68K_OBJCOPY AND VORN_Z80ASM)
  file(GLOB VORN_SYNTHSET_INCLUDES CONFIGURE_DEPENDS ${VORN_SYNTHSET_DIR}/programs/*.inc)
  file(GLOB VORN_SYNTHSET_M68K CONFIGURE_DEPENDS ${VORN_SYNTHSET_DIR}/programs/*.s)
  file(GLOB VORN_SYNTHSET_Z80 CONFIGURE_DEPENDS ${VORN_SYNTHSET_DIR}/programs/*.asm)
  set(VORN_SYNTHSET_BINS "")
  foreach(src ${VORN_SYNTHSET_M68K})
    get_filename_component(name ${src} NAME_WE)
    set(base ${VORN_SYNTHSET_PROGRAMS_DIR}/${name})
    add_custom_command(OUTPUT ${base}.bin
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_SYNTHSET_PROGRAMS_DIR}
      COMMAND ${VORN_M68K_AS} -m68000 -I ${VORN_SYNTHSET_DIR}/programs -o ${base}.o ${src}
      COMMAND ${VORN_M68K_LD} -Ttext=0 -e 0 -o ${base}.elf ${base}.o
      COMMAND ${VORN_M68K_OBJCOPY} -O binary ${base}.elf ${base}.bin
      DEPENDS ${src} ${VORN_SYNTHSET_INCLUDES}
      COMMENT "68000 program ${name}")
    list(APPEND VORN_SYNTHSET_BINS ${base}.bin)
  endforeach()
  foreach(src ${VORN_SYNTHSET_Z80})
    get_filename_component(name ${src} NAME_WE)
    set(base ${VORN_SYNTHSET_PROGRAMS_DIR}/${name})
    add_custom_command(OUTPUT ${base}.bin
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_SYNTHSET_PROGRAMS_DIR}
      COMMAND ${VORN_Z80ASM} -I ${VORN_SYNTHSET_DIR}/programs -o ${base}.bin ${src}
      DEPENDS ${src} ${VORN_SYNTHSET_INCLUDES}
      COMMENT "Z80 program ${name}")
    list(APPEND VORN_SYNTHSET_BINS ${base}.bin)
  endforeach()
  set(neo_bios ${VORN_SYNTHSET_PROGRAMS_DIR}/bios_standard)
  add_custom_command(OUTPUT ${neo_bios}.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_SYNTHSET_PROGRAMS_DIR}
    COMMAND ${VORN_M68K_AS} -m68000 --defsym STANDARD=1 -o ${neo_bios}.o ${CMAKE_SOURCE_DIR}/tests/support/neogeo_bios.s
    COMMAND ${VORN_M68K_LD} -Ttext=0xc00000 -e 0xc00402 -o ${neo_bios}.elf ${neo_bios}.o
    COMMAND ${VORN_M68K_OBJCOPY} -O binary ${neo_bios}.elf ${neo_bios}.bin
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/neogeo_bios.s
    COMMENT "Neo-Geo system ROM stand-in")
  add_custom_command(OUTPUT ${VORN_SYNTHSET_PROGRAMS_DIR}/sound.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_SYNTHSET_PROGRAMS_DIR}
    COMMAND ${VORN_Z80ASM} -o ${VORN_SYNTHSET_PROGRAMS_DIR}/sound.bin ${CMAKE_SOURCE_DIR}/tests/support/neogeo_sound_bios.asm
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/neogeo_sound_bios.asm
    COMMENT "Neo-Geo sound ROM stand-in")
  list(APPEND VORN_SYNTHSET_BINS ${neo_bios}.bin ${VORN_SYNTHSET_PROGRAMS_DIR}/sound.bin)
  set(VORN_SYNTHETIC_STAMP ${VORN_SYNTHETIC_DIR}/.written)
  add_custom_command(OUTPUT ${VORN_SYNTHETIC_STAMP}
    COMMAND synthset ${VORN_SYNTHSET_PROGRAMS_DIR} ${VORN_SYNTHETIC_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${VORN_SYNTHETIC_STAMP}
    DEPENDS synthset ${VORN_SYNTHSET_BINS}
    COMMENT "Synthetic ROM sets")
  set(VORN_SYNTHETIC_BUSY_STAMP ${VORN_SYNTHETIC_BUSY_DIR}/.written)
  add_custom_command(OUTPUT ${VORN_SYNTHETIC_BUSY_STAMP}
    COMMAND synthset --busy ${VORN_SYNTHSET_PROGRAMS_DIR} ${VORN_SYNTHETIC_BUSY_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${VORN_SYNTHETIC_BUSY_STAMP}
    DEPENDS synthset ${VORN_SYNTHSET_BINS}
    COMMENT "Synthetic ROM sets of the busy scenes")
  add_custom_target(synthetic_sets ALL DEPENDS ${VORN_SYNTHETIC_STAMP} ${VORN_SYNTHETIC_BUSY_STAMP})
else()
  message(WARNING "m68k-linux-gnu binutils or z80asm missing (scripts/deps.sh installs them): "
                  "the synthetic ROM sets are not built")
endif()
