# window tests: the real window, offscreen, on real databases
conversor_test(window_tests
    DeletionWindowTest.cpp
    LongRefusalWindowTest.cpp
    OptionsWindowTest.cpp
    ResultsWindowTest.cpp
    RememberedWindowTest.cpp
    RunStatusWindowTest.cpp
    RunTimeWindowTest.cpp
    SafetyCopyWindowTest.cpp
    TelaPrincipalTest.cpp
    WindowFixture.h
    WindowTestMain.cpp
)
target_link_libraries(window_tests PRIVATE conversor_gui)

# The same tests once more on a real X server (Xvfb, package xvfb), where Qt
# draws, maps and focuses windows as on a person's desktop. One entry runs
# them all in one process, so one X server serves them.
# Not in the sanitizer build: the X platform's D-Bus client library keeps a
# block the leak checker reports (libdbus-1), which is not ours to suppress;
# that build checks the same tests offscreen.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND NOT CONVERSOR_SANITIZE)
    add_test(NAME window_tests_xvfb
        COMMAND ${XVFB_RUN} --auto-servernum --server-args=-screen\ 0\ 1280x1024x24\ -nolisten\ tcp
            $<TARGET_FILE:window_tests>)
    set_tests_properties(window_tests_xvfb PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 900)
elseif(NOT XVFB_RUN)
    message(STATUS "xvfb-run not found (Debian package xvfb): the window tests run offscreen only")
endif()

# The picture of the window in the middle of a run (scripts/screenshot).
add_executable(window_screenshot WindowScreenshot.cpp)
target_link_libraries(window_screenshot PRIVATE conversor_gui conversor_schema)
conversor_warnings(window_screenshot)
