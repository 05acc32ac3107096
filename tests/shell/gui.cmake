# window tests: the real window, offscreen, on real databases
conversor_test(window_tests
    SafetyCopyWindowTest.cpp
    TelaPrincipalTest.cpp
    WindowTestMain.cpp
)
target_link_libraries(window_tests PRIVATE conversor_gui)

# The picture of the window in the middle of a run (scripts/screenshot).
add_executable(window_screenshot WindowScreenshot.cpp)
target_link_libraries(window_screenshot PRIVATE conversor_gui conversor_schema)
conversor_warnings(window_screenshot)
