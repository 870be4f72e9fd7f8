# CPack's last step: the packages it wrote, rewritten for reproducible bytes.
execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/repack.sh" ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL ANY)
