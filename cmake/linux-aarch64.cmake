# Cross compiling for 64-bit ARM Linux (little-endian).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZELT_CROSS_TRIPLE aarch64-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
