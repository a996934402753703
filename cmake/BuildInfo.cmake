# Build facts compiled into the programs: version, build number and the source revision.
find_package(Git QUIET)
set(ORVANE_REVISION "0000000000000000000000000000000000000000")
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE git_revision OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_result ERROR_QUIET)
    if(git_result EQUAL 0 AND git_revision MATCHES "^[0-9a-f]+$")
        string(LENGTH "${git_revision}" git_revision_length)
        if(git_revision_length EQUAL 40)
            set(ORVANE_REVISION "${git_revision}")
        endif()
    endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildInfo.h.in
    ${PROJECT_BINARY_DIR}/generated/orvane/BuildInfo.h @ONLY)
