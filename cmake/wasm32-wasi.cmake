# Builds for WebAssembly with WASI, the system interface that Node.js and the page in web/
# give a module, with Zig's C++ compiler. Its programs run under Node's WASI here.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(SHIFTSUM_ZIG_TARGET wasm32-wasi)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
# Zig's libc++ for WASI has no exceptions; the program catches none, so a throw from the
# library ends it either way.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The page carries the module, so it goes without its names, and its cold code is built for size.
set(CMAKE_EXE_LINKER_FLAGS_INIT -s)
set(SHIFTSUM_COLD_OPTIONS -Os)
# Node's WASI runs the programs here, as an emulator runs another machine's.
find_program(SHIFTSUM_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SHIFTSUM_NODE} --no-warnings
    ${CMAKE_CURRENT_LIST_DIR}/../web/tests/wasi_run.cjs)
