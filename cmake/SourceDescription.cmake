# Run at every build (cmake -P): writes OUTPUT, a header naming what git says
# of the sources (git describe), empty when they are not a clone.
# configure_file() leaves the header alone while nothing changed, so only the
# file that includes it is compiled again.
#   -DSOURCE_DIR=... -DTEMPLATE=... -DOUTPUT=...
set(CONVERSOR_GIT_DESCRIPTION "")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty
                    WORKING_DIRECTORY "${SOURCE_DIR}"
                    OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE described ERROR_QUIET)
    # A clone that belongs to another user answers nothing (git's
    # safe.directory): the build goes on without a description.
    if(described EQUAL 0)
        set(CONVERSOR_GIT_DESCRIPTION "${description}")
    endif()
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
