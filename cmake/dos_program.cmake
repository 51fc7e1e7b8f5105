# How a DOS program is made, for every DOS program of the project (the tool
# and the programs of tests/dos): the start-up code and the platform layer
# of platform/dos, linked by platform/dos/com_program.ld into an ELF image,
# which objcopy turns into NAME.COM beside it; NAME.map tells where
# everything lies. Needs cmake/toolchains/i386-dos.cmake and the ASM
# language.

set(talquiro_dos_folder ${CMAKE_CURRENT_LIST_DIR}/../platform/dos)
cmake_path(NORMAL_PATH talquiro_dos_folder)

# The start-up code, the platform layer and the few functions of the C
# library and of the compiler's support library that compiled code calls.
set(talquiro_dos_platform_sources
  ${talquiro_dos_folder}/start.S
  ${talquiro_dos_folder}/arguments.cpp
  ${talquiro_dos_folder}/console.cpp
  ${talquiro_dos_folder}/dos_call.cpp
  ${talquiro_dos_folder}/dos_errors.cpp
  ${talquiro_dos_folder}/files.cpp
  ${talquiro_dos_folder}/process.cpp
  ${talquiro_dos_folder}/runtime.cpp
  ${talquiro_dos_folder}/wide_division.cpp
)

# talquiro_dos_program(NAME SOURCE...): NAME.COM of the sources and of
# whatever is linked into the target NAME afterwards.
function(talquiro_dos_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES SUFFIX .elf LINK_DEPENDS ${talquiro_dos_folder}/com_program.ld)
  target_link_options(${name} PRIVATE -T ${talquiro_dos_folder}/com_program.ld -Wl,-Map,${name}.map)
  add_custom_command(TARGET ${name} POST_BUILD
                     COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}> ${name}.COM
                     BYPRODUCTS ${name}.COM VERBATIM)
endfunction()
