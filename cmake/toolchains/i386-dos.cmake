# Cross build for DOS on a 386 or later: Debian's 32-bit x86 compiler
# (g++-i686-linux-gnu) in its 16-bit mode, freestanding, linked by GNU ld
# with platform/dos/com_program.ld into an ELF image at 0x100, which
# objcopy -O binary turns into a flat .COM program.
# Only the compiler's own headers and those of the language's freestanding
# part are used; no library of the compiler or of any system is linked.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_ASM_COMPILER i686-linux-gnu-gcc)
set(CMAKE_OBJCOPY i686-linux-gnu-objcopy)
# What the project builds for DOS: cmake/dos_program.cmake.
set(TALQUIRO_DOS ON)

# A program of a few tens of kilobytes in one 64 KiB segment. The whole
# program is optimised for speed at the link (-O2 -flto), so that the
# arithmetic's small layers become one: a run takes 40% fewer instructions
# than at -Os, in a program of 40 KB instead of 32. The 386 instruction set
# keeps the code free of anything a 386 lacks, and -mno-80387 of the x87
# unit, which a 386 or 486SX without a coprocessor lacks: a double is then
# its 64 bits, copied, passed and returned in the integer registers, and
# an operation on it would call a soft-float helper, which no library here
# gives, so that the link fails (tools/check-core also disassembles the
# programs). Each function and object is
# in a section of its own, so that the link drops what no program calls.
# No unwinding tables, no stack protector and no position-independent code:
# DOS offers nothing they would rest on. Every build type builds the same
# program: without assertions, since DOS has nowhere to report them.
set(talquiro_dos_flags
    "-m16 -march=i386 -mno-80387 -O2 -DNDEBUG -ffreestanding -fno-pic -fno-asynchronous-unwind-tables -fno-stack-protector -ffunction-sections -fdata-sections -flto")
# The build types' own flags are set before CMake sets its defaults, which
# only fill what is not set yet, and also over those of an older build tree.
foreach(type DEBUG RELEASE MINSIZEREL RELWITHDEBINFO)
  foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_${type} "-DNDEBUG" CACHE STRING "The DOS build's flags are the toolchain's own" FORCE)
  endforeach()
endforeach()
set(CMAKE_C_FLAGS_INIT "${talquiro_dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${talquiro_dos_flags} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -march=i386 -mno-80387 -O2 -flto -nostdlib -static -Wl,--build-id=none -Wl,--gc-sections -Wl,--no-warn-rwx-segments")

# No test program of the host can run these programs: compile checks only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
