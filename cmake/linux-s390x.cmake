# Cross compiling for IBM Z Linux (64-bit, big-endian).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ZELT_CROSS_TRIPLE s390x-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
