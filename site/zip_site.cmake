# Zips the site into <SITE_DIR>/<NAME>.zip, every file in a folder <NAME>/,
# so that unpacking it makes one folder.
#
#   cmake -DSITE_DIR=<site> -DWORK=<scratch folder> -DNAME=<name> -P zip_site.cmake
file(REMOVE_RECURSE ${WORK})
file(REMOVE ${SITE_DIR}/${NAME}.zip)
file(COPY ${SITE_DIR}/ DESTINATION ${WORK}/${NAME})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not zip the site")
endif()
file(RENAME ${WORK}/${NAME}.zip ${SITE_DIR}/${NAME}.zip)
file(REMOVE_RECURSE ${WORK})
