# Cross compiling for Linux on another CPU with Debian's cross compiler for the triple
# ZELT_CROSS_TRIPLE, set by the including toolchain file with CMAKE_SYSTEM_PROCESSOR. Libraries
# are looked for in the cross sysroot /usr/TRIPLE only; the programs run under qemu-user
# (tools/test.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZELT_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZELT_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ZELT_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
