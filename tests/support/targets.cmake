# Neo-Geo stand-in ROMs assembled from tests/support into the build tree:
# the system ROM with and without the standard image's word at 0x11b00, and
# the sound ROM.  The test support reads them from VORN_NEOGEO_ROM_DIR.
find_program(VORN_M68K_AS m68k-linux-gnu-as)
find_program(VORN_M68K_LD m68k-linux-gnu-ld)
find_program(VORN_M68K_OBJCOPY m68k-linux-gnu-objcopy)
find_program(VORN_Z80ASM z80asm)
set(neo_rom_dir ${CMAKE_CURRENT_BINARY_DIR}/neogeo_roms)
set(neo_roms "")
if(VORN_M68K_AS AND VORN_M68K_LD AND VORN_M68K_OBJCOPY)
  foreach(variant standard:1 other:0)
    string(REPLACE ":" ";" parts ${variant})
    list(GET parts 0 kind)
    list(GET parts 1 flag)
    set(stem ${neo_rom_dir}/bios_${kind})
    add_custom_command(OUTPUT ${stem}.bin
      COMMAND ${CMAKE_COMMAND} -E make_directory ${neo_rom_dir}
      COMMAND ${VORN_M68K_AS} -m68000 --defsym STANDARD=${flag} -o ${stem}.o ${CMAKE_CURRENT_LIST_DIR}/neogeo_bios.s
      COMMAND ${VORN_M68K_LD} -Ttext=0xc00000 -e 0xc00402 -o ${stem}.elf ${stem}.o
      COMMAND ${VORN_M68K_OBJCOPY} -O binary ${stem}.elf ${stem}.bin
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/neogeo_bios.s
      VERBATIM)
    list(APPEND neo_roms ${stem}.bin)
  endforeach()
else()
  message(WARNING "m68k-linux-gnu binutils not found: the Neo-Geo system ROM stand-in is not built")
endif()
if(VORN_Z80ASM)
  add_custom_command(OUTPUT ${neo_rom_dir}/sound.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${neo_rom_dir}
    COMMAND ${VORN_Z80ASM} -o ${neo_rom_dir}/sound.bin ${CMAKE_CURRENT_LIST_DIR}/neogeo_sound_bios.asm
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/neogeo_sound_bios.asm
    VERBATIM)
  list(APPEND neo_roms ${neo_rom_dir}/sound.bin)
else()
  message(WARNING "z80asm not found: the Neo-Geo sound ROM stand-in is not built")
endif()
add_custom_target(neogeo_test_roms ALL DEPENDS ${neo_roms})
add_dependencies(vorn_testsupport neogeo_test_roms)
target_compile_definitions(vorn_testsupport PUBLIC VORN_NEOGEO_ROM_DIR="${neo_rom_dir}")
